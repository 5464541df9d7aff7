#pragma once
// What the windows below the main window ask of it: the calls upward that answer or act, as one typed
// interface. The main window implements it and installs it at start-up (the way the communication program's
// link gets its LinkHooks). That something changed (a toolbox run, options applied) is no call upward: the
// windows tell the viewer's session, whose notifications the main window follows.
// Each call has an answer for a program without a main window, the interface's own: a window asks through the
// `viewerhooks::` functions and gets that answer until hooks are installed.
#include <QString>
#include <optional>

#include "viewer/settings/printview.h"

// The main window's cursor line and reference line in the strip of its first active channel: their vertical
// positions in twips, whether or not they are visible.
struct SpectrumMarkers {
    double cursorTwips = 0;
    double refTwips = 0;
};

class ViewerHooks {
public:
    virtual ~ViewerHooks() = default;
    ViewerHooks(const ViewerHooks&) = delete;
    ViewerHooks& operator=(const ViewerHooks&) = delete;

    virtual void setToolboxButtonText(const QString& caption);  // the main window's toolbox button
    virtual void mPrint_Click();                                // zeq.mPrint_Click: the print-options dialog
    virtual bool printEnabled();    // whether File > Print (zeq.mPrint) is enabled; false without a main window
    virtual bool toolboxVisible();  // the toolbox window is shown (one never opened is not)
    // The span a spectrum is computed over; none without a main window.
    virtual std::optional<SpectrumMarkers> spectrumMarkers();
    // The print-options dialog set up for a printout of the spectrum window and shown modally.
    virtual void spectrumPrint();
    // For the page renderer: the main window's texts, view and marks (an empty view without a main window);
    // graph.setTimeAxisFormat (the label step and format for the visible span, on paper for the zoomed span only
    // when the print choices ask for it); zeq.set_sample_texts (the sample information's values for a time
    // step). Without a main window the step stays 0 and the text empty.
    virtual PrintView printView();
    virtual void setTimeAxisFormat(double& step, QString& format, bool forPrinting);
    virtual void set_sample_texts(double step, QString& text);

protected:
    ViewerHooks() = default;
};

// The hooks the calls go to; none (nullptr) gives every call its answer without a main window. The caller keeps
// the hooks alive while they are installed.
void setViewerHooks(ViewerHooks* hooks);
ViewerHooks* viewerHooks();

// Installs hooks for its lifetime and puts back what was installed before.
class ScopedViewerHooks {
public:
    explicit ScopedViewerHooks(ViewerHooks& hooks);
    ~ScopedViewerHooks();
    ScopedViewerHooks(const ScopedViewerHooks&) = delete;
    ScopedViewerHooks& operator=(const ScopedViewerHooks&) = delete;

private:
    ViewerHooks* previous_;
};

namespace viewerhooks {

void setToolboxButtonText(const QString& caption);
void mPrint_Click();
bool printEnabled();
bool toolboxVisible();
std::optional<SpectrumMarkers> spectrumMarkers();
void spectrumPrint();
PrintView printView();
void setTimeAxisFormat(double& step, QString& format, bool forPrinting);
void set_sample_texts(double step, QString& text);

}  // namespace viewerhooks
