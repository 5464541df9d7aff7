// Drawing of a channel strip on its own: the value-to-column rule, a rendered strip checked pixel by pixel,
// the time-axis step for a span and the time labels of a record.
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/stripdrawing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using stripdrawing::amplitudeColumn;

TEST(StripDrawing, ValuesMapToColumnsWithZeroInTheMiddle)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double v;
        int width;
        double fs;
        int column;
    } cases[] = {
        {0, 200, 10, 100},     {10, 200, 10, 200},   {-10, 200, 10, 0},    {5, 200, 10, 150},
        {0, 201, 10, 100},     // CLng(100.5) goes to the even neighbour
        {10, 201, 10, 200},    // 200.5 likewise
        {1e30, 200, 10, 32767}, {-1e30, 200, 10, -32768},  // far outside: held, never an overflow
        {nan, 200, 10, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " w " << c.width);
        EXPECT_EQ(amplitudeColumn(c.v, c.width, c.fs), c.column);
    }
}

TEST(StripDrawing, RenderedStripHasBackgroundGridBordersAndTrace)
{
    const int w = 81, rows = 40;
    std::vector<float> lo(rows, 0.0f), hi(rows, 0.0f);
    lo[30] = -10;  // a row whose samples spread over the whole scale shows as a bar
    hi[30] = 10;
    lo[35] = hi[35] = std::numeric_limits<float>::quiet_NaN();
    stripdrawing::StripLook look;
    look.background = stripdrawing::fromBgr(8454143);  // 0x80FFFF: light yellow
    look.grid = stripdrawing::fromBgr(0x7F7F7F);
    look.sample = stripdrawing::fromBgr(0x0000FF);     // red
    stripdrawing::StripData data{w, rows, 10, lo.data(), hi.data(), {10}};

    EXPECT_EQ(look.background, QColor(255, 255, 128));
    EXPECT_EQ(look.sample, QColor(255, 0, 0));
    const QImage image = stripdrawing::renderStripImage(look, data);
    ASSERT_EQ(image.size(), QSize(w, rows));
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    EXPECT_EQ(at(2, 20), look.background);
    EXPECT_EQ(at(40, 20), look.sample);  // the zero line of a flat trace: column CLng(81 / 2) = 40
    for (int y : {0, 20, 39}) {
        EXPECT_EQ(at(0, y), look.grid);
        EXPECT_EQ(at(w - 1, y), look.grid);
    }
    int gridPixels = 0;
    for (int x = 1; x < w - 1; ++x)
        gridPixels += at(x, 10) == look.grid;
    EXPECT_GT(gridPixels, 10);  // the dotted time line
    EXPECT_EQ(at(3, 30), look.sample);
    EXPECT_EQ(at(w - 3, 30), look.sample);
    for (int x = 1; x < w - 1; ++x)
        EXPECT_NE(at(x, 35), look.sample) << x;  // a row that is not a number breaks the trace

    look.lineMode = false;
    const QImage dots = stripdrawing::renderStripImage(look, data);
    EXPECT_EQ(QColor(dots.pixel(40, 20)), look.sample);
    EXPECT_EQ(QColor(dots.pixel(25, 30)), look.background);  // points at the ends of the row only
    EXPECT_EQ(QColor(dots.pixel(0, 30)), look.sample);       // -10 at CLng(-0.5) = 0, over the border line
    EXPECT_EQ(QColor(dots.pixel(w - 1, 30)), look.sample);
}

TEST(TimeAxis, StepAndFormatFollowTheVisibleSpan)
{
    const struct {
        double span;
        double step;
        const char* format;
    } cases[] = {
        {100, 2, "#0"},    {16, 2, "#0"},       {16.5, 2, "#0"},       {9, 1, "#0"},         {4.5, 0.5, "#0.0"},
        {2.1, 0.25, "#0.00"}, {1, 0.1, "#0.0"}, {0.4, 0.05, "#0.00"},  {0.1, 0.01, "#0.00"}, {0.0625, 0.005, "#0.000"},
        {0, 0.005, "#0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        const graph::TimeAxis axis = graph::timeAxisFor(c.span);
        EXPECT_EQ(axis.step, c.step);
        EXPECT_EQ(axis.format, c.format);
    }
}

TEST(TimeAxis, LabelsRunFromTheFirstStepAfterThePretriggerToBeforeTheEnd)
{
    auto texts = [](const std::vector<TimeScale::Label>& labels) {
        QStringList out;
        for (const auto& l : labels)
            out << l.text;
        return out;
    };
    // 1 s, no pretrigger: 0.0 .. 0.9, no label at 1.0; one row per 1/400 s.
    auto labels = graph::timeLabels(1, 0, 1.0 / 400, 0.1, "#0.0");
    EXPECT_EQ(texts(labels), QStringList({"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}));
    EXPECT_DOUBLE_EQ(labels[0].row, 0);
    EXPECT_NEAR(labels[9].row, 360, 1e-6);

    // Half a second of pretrigger with a step of 0.2 s: the first label is -0.4, never one at -0.5, and the
    // running sum passing zero still reads 0.0.
    labels = graph::timeLabels(2, 0.5, 0.01, 0.2, "#0.0");
    EXPECT_EQ(texts(labels),
              QStringList({"-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4"}));
    EXPECT_NEAR(labels[0].row, 10, 1e-9);

    // Zoom 16 on a 16 s record: a step of 0.1 s and 160 labels down the stretched strips.
    labels = graph::timeLabels(16, 0, 16.0 / 6400, graph::timeAxisFor(16.0 / 16).step, "#0.0");
    ASSERT_EQ(labels.size(), 160u);
    EXPECT_EQ(labels.back().text, "15.9");
}

}  // namespace
