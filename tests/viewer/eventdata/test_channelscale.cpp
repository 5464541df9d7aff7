// Channel counts and the automatic and normalised full scales.
#include <gtest/gtest.h>

#include <limits>

#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"

namespace {

using graph::ScaleMode;

class ChannelScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        Global::globalInit();
        saved_ = eventData;
        eventData = EventData{};
    }
    void TearDown() override { eventData = saved_; }
    void peaks(std::array<float, 4> max, std::array<float, 4> min = {})
    {
        eventData.chMax = max;
        eventData.chMin = min;
    }
    graph::ChannelSettingsValues s;
    EventData saved_;
};

TEST_F(ChannelScale, PeakChoosesFirstPreferredValueNotBelowIt)
{
    const std::pair<double, int> cases[] = {
        {0, 0},
        {0.1, 0},
        {0.11, 1},
        {2.5, 10},
        {2.51, 11},
        {80000, 41},
        {90000, 49},
        {250000, 52},
        {300000, 52},
        {1e300, 52},
        {std::numeric_limits<double>::infinity(), 52},
    };
    for (const auto& [peak, index] : cases) {
        SCOPED_TRACE(peak);
        EXPECT_EQ(graph::preferredIndexFor(peak), index);
        // The same through the automatic mode, with the peak on the negative side.
        if (double(float(peak)) != peak)
            continue;
        s.mode[0] = ScaleMode::automatic;
        s.scaleIndex[0] = 30;
        peaks({0, 0, 0, 0}, {float(-peak), 0, 0, 0});
        graph::computeAutoScales(0, s);
        EXPECT_EQ(s.scaleIndex[0], index);
    }
    EXPECT_FALSE(graph::preferredIndexFor(std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(ChannelScale, NormalisedChannelsOfOneUnitShareTheLargestPeak)
{
    for (auto& c : eventData.chInfo)
        c.unit = 2;
    peaks({3, 7, 100, 50});
    s.mode = {ScaleMode::normalize, ScaleMode::normalize, ScaleMode::automatic, ScaleMode::normalize};
    s.on = {1, 1, 1, 0};  // channel 3 switched off: neither counted nor changed
    s.scaleIndex = {0, 0, 5, 5};
    graph::computeAutoScales(0, s);
    EXPECT_EQ(s.scaleIndex, (std::array<int, 4>{13, 13, 5, 5}));  // 8 for peaks 3 and 7

    // Channel 1 in m/s2: channel 0 keeps to itself, channel 1 is not touched by a call for channel 0.
    eventData.chInfo[1].unit = 4;
    s.scaleIndex = {0, 0, 5, 5};
    graph::computeAutoScales(0, s);
    EXPECT_EQ(s.scaleIndex, (std::array<int, 4>{11, 0, 5, 5}));  // 4 for peak 3

    // While toolbox results are shown their units group the channels.
    s.scaleIndex = {0, 0, 5, 5};
    graph::computeAutoScales(0, s, {17, 17, 2, 2});
    EXPECT_EQ(s.scaleIndex, (std::array<int, 4>{13, 13, 5, 5}));

    // A switched-off channel asking for itself: only the others of its group.
    s.on = {0, 1, 1, 1};
    s.scaleIndex = {0, 0, 5, 5};
    graph::computeAutoScales(0, s, {2, 2, 2, 2});
    EXPECT_EQ(s.scaleIndex, (std::array<int, 4>{0, 19, 5, 19}));  // 50 for peaks 7 and 50

    // Manual mode changes nothing.
    s.mode[0] = ScaleMode::manual;
    s.scaleIndex = {3, 3, 3, 3};
    graph::computeAutoScales(0, s);
    EXPECT_EQ(s.scaleIndex, (std::array<int, 4>{3, 3, 3, 3}));
    EXPECT_THROW(graph::computeAutoScales(4, s), vb::Error);
}

TEST_F(ChannelScale, CountsAndFirstActiveChannel)
{
    struct Case {
        std::array<int, 4> on;
        std::array<bool, 4> off;
        int active, beforeTwo, first;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {}, 4, 2, 0},
        {{2, 1, 0, 0}, {true, false, false, false}, 2, 2, 1},  // grayed box counts, but has no sensor
        {{0, 0, 0, 0}, {}, 0, 0, 0},
        {{0, 0, 1, 1}, {}, 2, 0, 2},
    };
    for (const Case& c : cases) {
        s.on = c.on;
        eventData.channelOff = c.off;
        EXPECT_EQ(graph::nactivechannels(s), c.active);
        EXPECT_EQ(graph::activeChannelsBefore(2, s), c.beforeTwo);
        EXPECT_EQ(graph::activeChannelsBefore(0, s), 0);
        EXPECT_EQ(graph::firstactivechannel(s), c.first);
    }
    EXPECT_THROW(graph::activeChannelsBefore(5, s), vb::Error);
}

}  // namespace
