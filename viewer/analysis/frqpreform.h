#pragma once
// The spectrum set-up page: the time window and the spectrum kind, mirrored from and written back to the
// spectrum window's choices and fftSettings.
#include <QWidget>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

class frqPreForm : public QWidget {
    Q_OBJECT
public:
    frqPreForm();
    void Form_Load();
    void next_Click();
    void back_Click();

    QGroupBox* weightFrame;
    QGroupBox* filterFrame;
    std::array<QRadioButton*, 3> weight{};
    std::array<QRadioButton*, 3> filter{};
    QPushButton* next;
    QPushButton* back;

protected:
    void showEvent(QShowEvent* event) override;
};
