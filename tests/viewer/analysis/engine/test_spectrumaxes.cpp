// What a spectrum's plot is handed: value-axis tops, log axes, ticks.
#include "viewer/analysis/engine/spectrumaxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace spectrum;

namespace {

// M lines at 1 Hz spacing up to 1024 Hz, the lowest two cleared, one line at `peakHz` of value `peak`, the others
// a hundredth of it.
Lines linesWithPeak(double peak, int peakHz = 50, int M = 1024)
{
    Lines lines;
    lines.M = M;
    lines.z = 1;
    lines.n = 2 * M;
    auto f = std::make_shared<std::vector<double>>(), out = std::make_shared<std::vector<double>>();
    for (int i = 0; i < M; ++i) {
        f->push_back(i * 2048.0 / 2 / M);
        out->push_back(i <= 1 ? 0.0 : i == peakHz ? peak : peak / 100);
    }
    lines.f = f;
    lines.out = out;
    return lines;
}

TEST(SpectrumAxes, AutomaticTopOnALinearAxis)
{
    const struct {
        double peak;
        double top;
    } cases[] = {{3.7, 5}, {0.0004, 0.002}, {7.07107, 10}, {50, 100}, {33.3333, 50}, {0, 0.002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        const PlotData plot = spectrumPlot(linesWithPeak(c.peak), {}, 0);
        EXPECT_DOUBLE_EQ(plot.ymax, c.top);
        EXPECT_EQ(plot.ymin, 0.0);
        ASSERT_EQ(plot.yTicks.size(), 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(plot.yTicks[std::size_t(i)], i * c.top / 5) << i;
        EXPECT_FALSE(plot.yLog);
    }
}

TEST(SpectrumAxes, PeakBeyondTheMaximumFrequencyStillSetsTheTop)
{
    AxisChoice choice;
    choice.maxFrequency = 20;
    const PlotData plot = spectrumPlot(linesWithPeak(3.7, 800), choice, 0);
    EXPECT_EQ(plot.ymax, 5.0);
    EXPECT_EQ(plot.xmax, 20.0);
    EXPECT_EQ(plot.x->size(), 1024u);  // the whole curve goes to the plot
}

// The log value axis takes its top from the largest line itself, so a weak spectrum lies inside the plot, and
// the cleared lines lie below it.
TEST(SpectrumAxes, AutomaticTopOnALogAxis)
{
    const struct {
        double peak;
        double top;
    } cases[] = {
        {300, 500},     // two decades: 5 to 500
        {12, 20},       // from 10 up as before
        {5, 10},        // was 20: the cleared lines counted as 10
        {0.15, 0.2},    // was 20, the whole spectrum under the plot
        {1e-4, 0.002},  // at least 0.001
    };
    AxisChoice choice;
    choice.logy = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        const PlotData plot = spectrumPlot(linesWithPeak(c.peak), choice, 0);
        EXPECT_NEAR(plot.ymax, std::log10(c.top), 1e-12);
        EXPECT_NEAR(plot.ymin, std::log10(c.top) - 2, 1e-12);
        EXPECT_NEAR((*plot.y)[50], std::log10(c.peak), 1e-12);
        EXPECT_LE((*plot.y)[50], plot.ymax);
        EXPECT_TRUE(plot.yLog);
        EXPECT_EQ(plot.yTicks, decadeTable());
    }
}

TEST(SpectrumAxes, LinesAtZeroLieBelowTheAxisAndEveryOtherLine)
{
    AxisChoice choice;
    choice.logy = true;
    Lines lines = linesWithPeak(300);
    auto out = std::make_shared<std::vector<double>>(*lines.out);
    (*out)[700] = 1e-9;  // far below the axis' two decades
    lines.out = out;
    const PlotData plot = spectrumPlot(lines, choice, 0);
    const double below = (*plot.y)[0];
    EXPECT_EQ((*plot.y)[1], below);
    EXPECT_LT(below, plot.ymin);
    EXPECT_LT(below, -9.0);
    for (std::size_t i = 2; i < plot.y->size(); ++i)
        ASSERT_GT((*plot.y)[i], below) << i;

    const PlotData silent = spectrumPlot(linesWithPeak(0), choice, 0);  // nothing above zero at all
    EXPECT_EQ((*silent.y)[50], silent.ymin - 1);
}

TEST(SpectrumAxes, ManualTop)
{
    AxisChoice choice;
    choice.manualTop = 0.25;
    const PlotData linear = spectrumPlot(linesWithPeak(300), choice, 0);
    EXPECT_EQ(linear.ymax, 0.25);
    EXPECT_EQ(linear.ymin, 0.0);
    EXPECT_DOUBLE_EQ(linear.yTicks[5], 0.25);
    // On a log axis the top is the 1-2-5 step above the preferred value.
    choice.logy = true;
    const PlotData log = spectrumPlot(linesWithPeak(300), choice, 0);
    EXPECT_NEAR(log.ymax, std::log10(0.5), 1e-12);
    EXPECT_NEAR(log.ymin, std::log10(0.005), 1e-12);
}

TEST(SpectrumAxes, FrequencyAxis)
{
    AxisChoice choice;
    choice.maxFrequency = 200;
    const PlotData linear = spectrumPlot(linesWithPeak(1), choice, 3);
    EXPECT_EQ(linear.xmin, 0.0);
    EXPECT_EQ(linear.xmax, 200.0);
    EXPECT_EQ(linear.xTicks, (std::vector<double>{0, 40, 80, 120, 160, 200}));
    EXPECT_EQ((*linear.x)[5], 5.0);
    EXPECT_EQ(linear.ch, 3);
    EXPECT_FALSE(linear.xLog);

    choice.logx = true;
    const PlotData log = spectrumPlot(linesWithPeak(1), choice, 3);
    EXPECT_EQ((*log.x)[0], 0.0);  // 0 Hz at 10^0 = 1 Hz
    EXPECT_NEAR((*log.x)[100], 2.0, 1e-12);
    EXPECT_EQ(log.xmin, 0.0);
    EXPECT_NEAR(log.xmax, std::log10(200), 1e-12);
    EXPECT_TRUE(log.xLog);
    EXPECT_EQ(log.xTicks, decadeTable());
}

TEST(SpectrumAxes, DecadeTable)
{
    const std::vector<double>& t = decadeTable();
    ASSERT_EQ(t.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_DOUBLE_EQ(t[std::size_t(i)], std::pow(10.0, i - 4)) << i;
    EXPECT_EQ(t[4], 1.0);
    EXPECT_EQ(t[6], 100.0);
}

}  // namespace
