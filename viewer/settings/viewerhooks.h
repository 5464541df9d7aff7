#pragma once
// What the windows below the main window call in it and in the printing windows. The main window installs these
// at start-up (the way the communication program's link gets its LinkHooks), the printing windows their own
// entry beside them; until then, and in a program without them, the calls do nothing. Later windows add their
// entries here.
#include <QString>
#include <functional>
#include <optional>

#include "viewer/settings/printview.h"

// The main window's cursor line and reference line in the strip of its first active channel: their vertical
// positions in twips, whether or not they are visible.
struct SpectrumMarkers {
    double cursorTwips = 0;
    double refTwips = 0;
};

struct ViewerHooks {
    std::function<void(bool showToolboxResult)> setMainWindowTexts;  // zeq.setMainWindowTexts
    std::function<void()> Form_Resize;  // zeq.Form_Resize: lays the main window out again and redraws the event
    std::function<void(const QString& caption)> setToolboxButtonText;  // the main window's toolbox button
    std::function<void()> mPrint_Click;    // zeq.mPrint_Click: File > Print, the print-options dialog
    std::function<bool()> printEnabled;    // whether File > Print (zeq.mPrint) is enabled
    std::function<bool()> toolboxVisible;  // the toolbox window is shown (one never opened is not)
    std::function<std::optional<SpectrumMarkers>()> spectrumMarkers;  // the span a spectrum is computed over
    // The print-options dialog set up for a printout of the spectrum window and shown modally; installed by the
    // printing windows.
    std::function<void()> spectrumPrint;
    // For the page renderer: the main window's texts, view and marks; graph.setTimeAxisFormat (the label step
    // and format for the visible span, on paper for the zoomed span only when the print choices ask for it);
    // zeq.set_sample_texts (the sample information's values for a time step).
    std::function<PrintView()> printView;
    std::function<void(double& step, QString& format, bool forPrinting)> setTimeAxisFormat;
    std::function<void(double step, QString& text)> set_sample_texts;
};
void setViewerHooks(ViewerHooks hooks);
const ViewerHooks& viewerHooks();

namespace viewerhooks {

void setMainWindowTexts(bool showToolboxResult);
void Form_Resize();
void setToolboxButtonText(const QString& caption);
void mPrint_Click();
bool printEnabled();                               // false while no main window says otherwise
bool toolboxVisible();                             // false without a main window
std::optional<SpectrumMarkers> spectrumMarkers();  // none without a main window
void spectrumPrint();
PrintView printView();  // an empty view without a main window
// Without a main window the step stays 0 and the text empty.
void setTimeAxisFormat(double& step, QString& format, bool forPrinting);
void set_sample_texts(double step, QString& text);

}  // namespace viewerhooks
