// Axis arithmetic: value to pixel and back on linear and logarithmic axes, tick values, the 1-2-5 series and
// the next scale step above a value, and the strips' time rows.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "common/testhome.h"
#include "viewer/render/axis.h"

namespace {

TEST(AxisScale, ValuesMapToPixelsAndBack)
{
    const struct {
        axis::Scale scale;
        double value, pixel;
    } cases[] = {
        // A logarithmic frequency axis from 1 to 100 Hz over 5000 units: a decade per half.
        {{1, 100, 0, 5000, true}, 10, 2500},
        {{1, 100, 0, 5000, true}, 1, 0},
        {{1, 100, 0, 5000, true}, 100, 5000},
        // A linear one from 0 to 100: 25 at a quarter.
        {{0, 100, 0, 5000, false}, 25, 1250},
        // A value axis growing upwards, 1 to 1000 over 3000 units: 1 at the bottom, 10 a third of the way up.
        {{1, 1000, 3000, 0, true}, 1, 3000},
        {{1, 1000, 3000, 0, true}, 1000, 0},
        {{1, 1000, 3000, 0, true}, 10, 2000},
        // Beyond the ends the map goes on.
        {{0, 10, 0, 100, false}, 12, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.scale.logarithmic ? " log" : " linear"));
        EXPECT_NEAR(c.scale.toPixel(c.value), c.pixel, 1e-9);
        EXPECT_NEAR(c.scale.fromPixel(c.pixel), c.value, 1e-9 * std::max(1.0, c.value));
    }
}

TEST(AxisTicks, LinearStepsAndDecades)
{
    EXPECT_EQ(axis::linearTicks(0, 500, 5), (std::vector<double>{0, 100, 200, 300, 400, 500}));
    // The last tick is the end itself, not a sum that misses it.
    const std::vector<double> tenths = axis::linearTicks(0, 0.3, 3);
    ASSERT_EQ(tenths.size(), 4u);
    EXPECT_EQ(tenths.back(), 0.3);
    EXPECT_TRUE(axis::linearTicks(0, 1, 0).empty());
    const std::vector<double> decades = axis::decadeTicks(-4, 20);
    ASSERT_EQ(decades.size(), 20u);
    EXPECT_EQ(decades[0], 1e-4);
    EXPECT_EQ(decades[4], 1);
    EXPECT_EQ(decades[19], 1e15);
}

TEST(AxisSeries, OneTwoFiveTimesPowersOfTen)
{
    const std::pair<long, double> cases[] = {{0, 1},    {1, 2},    {2, 5},     {3, 10},
                                             {-1, 0.5}, {-3, 0.1}, {-5, 0.02}, {7, 200}};
    for (const auto& [j, value] : cases)
        EXPECT_EQ(axis::seriesValue(j), value) << j;
}

class RoundToSeries : public TestHome {};

TEST_F(RoundToSeries, SmallestSeriesValueAboveX)
{
    const std::pair<double, double> cases[] = {
        {1, 1},       {1.0000001, 2}, {0.97, 1},      {9.7, 10},      {10, 20},    {999, 1000},
        {1000, 2000}, {1e6, 2e6},     {0.1, 0.2},     {37, 50},       {150, 200},  {0.3, 0.5},
        {7, 10},      {2, 5},         {5, 10},        {0.001, 0.002}, {99.5, 100}, {999.9999999999991, 1000},
        {1e-5, 2e-5}, {4.9e-7, 5e-7}, {1.5e20, 2e20}, {0.95, 1},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(Global::round_to_closest_e10(x), expected) << std::setprecision(17) << x;
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(RoundToSeries, RefusesValuesOutsideItsDomainWithItsMessage)
{
    for (const double x : {0.0, -1.0, -1e-9, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1.7e308}) {
        script->messages.clear();
        EXPECT_EQ(Global::round_to_closest_e10(x), 0) << x;
        ASSERT_EQ(script->messages.size(), 1) << x;
        EXPECT_EQ(script->messages[0].text, "round_to_closest_e10 error");
    }
}

TEST(StripAxes, AmplitudeColumnsCursorColumnsAndTimeRows)
{
    // The value cursor lies on the value's unrounded column, held one pixel outside the strip at most.
    EXPECT_FLOAT_EQ(axis::cursorColumn(5, 200, 10), 150);
    EXPECT_FLOAT_EQ(axis::cursorColumn(1e30f, 200, 10), 200);
    EXPECT_FLOAT_EQ(axis::cursorColumn(-1e30f, 200, 10), -1);
    EXPECT_FLOAT_EQ(axis::cursorColumn(std::numeric_limits<float>::quiet_NaN(), 200, 10), 100);
    // Row r lies at r rsDt - pretrig.
    EXPECT_DOUBLE_EQ(axis::timeOfRow(250, 0.5, 0.002), 0);
    EXPECT_DOUBLE_EQ(axis::rowOfTime(0, 0.5, 0.002), 250);
    EXPECT_DOUBLE_EQ(axis::rowOfTime(axis::timeOfRow(123, 0.1, 1.0 / 400), 0.1, 1.0 / 400), 123);
}

}  // namespace
