#pragma once
// The channel-group chooser: an eight-channel raw file holds more channels than the viewer shows, so before
// such a file is read the user picks channels 1-4 or 5-8. The reader asks through chooseGroup.
#include <QDialog>

class QLabel;
class QPushButton;

class select_channels : public QDialog {
    Q_OBJECT
public:
    select_channels();
    void Form_Load();
    // Shows the normal mouse pointer, so the user can choose while the reader's hourglass is up.
    void Form_Activate();
    void c14_Click();
    void c58_Click();

    // Shows the dialog modally and returns the group to load: 1 = channels 1-4, 2 = channels 5-8. Closed
    // without a choice, the current group stays. The dialog is unloaded again afterwards.
    static int chooseGroup(int currentGroup);

    QLabel* text;
    QPushButton* c14;
    QPushButton* c58;
    int chosenGroup = 0;  // 0 until a button is clicked

protected:
    bool event(QEvent* e) override;
};
