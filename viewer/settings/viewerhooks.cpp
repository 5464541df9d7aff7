/*
 * Passes the calls of the viewerhooks functions on to the installed hooks, or to a fallback object
 * that inherits the default answers. One shared pointer says which hooks are installed. It is read
 * afresh at each call, so a change takes effect from the next call on.
 */
#include "viewer/settings/viewerhooks.h"

namespace {

ViewerHooks*& installed()
{
    static ViewerHooks* hooks = nullptr;
    return hooks;
}

// The answers of a program without a main window: the interface's own.
class NoMainWindow : public ViewerHooks {};

ViewerHooks& current()
{
    static NoMainWindow none;
    return installed() ? *installed() : none;
}

}  // namespace

void ViewerHooks::setToolboxButtonText(const QString&) {}
void ViewerHooks::mPrint_Click() {}
bool ViewerHooks::printEnabled()
{
    return false;
}
bool ViewerHooks::toolboxVisible()
{
    return false;
}
std::optional<SpectrumMarkers> ViewerHooks::spectrumMarkers()
{
    return std::nullopt;
}
void ViewerHooks::spectrumPrint() {}
PrintView ViewerHooks::printView()
{
    return PrintView();
}
// Leaves both references untouched, so the caller sets step and format before the call.
void ViewerHooks::setTimeAxisFormat(double&, QString&, bool) {}
void ViewerHooks::set_sample_texts(double, QString&) {}

void setViewerHooks(ViewerHooks* hooks)
{
    installed() = hooks;
}

ViewerHooks* viewerHooks()
{
    return installed();
}

ScopedViewerHooks::ScopedViewerHooks(ViewerHooks& hooks) : previous_(installed())
{
    installed() = &hooks;
}

// Scopes must end in reverse order: if A is installed, then B, and A ends first, B's end puts back
// the pointer to A's hooks, which may be gone by then.
ScopedViewerHooks::~ScopedViewerHooks()
{
    installed() = previous_;
}

namespace viewerhooks {

void setToolboxButtonText(const QString& caption)
{
    current().setToolboxButtonText(caption);
}

void mPrint_Click()
{
    current().mPrint_Click();
}

bool printEnabled()
{
    return current().printEnabled();
}

bool toolboxVisible()
{
    return current().toolboxVisible();
}

std::optional<SpectrumMarkers> spectrumMarkers()
{
    return current().spectrumMarkers();
}

void spectrumPrint()
{
    current().spectrumPrint();
}

PrintView printView()
{
    return current().printView();
}

void setTimeAxisFormat(double& step, QString& format, bool forPrinting)
{
    current().setTimeAxisFormat(step, format, forPrinting);
}

void set_sample_texts(double step, QString& text)
{
    current().set_sample_texts(step, text);
}

}  // namespace viewerhooks
