#pragma once
// The spectrum window: one spectrum per channel of the span between the cursor and the reference line. Its
// geometry, time window and spectrum kind are carried from run to run in the main window's fftSettings.
#include <QWidget>
#include <array>

#include "viewer/analysis/engine/keptlines.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class graph4711;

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
    // The caption of `selected` and the plots' unit texts.
    void setupFrqGraph();
    void back_Click();
    // Computes the spectra of the span between the main window's cursor and reference line and hands each
    // channel's to its plot: bounds, data, xLabel, yLabel, ch, invalidate. Lines already computed for the same
    // span, window, spectrum type and samples are taken as they are; only the axes are done again.
    void boll_Click();
    // Saves the window's picture as "mollis.bmp" in the home folder.
    void save_Click();

    int window_ = 0;    // frqForm.window: 0 rectangular, 1 geo, 2 Hanning
    int spectrum = 0;   // 0 FFT, 1 PSD, 2 ESD
    double startTime = 0;
    double endTime = 0;

    std::array<graph4711*, 4> fgraph{};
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

private:
    spectrum::KeptLines keptLines_;
};
