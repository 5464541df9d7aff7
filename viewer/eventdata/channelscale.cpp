/*
 * Counts switched-on channels and chooses full scales from the table of preferred values.
 * computeAutoScales takes the mode from the settings and the peak from the extremes stored in the
 * global eventData, has preferredIndexFor turn the peak into a table index, and writes that back
 * through ChannelSettings. No samples are scanned here, so chMax and chMin must be current before
 * the call.
 */
#include "viewer/eventdata/channelscale.h"

#include <cmath>

#include "platform/vberror.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"

namespace graph {

namespace {

void checkChannel(int ch)
{
    if (ch < 0 || ch > 3)
        throw vb::Error(vb::errSubscript);
}

double channelPeak(int ch)
{
    return Global::maxAbs(eventData.chMax[std::size_t(ch)], eventData.chMin[std::size_t(ch)]);
}

}  // namespace

std::int32_t nactivechannels(const ChannelSettings& s)
{
    std::int32_t n = 0;
    for (int ch = 0; ch < 4; ++ch)
        n += s.channelOnValue(ch) != 0;
    return n;
}

std::int32_t activeChannelsBefore(int ch, const ChannelSettings& s)
{
    // 4 is allowed and counts all four channels; a negative ch skips the loop and gives 0.
    if (ch > 4)
        throw vb::Error(vb::errSubscript);
    std::int32_t n = 0;
    for (int i = 0; i < ch; ++i)
        n += s.channelOnValue(i) != 0;
    return n;
}

std::int32_t firstactivechannel(const ChannelSettings& s)
{
    for (int ch = 0; ch < 4; ++ch)
        if (s.channelOnValue(ch) != 0 && !eventData.channelOff[std::size_t(ch)])
            return ch;
    // Also the answer for channel 0 itself, so a caller cannot tell from it that no channel
    // qualifies.
    return 0;
}

std::optional<int> preferredIndexFor(double peak)
{
    // A NaN fails each >= below and would otherwise end up with the largest scale.
    if (std::isnan(peak))
        return std::nullopt;
    for (int k = 0; k < Global::preferredCount; ++k)
        if (Global::preferredValues[std::size_t(k)] >= peak)
            return k;
    // Beyond the table (a toolbox result can get there): the largest scale rather than no scale at all.
    return Global::preferredCount - 1;
}

void computeAutoScales(int ch, ChannelSettings& s)
{
    std::array<std::uint8_t, 4> units{};
    for (int i = 0; i < 4; ++i)
        units[std::size_t(i)] = eventData.chInfo[std::size_t(i)].unit;
    computeAutoScales(ch, s, units);
}

void computeAutoScales(int ch, ChannelSettings& s, const std::array<std::uint8_t, 4>& units)
{
    checkChannel(ch);
    switch (s.scaleMode(ch)) {
    case ScaleMode::automatic:
        if (const auto k = preferredIndexFor(channelPeak(ch)))
            s.setManualScaleIndex(ch, *k);
        return;
    case ScaleMode::normalize: {
        const std::uint8_t u = units[std::size_t(ch)];
        // ch must pass this too: switched off, it keeps its index while the others of its unit are
        // still rescaled.
        auto inGroup = [&](int i) {
            return units[std::size_t(i)] == u && s.scaleMode(i) == ScaleMode::normalize && s.channelOnValue(i) != 0;
        };
        double peak = 0;
        for (int i = 0; i < 4; ++i)
            if (inGroup(i))
                peak = Global::vmax(peak, channelPeak(i));
        // Peaks of 3 and 40 in one group both get the first value not below 40.
        if (const auto k = preferredIndexFor(peak))
            for (int i = 0; i < 4; ++i)
                if (inGroup(i))
                    s.setManualScaleIndex(i, *k);
        return;
    }
    case ScaleMode::manual: return;
    }
}

}  // namespace graph
