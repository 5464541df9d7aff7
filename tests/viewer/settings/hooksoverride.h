#pragma once
// Hooks a test puts over those installed, for its lifetime: every call goes on to the hooks installed before
// (or gets the answer without a main window), except those a test overrides. Made after the viewer test's
// set-up, which installs the main window's hooks.
#include "viewer/settings/viewerhooks.h"

class HooksOverride : public ViewerHooks {
public:
    HooksOverride() : previous_(viewerHooks()), install_(*this) {}

    void setToolboxButtonText(const QString& caption) override { next().setToolboxButtonText(caption); }
    void mPrint_Click() override { next().mPrint_Click(); }
    bool printEnabled() override { return next().printEnabled(); }
    bool toolboxVisible() override { return next().toolboxVisible(); }
    std::optional<SpectrumMarkers> spectrumMarkers() override { return next().spectrumMarkers(); }
    void spectrumPrint() override { next().spectrumPrint(); }
    PrintView printView() override { return next().printView(); }
    void setTimeAxisFormat(double& step, QString& format, bool forPrinting) override
    {
        next().setTimeAxisFormat(step, format, forPrinting);
    }
    void set_sample_texts(double step, QString& text) override { next().set_sample_texts(step, text); }

protected:
    // The interface's own answers stand in for hooks never installed.
    struct None : ViewerHooks {};
    ViewerHooks& next()
    {
        static None none;
        return previous_ ? *previous_ : none;
    }

private:
    ViewerHooks* previous_;
    ScopedViewerHooks install_;
};

// The span a spectrum is computed over, as the test keeps it in `markers`.
class MarkersOverride : public HooksOverride {
public:
    explicit MarkersOverride(const std::optional<SpectrumMarkers>& markers) : markers_(markers) {}
    std::optional<SpectrumMarkers> spectrumMarkers() override { return markers_; }

private:
    const std::optional<SpectrumMarkers>& markers_;
};
