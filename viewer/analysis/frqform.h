#pragma once
// The spectrum window: one spectrum per channel of the span between the cursor and the reference line. Its
// geometry, time window and spectrum kind are carried from run to run in the main window's fftSettings.
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// True from the spectrum window's load until its unload; the main window's close asks it.
extern bool frqFormOpen;

class frqForm : public QWidget {
    Q_OBJECT
public:
    frqForm();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Form_Resize();

    // Copies the window's geometry, state and choices into fftSettings.
    void update_fft_init_data();
    // The caption of `selected` (and, with the plots, their unit texts).
    void setupFrqGraph();
    void back_Click();

    int window_ = 0;    // frqForm.window: 0 rectangular, 1 geo, 2 Hanning
    int spectrum = 0;   // 0 FFT, 1 PSD, 2 ESD
    double startTime = 0;
    double endTime = 0;

    std::array<QComboBox*, 4> maxFrq{};
    std::array<QLabel*, 4> maxFrqL{};
    QCheckBox* logx;
    QCheckBox* logy;
    QPushButton* boll;
    QLabel* selected;
    QPushButton* back;
    QPushButton* print;
    QPushButton* save;
    QFrame* panel;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
