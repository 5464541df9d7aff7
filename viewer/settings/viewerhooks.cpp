#include "viewer/settings/viewerhooks.h"

#include <utility>

namespace {
ViewerHooks& installed()
{
    static ViewerHooks hooks;
    return hooks;
}
}  // namespace

void setViewerHooks(ViewerHooks hooks)
{
    installed() = std::move(hooks);
}

const ViewerHooks& viewerHooks()
{
    return installed();
}

namespace viewerhooks {

void setMainWindowTexts(bool showToolboxResult)
{
    if (installed().setMainWindowTexts)
        installed().setMainWindowTexts(showToolboxResult);
}

void Form_Resize()
{
    if (installed().Form_Resize)
        installed().Form_Resize();
}

void setToolboxButtonText(const QString& caption)
{
    if (installed().setToolboxButtonText)
        installed().setToolboxButtonText(caption);
}

void mPrint_Click()
{
    if (installed().mPrint_Click)
        installed().mPrint_Click();
}

bool printEnabled()
{
    return installed().printEnabled && installed().printEnabled();
}

bool toolboxVisible()
{
    return installed().toolboxVisible && installed().toolboxVisible();
}

PrintView printView()
{
    return installed().printView ? installed().printView() : PrintView();
}

void setTimeAxisFormat(double& step, QString& format, bool forPrinting)
{
    if (installed().setTimeAxisFormat)
        installed().setTimeAxisFormat(step, format, forPrinting);
}

void set_sample_texts(double step, QString& text)
{
    if (installed().set_sample_texts)
        installed().set_sample_texts(step, text);
}

std::optional<SpectrumMarkers> spectrumMarkers()
{
    if (installed().spectrumMarkers)
        return installed().spectrumMarkers();
    return std::nullopt;
}

void spectrumPrint()
{
    if (installed().spectrumPrint)
        installed().spectrumPrint();
}

}  // namespace viewerhooks
