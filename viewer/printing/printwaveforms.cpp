// The waveform bands: one column per printed channel, each with its trace.
#include "viewer/printing/print_to_vs.h"

#include "platform/printdevice.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/printpositions.h"
#include "viewer/render/printedpanel.h"
#include "viewer/render/waveformbands.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/options_.h"

namespace print_to_vs {

bool isChannelSelected(const PrintChoices& choices, int ch)
{
    return choices.isChannelSelected(ch);
}

// Counts the selected channels before ch, which is the column index of ch. With channels 0, 2 and
// 3 selected, channel 3 gets 2. The channel itself isn't tested, so an unselected one gets the
// index it would have.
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
    // With no channel selected the result is 0 as well, so a caller can't tell that case from
    // channel 0 being selected.
    return 0;
}

void printWaveforms(PrintDevice& dev, const PrintChoices& choices, const PrintView& view, std::int32_t left,
                    std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    int n = 0;
    for (int ch = 0; ch < 4; ++ch)
        n += isChannelSelected(choices, ch) ? 1 : 0;
    // Leaves before the width is divided among the columns, so columnWidth is not called with a
    // count of zero.
    if (n == 0)
        return;
    const std::int32_t w = bands::columnWidth(left, right, n);
    dev.penWidth(choices.bold ? choices.penUnit : 0);
    for (int ch = 0; ch < 4; ++ch) {
        if (!isChannelSelected(choices, ch))
            continue;
        // The position comes from the ordinal, not the channel number, so unselected channels
        // leave no empty column between the printed ones.
        const bands::Column column = bands::column(left, w, selectedChannelOrdinal(choices, ch));
        // The trace area is one twip smaller than the band at top and bottom.
        printChannelWaveform(dev, choices, view, ch, column.left, top + 1, column.right, bottom - 1);
    }
    // Puts the width back to 0, so a bold trace width doesn't carry over to the lines drawn
    // afterwards.
    dev.penWidth(0);
}

// Collects everything a trace needs without drawing, from three sources: the print choices and
// view passed in, the session's loaded event, and the option settings for scale and data
// reduction. The result therefore depends on the session and options at the time of the call.
render::PrintedTrace printedTrace(const PrintChoices& choices, const PrintView& view, int ch, std::int32_t left,
                                  std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    render::PrintedTrace t;
    t.left = left;
    t.top = top;
    t.right = right;
    t.bottom = bottom;
    const EventData& event = viewerSession().event();
    t.samples = std::as_const(event).channel(ch);
    // The visible bounds are handed over together with the zoom choice, which decides between the
    // zoomed part and the whole record.
    t.range = bands::printedSamples(event.nSamplesPerChannel, choices.printzoom, view.visibleFrom, view.visibleTo);
    t.fullScale = options_::manualScaleValue(ch);
    t.reduction = bands::reductionFactor(options_::settings().printerDataReduction);
    t.penWidth = choices.bold ? choices.penUnit : 0;
    return t;
}

void printChannelWaveform(PrintDevice& dev, const PrintChoices& choices, const PrintView& view, int ch,
                          std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    render::printTrace(dev, printedTrace(choices, view, ch, left, top, right, bottom));
}

}  // namespace print_to_vs
