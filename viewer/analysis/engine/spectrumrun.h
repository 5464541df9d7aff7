#pragma once
// One run of the spectrum window's computation over the four channels, without the window: the span, its
// times, each channel's lines (kept or computed) and the data of its plot. The window shows the messages of
// fresh failures and hands each plotted channel's data to its plot.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "viewer/analysis/engine/keptlines.h"
#include "viewer/analysis/engine/spectrumaxes.h"
#include "viewer/analysis/engine/spectrumlines.h"
#include "viewer/analysis/engine/spectrumspan.h"

namespace spectrum {

struct RunInputs {
    SampleSpan span;
    double dt = 0;
    int window = 0;                // 0 rectangular, 1 geo, other Hanning
    int spectrumType = 0;          // 0 FFT, 1 PSD, 2 ESD, other unscaled
    std::uint64_t generation = 0;  // of the samples: moves on whenever they change
    std::array<bool, 4> channelOff{};
    // All samples of channel ch; read only for channels that are not off.
    std::function<std::span<const float>(int ch)> samples;
    std::array<AxisChoice, 4> axes{};
};

struct ChannelOutcome {
    bool off = false;                    // no lines, no plot, no message
    std::shared_ptr<const Lines> lines;  // otherwise always set
    bool fresh = false;                  // computed in this run, not kept from an earlier one
    PlotData plot;                       // when lines->status is ok
    bool plotted() const { return !off && lines && lines->status == LinesStatus::ok; }
    // A failure to report: computed in this run and not ok.
    bool newFailure() const { return !off && lines && fresh && lines->status != LinesStatus::ok; }
};

struct SpectrumRun {
    double startTime = 0;  // seconds from the first sample
    double endTime = 0;
    std::array<ChannelOutcome, 4> channels;
};

SpectrumRun runSpectra(const RunInputs& inputs, KeptLines& kept);

}  // namespace spectrum
