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
