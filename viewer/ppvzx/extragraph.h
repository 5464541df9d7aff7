#pragma once
// The PPV/ZX window: each channel's half-cycle peaks as (frequency, peak particle velocity) points over the
// limit lines of a standard from "PPVZX.ini". Loaded on first use; each showing collects the peaks again; OK
// saves its settings and hides it, its close box unloads it without saving.
#include <QDialog>
#include <array>

#include "viewer/ppvzx/diagram.h"
#include "viewer/ppvzx/drawppvzx.h"

class ChannelBox;
class DiagramView;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class extraGraph : public QDialog {
    Q_OBJECT
public:
    extraGraph();
    void Form_Load();
    // Each showing of the window: the peaks anew, then the channel boxes' captions.
    void Form_Activate();
    // The channel boxes from the channels' units, the peak collection and the redraw. A No to the question
    // before a slow collection leaves everything as it was.
    void updateExtraGraph();
    // Places the controls and draws the diagram on the window; the redraw of every handler.
    void Form_Resize();
    void channelOn_Click(int index);
    void nPeaks_Click();
    void ppvzxStandard_Click();
    void ok_Click();
    void Command1_Click();  // the window's image on the default printer

    // What the drawing reads of the window, and its end: the diagram widget shows the new items.
    extraGraph_::DiagramSource diagramSource() const;
    void diagramDrawn();

    bool extraGraphLoading = false;
    bool peaksNotReady = false;  // until the peaks are collected nothing is laid out or drawn

    std::array<ChannelBox*, 4> channelOn{};
    QComboBox* nPeaks;
    QLabel* nPeaksLabel;
    QComboBox* ppvzxStandard;
    QLabel* lstandard;
    QPushButton* ok;
    QPushButton* Command1;
    QGroupBox* ppvzxFrame;
    QGroupBox* sensFrame;  // the sensor test, which has nothing to show: sized, never shown
    QFrame* sens;
    // The diagram's items (ppvzxOuter, ppvzxInner, ticks, numbers, markers, titles) and the widget that paints
    // them inside ppvzxFrame.
    extraGraph_::PpvzxDiagram diagram;
    DiagramView* diagramView;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int fitBottomRow();  // sizes the bottom row's controls; the row's width in pixels
    void fitMinimumWidth();
};

// The window's smallest size, twips.
inline constexpr int extraGraphMinWidth = 8175;
inline constexpr int extraGraphMinHeight = 4245;
