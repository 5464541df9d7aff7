#include "viewer/mainwindow/mainwindowhooks.h"

#include "platform/twips.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/printing/printingwindows.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/options_.h"

#include <QAction>
#include <QPushButton>

void MainWindowHooks::setToolboxButtonText(const QString& caption)
{
    Form<zeq>::get().toolboxButton->setText(caption);
}

void MainWindowHooks::mPrint_Click()
{
    Form<zeq>::get().mPrint_Click();
}

bool MainWindowHooks::printEnabled()
{
    return Form<zeq>::get().mPrint->isEnabled();
}

bool MainWindowHooks::toolboxVisible()
{
    const toolbox* t = Form<toolbox>::ifLoaded();
    return t && t->isVisible();
}

std::optional<SpectrumMarkers> MainWindowHooks::spectrumMarkers()
{
    // The lines, not the view's times: the line of a hidden cursor or reference stays on its row when the rows
    // are laid out anew (a resize, a zoom), while the view keeps its time, which then stands on another row.
    const ChannelStrip* strip = Form<zeq>::get().graph[std::size_t(graph::firstactivechannel(options_::settings()))];
    if (!strip)
        return std::nullopt;
    return SpectrumMarkers{strip->xCursor.line.y1() * twips::perPixel, strip->refCursor.line.y1() * twips::perPixel};
}

void MainWindowHooks::spectrumPrint()
{
    printingWindows::showSpectrumPrint();
}

PrintView MainWindowHooks::printView()
{
    return Form<zeq>::get().printView();
}

void MainWindowHooks::setTimeAxisFormat(double& step, QString& format, bool forPrinting)
{
    graph::setTimeAxisFormat(step, format, forPrinting);
}

void MainWindowHooks::set_sample_texts(double step, QString& text)
{
    Form<zeq>::get().set_sample_texts(step, text);
}

namespace mainWindowHooks {

namespace {
int samplesShownAlready = 0;
}  // namespace

SamplesShownAlready::SamplesShownAlready()
{
    ++samplesShownAlready;
}

SamplesShownAlready::~SamplesShownAlready()
{
    --samplesShownAlready;
}

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    static MainWindowHooks hooks;
    setViewerHooks(&hooks);

    // A main window not (or no longer) loaded has nothing on show to bring up to date.
    ViewerSession& session = viewerSession();
    QObject::connect(&session, &ViewerSession::samplesChanged, [] {
        if (samplesShownAlready > 0)
            return;
        if (zeq* w = Form<zeq>::ifLoaded()) {
            w->setMainWindowTexts(viewerSession().analysis().showToolboxResult);
            w->Form_Resize();
        }
    });
    QObject::connect(&session, &ViewerSession::lookChanged, [] {
        if (zeq* w = Form<zeq>::ifLoaded())
            w->Form_Resize();
    });
}

}  // namespace mainWindowHooks
