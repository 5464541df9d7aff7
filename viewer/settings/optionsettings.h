#pragma once
// The settings of "option.ini" as data: which channels are shown, the five colours of each strip, the
// amplitude scale of each channel, the drawing style and the printer data reduction. The options dialog edits
// this object and shows what code changes in it; the drawing, the printing and the scales read it, never the
// dialog's controls. Element i of a channel array stands for the i-th channel of the loaded group.
#include <array>
#include <functional>

#include "viewer/eventdata/channelscale.h"

struct ChannelOptions {
    // The channel box: 0 off, 1 on, 2 on but grayed (set only by the event readers).
    int on = 1;
    graph::ScaleMode scaleMode = graph::ScaleMode::automatic;
    int manualScale = 0;     // full scale of the strip: an index into Global::preferredValues
    int manualScaleFrq = 0;  // full scale of the spectrum, likewise; not kept in "option.ini"
    // Colours, 0x00BBGGRR.
    int bkColor = 8454143;      // light yellow
    int cursorColor = 4259584;  // green
    int gridColor = 8355711;    // grey
    int sampleColor = 0;        // black
    int refColor = 255;         // red
    friend bool operator==(const ChannelOptions&, const ChannelOptions&) = default;
};

class OptionSettings : public graph::ChannelSettings {
public:
    // Default colours of the five swatches.
    static constexpr int defaultBkColor = 8454143;
    static constexpr int defaultCursorColor = 4259584;
    static constexpr int defaultGridColor = 8355711;
    static constexpr int defaultSampleColor = 0;
    static constexpr int defaultRefColor = 255;

    bool printInColor = false;
    int tab = 1;                   // the page of the options dialog shown
    int printerDataReduction = 1;  // 0 all samples; 1, 2, 3: at most 1 %, 2 %, 5 % deviation
    bool lines = true;             // waveforms as connected lines; false: single pixels
    std::array<ChannelOptions, 4> channel{};

    // Channel boxes changed by code (event readers, the loader, the toolbox): at least one box stays on, since
    // the layout divides the strip width by the channels on. No message: that is the user's click's rule.
    void setChannelOn(int ch, int value);                     // if this leaves none on, box ch is on again
    void setChannelStates(const std::array<int, 4>& values);  // if none is on, box 0 is on
    bool anyChannelOn() const;                                // a box with value 1
    void setScaleMode(int ch, graph::ScaleMode mode);
    // The preferred value of manualScale: the channel's current full scale, whatever its mode.
    double manualScaleValue(int ch) const;

    // graph::ChannelSettings
    int channelOnValue(int ch) const override;
    graph::ScaleMode scaleMode(int ch) const override;
    int manualScaleIndex(int ch) const override;
    void setManualScaleIndex(int ch, int index) override;

    // The options dialog listens, so that it shows what code changes; the operations above (when they change
    // something) and the reading of "option.ini" tell it.
    void setListener(std::function<void()> listener);
    void changed() const;

private:
    std::function<void()> listener_;
};
