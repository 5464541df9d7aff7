#pragma once
// The corner frequency of a low-pass or high-pass filter, in whole Hz. Answers in toolbox::selectedFrequency,
// which the toolbox presets with its sentinel; closed without OK, nothing is answered. The caller sets the
// caption, and writes the present frequency into `frq` when an entry is edited.
#include <QDialog>

class QLineEdit;
class QPushButton;
class UpDown;

class toolboxFrequencySelector : public QDialog {
    Q_OBJECT
public:
    // The accepted corner frequencies. A corner of 0 Hz would divide by zero in the high pass; above half the
    // instrument's fastest sampling rate (4000 Hz) no filter means anything.
    static constexpr int lowestFrequency = 1;
    static constexpr int highestFrequency = 2000;

    toolboxFrequencySelector();
    void Form_Load() {}
    void ok_Click();
    // Loads the dialog afresh ("80", unless editText is given), captions it, shows it modally and unloads it.
    static void showModal(const QString& caption, const QString& editText = {});

    QLineEdit* frq;
    UpDown* upDown;
    QPushButton* ok;
};
