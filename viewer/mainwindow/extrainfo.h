#pragma once
// The dialog `extrainfo` ("more..."): company, supplement and the free text of the shown event's user
// information. OK takes the texts over and hides the dialog; Cancel hides it and changes nothing. The texts
// reach a file only when the user information is next stored (next load or close).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class extrainfo : public QDialog {
    Q_OBJECT
public:
    extrainfo();
    void Form_Load();
    void ok_Click();
    void cancel_Click();
    // Puts a text (line breaks as CR LF) into the free-text box; a text longer than the typing limit stays whole.
    void setFreeText(const QString& text);

    static constexpr int textLength = 30;   // company and supplement
    static constexpr int freeLength = 200;  // the free text, a line break counting as one character

    QLineEdit* company;
    QLineEdit* supplement;
    QPlainTextEdit* free;
    QLabel* companylabel;
    QLabel* bilagaLabel;
    QLabel* freeLabel;
    QPushButton* ok;
    QPushButton* cancel;

private:
    void limitFreeText();
    qsizetype freeAllowed_ = freeLength;
};
