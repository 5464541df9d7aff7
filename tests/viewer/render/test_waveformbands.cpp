// The arithmetic of printed waveform bands and of the printed time lines: columns, amplitudes, the covered
// samples and the time lines of a page. The reduced trace has its own tests (test_reducedtrace.cpp).
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>

#include "viewer/render/timeaxis.h"
#include "viewer/render/waveformbands.h"

namespace {

TEST(WaveformBands, ColumnsAmplitudesAndHeights)
{
    // Four channels over 3999 twips: 1000 each, one unit inside each share.
    EXPECT_EQ(bands::columnWidth(1000, 4999, 4), 1000);
    const std::int32_t lefts[] = {1001, 2001, 3001, 4001};
    for (int o = 0; o < 4; ++o) {
        const bands::Column c = bands::column(1000, 1000, o);
        EXPECT_EQ(c.left, lefts[o]);
        EXPECT_EQ(c.right, lefts[o] + 998);
    }
    // Halves to even: 2501 / 2 = 1250.5 -> 1250, 2503 / 2 = 1251.5 -> 1252.
    EXPECT_EQ(bands::columnWidth(0, 2500, 2), 1250);
    EXPECT_EQ(bands::columnWidth(0, 2502, 2), 1252);
    EXPECT_EQ(bands::columnWidth(0, 100, 0), 0);

    const bands::Amplitude a(1000, 2000, 10);
    const struct {
        double v, x;
    } amplitudes[] = {{0, 1500},
                      {10, 2000},
                      {-10, 1000},
                      {5, 1750},
                      {25, 2000},
                      {-1e30, 1000},
                      {std::numeric_limits<double>::infinity(), 2000},
                      {std::nan(""), 1500}};
    for (const auto& c : amplitudes) {
        SCOPED_TRACE(c.v);
        EXPECT_DOUBLE_EQ(a.x(c.v), c.x);
    }

    // Heights: the first sample at the top, each count-th of the band further down.
    const bands::SampleRange r{100, 199};
    EXPECT_DOUBLE_EQ(bands::sampleHeight(100, r, 500, 1500), 500);
    EXPECT_DOUBLE_EQ(bands::sampleHeight(150, r, 500, 1500), 1000);
    EXPECT_DOUBLE_EQ(bands::sampleHeight(199, r, 500, 1500), 1490);
}

TEST(WaveformBands, PrintedSamplesFollowTheViewAndStayInsideTheRecord)
{
    const struct {
        const char* what;
        std::int32_t n;
        bool zoomed;
        double from, to;
        std::int32_t first, last;
    } cases[] = {
        {"the whole record", 1000, false, 0.3, 0.5, 0, 999},
        {"the second quarter of the strips", 1000, true, 0.25, 0.5, 250, 499},
        // 0.0625 * 1000 = 62.5 -> 62 and 0.3125 * 1000 - 1 = 311.5 -> 312: halves to even.
        {"halves to even", 1000, true, 0.0625, 0.3125, 62, 312},
        {"a view reaching past the end", 1000, true, 0.9, 1.3, 900, 999},
        {"a view starting before the record", 1000, true, -0.2, 0.1, 0, 99},
        {"a view of absurd size", 1000, true, -1e300, 1e300, 0, 999},
        {"a view of one sample", 1000, true, 0.5, 0.501, 500, 500},
        {"a view below the record", 1000, true, 1.5, 2, 0, -1},
        {"a view of nothing", 1000, true, 0.5, 0.5, 0, -1},
        {"a view that is not a number", 1000, true, std::nan(""), 0.5, 0, 499},
        {"no samples", 0, false, 0, 1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bands::SampleRange r = bands::printedSamples(c.n, c.zoomed, c.from, c.to);
        if (c.last < c.first) {
            EXPECT_TRUE(r.empty());
            continue;
        }
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
    }
}

TEST(PrintTimeLines, FirstLineSpacingZoomAndTheBands)
{
    const struct {
        const char* what;
        render::PrintTimeLines grid;
        std::vector<double> ys;
        QStringList texts;
    } cases[] = {
        // 8 s with 1 s before the trigger over 8000 twips from 1000: -1 s at the top, 1000 twips a second; the
        // first multiple of 2 s at or after -1 s is 0.
        {"the whole record", {8, 1, 2, "#0", 0, 1, 1000, 9000}, {2000, 4000, 6000, 8000}, {"0", "2", "4", "6"}},
        // The search steps down only while it stays above the start: a multiple on the top edge is left to the
        // bands' frame line there.
        {"a multiple on the top edge",
         {8, 1, 1, "#0", 0, 1, 1000, 9000},
         {2000, 3000, 4000, 5000, 6000, 7000, 8000},
         {"0", "1", "2", "3", "4", "5", "6"}},
        // 0.3 s before the trigger: the first multiple of 2 s at or after -0.3 s is 0, at 300 twips down.
        {"pretrigger between lines",
         {8, 0.3, 2, "#0", 0, 1, 1000, 9000},
         {1300, 3300, 5300, 7300},
         {"0", "2", "4", "6"}},
        // Zoomed 4 times from 2 s on: -1 + 2 = 1 s at the top, 4000 twips a second, so 1 and 2 s are inside.
        {"zoomed", {8, 1, 1, "#0.0", 2, 4, 1000, 9000}, {1000, 5000}, {"1.0", "2.0"}},
        // A view start between lines: 1.25 s trigger time; the first line at 2 s, 0.75 s down at 4000 a second.
        {"zoomed between lines", {8, 1, 1, "#0", 2.25, 4, 1000, 9000}, {4000, 8000}, {"2", "3"}},
        {"no step", {8, 1, 0, "#0", 0, 1, 1000, 9000}, {}, {}},
        {"no record", {0, 1, 1, "#0", 0, 1, 1000, 9000}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<render::PrintTimeLine> lines = render::printTimeLines(c.grid);
        std::vector<double> ys;
        QStringList texts;
        for (const auto& l : lines) {
            ys.push_back(l.y);
            texts << l.text;
        }
        ASSERT_EQ(ys.size(), c.ys.size());
        for (std::size_t i = 0; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i], c.ys[i], 1e-6);
        EXPECT_EQ(texts, c.texts);
    }
    // A running sum of tenths that lands a hair off zero still reads 0.
    const auto tenths = render::printTimeLines({1, 0.3, 0.1, "#0.0", 0, 1, 0, 1000});
    ASSERT_GE(tenths.size(), 3u);
    EXPECT_EQ(tenths[2].text, "0.0");
}

}  // namespace
