#pragma once
// The spectrum window: one spectrum per channel of the span between the cursor and the reference line, in a 2 x 2
// grid that its resize handling lays out by hand. Its geometry, time window and spectrum kind are carried from run
// to run in the main window's fftSettings; the maximum frequencies and the log boxes start afresh at each load.
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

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
    // Takes the stored choices, sets the unit texts and computes: each time the window becomes the active window
    // from another one, and when it is shown.
    void Form_Activate();
    void Form_Unload();
    // Lays the window out (bottom row, panel, the grid) and computes the spectra again; nothing while the viewer
    // applies a saved geometry or while the window is minimised.
    void Form_Resize();
    // The layout again, for whoever changed the plots' sizes (the printout does).
    void resize();
    using QWidget::resize;

    // Copies the window's geometry, state and choices into fftSettings.
    void update_fft_init_data();
    // The caption of `selected` and the plots' unit texts.
    void setupFrqGraph();
    void back_Click();
    // The print-options dialog for a spectrum print, shown modally.
    void print_Click();
    // Computes the spectra of the span between the main window's cursor and reference line and hands each
    // channel's to its plot: bounds, data, xLabel, yLabel, ch, invalidate. Lines already computed for the same
    // span, window, spectrum type and samples are taken as they are; only the axes are done again. A channel
    // without a spectrum for the span (too short, or the transform failed) gets an empty plot.
    void boll_Click();
    // Saves the window's picture as "mollis.bmp" in the home folder.
    void save_Click();
    // New samples on show (a toolbox run, the recording put back, another event): a window on screen takes
    // their units and computes at once, without waiting to be activated again.
    void samplesChanged();

    int window_ = 0;   // frqForm.window: 0 rectangular, 1 geo, 2 Hanning
    int spectrum = 0;  // 0 FFT, 1 PSD, 2 ESD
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
    // What each plot was last given by data: held, so that the same lines are recognised by their address.
    struct ShownCurve {
        std::shared_ptr<const std::vector<double>> x, y;
    };
    std::array<ShownCurve, 4> shownCurves_;
    // Activation bookkeeping: the show has already activated the window, or the window lost the activation to
    // one of its own message boxes; the activation that follows either is not a new one.
    bool activatedByShow_ = false;
    bool lostToMessage_ = false;
};
