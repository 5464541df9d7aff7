#pragma once
// The About box: product name, program version with the date of the program file, and the support mail
// and web addresses, which open a mail message or the web page when clicked.
#include "comm/instruments/shared_language_muck.h"

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

class About : public QDialog, public shared_language_muck::LanguageAware {
public:
    explicit About(QWidget* parent = nullptr);

    static const QString SupportMail;
    static const QString WebAddress;

    // The program's version as major.minor.revision, without leading zeros.
    static QString programVersion();
    // "2.1.0      2010-03-05": the version, six blanks and the program file's date.
    static QString versionText(const QString& version, const QDate& fileDate);
    // The program file whose date the box shows: "TellurixPC" in the program folder, else the running program.
    static QString programFile();

    void load_language() override;
    void Form_Load();
    void Command1_Click();
    void Label1_Click();
    void Web_Address_Click();

    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label5;
    QLabel* Label1;
    QLabel* Web_Label;
    QLabel* Web_Address;
    QPushButton* Command1;

    QString version;  // the version word from the language file
    QString versionTextValue;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
