// The waveform bands: one column per printed channel, each with its trace.
#include "viewer/printing/print_to_vs.h"

#include "platform/printdevice.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/printpositions.h"
#include "viewer/render/waveformbands.h"
#include "viewer/settings/options_.h"

namespace print_to_vs {

bool isChannelSelected(const PrintChoices& choices, int ch)
{
    return choices.isChannelSelected(ch);
}

std::int16_t selectedChannelOrdinal(const PrintChoices& choices, int ch)
{
    std::int16_t before = 0;
    for (int c = 0; c < ch; ++c)
        before = std::int16_t(before + (isChannelSelected(choices, c) ? 1 : 0));
    return before;
}

std::int16_t firstSelectedChannel(const PrintChoices& choices)
{
    for (int ch = 0; ch < 4; ++ch)
        if (isChannelSelected(choices, ch))
            return std::int16_t(ch);
    return 0;
}

void printWaveforms(PrintDevice& dev, const PrintChoices& choices, const PrintView& view, std::int32_t left,
                    std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    int n = 0;
    for (int ch = 0; ch < 4; ++ch)
        n += isChannelSelected(choices, ch) ? 1 : 0;
    if (n == 0)
        return;
    const std::int32_t w = bands::columnWidth(left, right, n);
    dev.penWidth(choices.bold ? choices.penUnit : 0);
    for (int ch = 0; ch < 4; ++ch) {
        if (!isChannelSelected(choices, ch))
            continue;
        const bands::Column column = bands::column(left, w, selectedChannelOrdinal(choices, ch));
        printChannelWaveform(dev, choices, view, ch, column.left, top + 1, column.right, bottom - 1);
    }
    dev.penWidth(0);
}

void printChannelWaveform(PrintDevice& dev, const PrintChoices& choices, const PrintView& view, int ch,
                          std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const bands::Amplitude amplitude(left, right, options_::manualScaleValue(ch));
    dev.PenColor(0);
    const bands::SampleRange range =
        bands::printedSamples(eventData.nSamplesPerChannel, choices.printzoom, view.visibleFrom, view.visibleTo);
    if (range.empty())
        return;
    const std::span<const float> s = std::as_const(eventData).channel(ch);
    const auto X = [&](std::int32_t i) { return amplitude.x(s[std::size_t(i)]); };
    const auto Y = [&](std::int32_t i) { return bands::sampleHeight(i, range, top, bottom); };
    dev.DrawLine(X(range.first), top, X(range.first), top);
    const double t = bands::reductionFactor(options_::settings().printerDataReduction);
    if (t == 0) {
        for (std::int32_t i = range.first + 1; i <= range.last; ++i)
            dev.DrawLine(X(i), Y(i));
        return;
    }
    const double fs = options_::manualScaleValue(ch);
    for (std::int32_t vertex : bands::reducedVertices(s, range, 2 * t * fs, fs))
        dev.DrawLine(X(vertex), std::nearbyint(Y(vertex)));
    dev.DrawLine(X(range.last), bottom);
}

}  // namespace print_to_vs
