#pragma once
// The print preview window: the printout that the print-options dialog describes, in a pane filling the
// screen, with Print to send the same printout to the printer. It owns a second print device beside the
// dialog's; the pane is that device's preview pane.
//
// Each showing renders the printout once (Form_Activate), and Print renders it once more for the printer.
// The pane only replays the recorded page for its paints, zooms and scrolls, so the renderer and whatever it
// asks come once per showing. The window system's activations (a message box closing, another window
// given back the focus) render nothing. A rendering or printing failure is reported in a message with its
// reason; the window stays open. Print goes to the dialog's printer, or to its file, or to the file
// TELLURIX_PRINT_PDF names when that is set.
#include <QDialog>

#include "platform/printdevice.h"

class PrintPreviewPane;
class QPushButton;

// The zoom that fits a page onto the screen below the window's buttons with 5 % to spare. All lengths are
// twips: the screen's size, where the buttons end (their top plus their height) and the page's size.
struct PreviewZoom {
    double zx = 0;    // the page's width fitted
    double zy = 0;    // the page's height fitted
    int percent = 0;  // the smaller, to the nearest whole per cent
};
PreviewZoom previewZoom(double screenWidth, double screenHeight, double buttonsBottom, int pageWidth, int pageHeight);

class preview_form : public QDialog {
    Q_OBJECT
public:
    preview_form();
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void print_butt_Click();
    // Unloads the window; the dialog under it becomes active again.
    void close_Click();

    // The buttons' places, twips: Print at the top left, Close beside it.
    static constexpr int buttonLeft = 150;
    static constexpr int buttonTop = 300;
    static constexpr int buttonWidth = 1215;
    static constexpr int buttonHeight = 390;
    static constexpr int buttonGap = 135;
    // The pane's border, twips.
    static constexpr int paneBorder = 25;

    // Where the buttons end, twips: the pane starts below.
    int buttonsBottom() const;

    PrintDevice vp;
    PrintPreviewPane* pane;  // the device's preview pane, object name "vp"
    QPushButton* print_butt;
    QPushButton* close_;  // the control "close"

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;
};
