#pragma once
// The play-channel chooser: with more than one channel on, Extra > Play asks which one to play. It shows one
// option button per channel that is on, the lowest preselected. Created on first use and hidden, not destroyed,
// by OK and Cancel, so the last choice stays between uses.
#include <QDialog>
#include <array>
#include <cstdint>

class QButtonGroup;
class QPushButton;
class QRadioButton;

class select_play_channel : public QDialog {
    Q_OBJECT
public:
    select_play_channel();
    void Form_Load();
    // accepted := 2; only the buttons of the channels on are shown; the lowest of them is selected.
    void Form_Activate();
    void Option1_Click(int index);
    void ok_Click();
    void cancel_Click();

    std::array<QRadioButton*, 5> Option1{};  // elements 1 to 4: channels 0 to 3
    QPushButton* ok;
    QPushButton* cancel;

    std::uint8_t accepted = 2;     // 1 after OK
    std::uint8_t playChannel = 0;  // the chosen channel, 0..3

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* group_;
};
