/*
 * Works in two passes over the channels: lines are first looked up in kept or computed and handed
 * to it, then turned into plot data where their status is ok. Failed lines are handed over like
 * good ones, and a result found there is not marked fresh.
 */
#include "viewer/analysis/engine/spectrumrun.h"

namespace spectrum {

SpectrumRun runSpectra(const RunInputs& inputs, KeptLines& kept)
{
    SpectrumRun run;
    run.startTime = startTime(inputs.span, inputs.dt);
    run.endTime = endTime(inputs.span, inputs.dt);
    // The axis choices are no part of the key, so changing them alone leaves the lines reusable.
    const LinesKey key{inputs.span.start,   inputs.span.end, inputs.window,
                       inputs.spectrumType, inputs.dt,       inputs.generation};
    for (int ch = 0; ch < 4; ++ch) {
        ChannelOutcome& outcome = run.channels[std::size_t(ch)];
        if (inputs.channelOff[std::size_t(ch)]) {
            outcome.off = true;
            continue;
        }
        outcome.lines = kept.find(ch, key);
        if (!outcome.lines) {
            std::span<const float> samples;
            // An empty span, or one ending past the channel's samples, leaves samples empty, which
            // spectrumLines answers with spanTooShort.
            if (inputs.span.n() >= 1) {
                const std::span<const float> channel = inputs.samples(ch);
                if (std::size_t(inputs.span.end) < channel.size())
                    samples = channel.subspan(std::size_t(inputs.span.start), std::size_t(inputs.span.n()));
            }
            outcome.lines = std::make_shared<const Lines>(
                spectrumLines(samples, inputs.dt, inputs.window, inputs.spectrumType, kept.reuse));
            outcome.fresh = true;
            kept.keep(ch, key, outcome.lines);
        }
    }
    for (int ch = 0; ch < 4; ++ch) {
        ChannelOutcome& outcome = run.channels[std::size_t(ch)];
        if (outcome.plotted())
            outcome.plot = spectrumPlot(*outcome.lines, inputs.axes[std::size_t(ch)], ch);
    }
    return run;
}

}  // namespace spectrum
