#pragma once
// Channel counts and the automatic and normalised full scales. The viewer's option settings (viewer/settings)
// implement ChannelSettings, so these routines read and set them from here, below the settings.
#include <array>
#include <cstdint>
#include <optional>

namespace graph {

enum class ScaleMode { automatic, manual, normalize };

class ChannelSettings {
public:
    virtual ~ChannelSettings() = default;
    // The channel box: 0 off, 1 on, 2 on but grayed (no sensor). Any non-zero value counts as on.
    virtual int channelOnValue(int ch) const = 0;
    virtual ScaleMode scaleMode(int ch) const = 0;
    // The selected line of manualScale(ch): an index into Global::preferredValues.
    virtual int manualScaleIndex(int ch) const = 0;
    virtual void setManualScaleIndex(int ch, int index) = 0;
};

// A plain store, for tests and for code without the viewer's settings.
class ChannelSettingsValues : public ChannelSettings {
public:
    std::array<int, 4> on{1, 1, 1, 1};
    std::array<ScaleMode, 4> mode{ScaleMode::normalize, ScaleMode::normalize, ScaleMode::normalize,
                                  ScaleMode::normalize};
    std::array<int, 4> scaleIndex{};
    int channelOnValue(int ch) const override { return on.at(std::size_t(ch)); }
    ScaleMode scaleMode(int ch) const override { return mode.at(std::size_t(ch)); }
    int manualScaleIndex(int ch) const override { return scaleIndex.at(std::size_t(ch)); }
    void setManualScaleIndex(int ch, int index) override { scaleIndex.at(std::size_t(ch)) = index; }
};

// Channels 0..3 whose box is non-zero (a grayed box counts).
std::int32_t nactivechannels(const ChannelSettings& s);
// Switched-on channels before ch (its position among the visible strips); 0 for ch <= 0.
std::int32_t activeChannelsBefore(int ch, const ChannelSettings& s);
// Lowest channel that is switched on and has a sensor; 0 when there is none.
std::int32_t firstactivechannel(const ChannelSettings& s);

// Index of the first preferred value not below peak. A finite peak above the last value (250000) takes the
// last entry; a peak that is not a number gives nothing (the selection stays).
std::optional<int> preferredIndexFor(double peak);

// Automatic mode: the channel's own peak chooses its scale. Normalised mode: all switched-on, normalised
// channels sharing ch's unit get one scale, that of the largest of their peaks. Manual: nothing changes.
// units: the unit of each channel as shown (the toolbox's result units while the main window shows those);
// without it, eventData's channel units.
void computeAutoScales(int ch, ChannelSettings& s);
void computeAutoScales(int ch, ChannelSettings& s, const std::array<std::uint8_t, 4>& units);

}  // namespace graph
