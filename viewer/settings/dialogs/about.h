#pragma once
// The About box: program title, version, build date and the maker's mail and web links. Its texts are fixed
// (no language file); the title comes from the edition, version and date from the start-up tables.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class About : public QDialog {
    Q_OBJECT
public:
    About();
    void Form_Load();

    // "mailto:" + address + "?subject=" + title + " support, program version " + version.
    static QString mailLink();
    static const QString supportAddress;
    static const QString webAddress;

    QGroupBox* fraAll;
    QLabel* lblAppTitle;
    QLabel* versionLabel;
    QLabel* compiledate;
    QLabel* Label15;
    QLabel* Label5;
    QLabel* Label1;
    QLabel* Web_Label;
    QLabel* Web_Address;
    QPushButton* Command1;

    void Form_Activate();
    void Command1_Click();
    void Label1_Click();
    void Web_Address_Click();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
