#pragma once
// The resultant's channels: which two or three channels it combines and which channel receives it. Answers in
// toolbox::resultantRoles, which the toolbox presets with its sentinel; closed without OK, nothing is answered.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

class toolboxResultantSelection : public QDialog {
    Q_OBJECT
public:
    toolboxResultantSelection();
    void Form_Load();
    void ok_Click();
    // Loads the dialog afresh (no input checked, output "1"), shows it modally and unloads it again.
    static void showModal();

    std::array<QCheckBox*, 4> inCh{};
    QComboBox* outCh;
    QPushButton* ok;
};
