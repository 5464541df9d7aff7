#pragma once
// The main window's side of the windows below it: what they ask of it (ViewerHooks) and the session's
// notifications it follows in their place.
#include "viewer/settings/viewerhooks.h"

class MainWindowHooks : public ViewerHooks {
public:
    void setToolboxButtonText(const QString& caption) override;
    void mPrint_Click() override;
    bool printEnabled() override;
    bool toolboxVisible() override;
    std::optional<SpectrumMarkers> spectrumMarkers() override;
    void spectrumPrint() override;
    PrintView printView() override;
    void setTimeAxisFormat(double& step, QString& format, bool forPrinting) override;
    void set_sample_texts(double step, QString& text) override;
};

namespace mainWindowHooks {

// Installs the main window's hooks and subscribes it to the session: changed samples (a toolbox run, the
// recording put back) set its texts and redraw it, a changed look (options applied) lays it out and redraws it.
// Installing again changes nothing: hooks a test has put over them stay.
void install();

// While one lives the main window already shows the samples the session tells of (an event it has just loaded and
// drawn): it does not answer that notification a second time, while every other view still hears it.
class SamplesShownAlready {
public:
    SamplesShownAlready();
    ~SamplesShownAlready();
    SamplesShownAlready(const SamplesShownAlready&) = delete;
    SamplesShownAlready& operator=(const SamplesShownAlready&) = delete;
};

}  // namespace mainWindowHooks
