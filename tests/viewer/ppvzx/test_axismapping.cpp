// The diagram's axis mapping: positions on log and linear axes, the messages for a zero on a log axis, and
// coordinates that have no place on the axis.
#include "viewer/settings/viewerfixture.h"

#include "platform/screenmetrics.h"
#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/axismapping.h"
#include "viewer/ppvzx/extragraph_.h"

#include <cmath>
#include <limits>

namespace {

using extraGraph_::Axis;

class AxisMappingTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        extraGraph_::state() = {};
    }
    // One standard with the given scales, selected; labels; the inner size so that one pixel less is given.
    static void model(bool xLog, bool yLog, std::vector<double> xLabels, std::vector<double> yLabels,
                      double width = 5000, double height = 3000)
    {
        extraGraph_::State& s = extraGraph_::state();
        extraGraph_::PpvzxStandard standard;
        standard.xLogScale = xLog;
        standard.yLogScale = yLog;
        s.ppvzxStandards = {standard};
        s.selectedStandard = 0;
        s.xLabelValues = std::move(xLabels);
        s.yLabelValues = std::move(yLabels);
        s.innerWidth = width + screenmetrics::twipsPerPixelX();
        s.innerHeight = height + screenmetrics::twipsPerPixelY();
    }
};

TEST_F(AxisMappingTest, PositionsOnLogAndLinearAxes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        bool x;  // x axis, else y
        Axis axis;
        double value, position;  // NaN: no place on the axis
    } cases[] = {
        {"log x 10", true, {true, 1, 100, 5000}, 10, 2500},
        {"log x 1", true, {true, 1, 100, 5000}, 1, 0},
        {"log x 100", true, {true, 1, 100, 5000}, 100, 5000},
        {"log x below 1", true, {true, 1, 100, 5000}, 0.5, 1.0},
        {"log x beyond the end", true, {true, 1, 100, 5000}, 1000, 7500},
        {"linear x 25", true, {false, 0, 100, 5000}, 25, 1250},
        {"linear x below 1", true, {false, 0, 100, 5000}, 0.5, 1.0},
        {"log y 1", false, {true, 1, 1000, 3000}, 1, 3000},
        {"log y 1000", false, {true, 1, 1000, 3000}, 1000, 0},
        {"log y 10", false, {true, 1, 1000, 3000}, 10, 2000},
        {"log y below the first label", false, {true, 1, 1000, 3000}, 0.1, 4000},
        {"linear y", false, {false, 0, 100, 3000}, 25, 2250},
        {"linear y negative", false, {false, -10, 10, 3000}, -5, 2250},
        // No place on the axis.
        {"one-element x labels", true, {true, 50, 50, 5000}, 50, nan},
        {"equal linear y ends", false, {false, 5, 5, 3000}, 7, nan},
        {"negative value on log y", false, {true, 1, 1000, 3000}, -10, nan},
        {"negative first label on log x", true, {true, -1, 100, 5000}, 10, nan},
        {"negative last label on log y", false, {true, 1, -100, 3000}, 10, nan},
        {"x not a number", true, {true, 1, 100, 5000}, nan, nan},
        {"infinite y on log", false, {true, 1, 1000, 3000}, std::numeric_limits<double>::infinity(), nan},
        {"infinite x on linear", true, {false, 0, 100, 5000}, std::numeric_limits<double>::infinity(), nan},
    };
    int messages = 0;
    const extraGraph_::MessageSink count = [&](const QString&) { ++messages; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> p =
            c.x ? extraGraph_::xPosition(c.value, c.axis, count) : extraGraph_::yPosition(c.value, c.axis, count);
        if (std::isnan(c.position)) {
            EXPECT_FALSE(p.has_value());
        } else {
            ASSERT_TRUE(p.has_value());
            EXPECT_NEAR(*p, c.position, 1e-9);
        }
    }
    EXPECT_EQ(messages, 0);
}

TEST_F(AxisMappingTest, ReadsTheSelectedStandardLabelsAndSizeAtEachCall)
{
    model(true, false, {1, 10, 100}, {0, 50, 100});
    EXPECT_NEAR(*extraGraph_::xToPixel(10), 2500, 1e-9);
    EXPECT_NEAR(*extraGraph_::yToPixel(25), 2250, 1e-9);  // linear velocity axis, logarithmic frequency axis
    EXPECT_NEAR(*extraGraph_::xLog(std::exp(2.0)), 2, 1e-12);
    EXPECT_EQ(*extraGraph_::yLog(7), 7);

    extraGraph_::state().innerWidth = 1000 + screenmetrics::twipsPerPixelX();  // a new plot size counts at once
    EXPECT_NEAR(*extraGraph_::xToPixel(10), 500, 1e-9);
    extraGraph_::state().ppvzxStandards[0].xLogScale = false;
    EXPECT_NEAR(*extraGraph_::xToPixel(50.5), 500, 1e-9);

    // No standard: the neutral one, log on both axes.
    extraGraph_::state().ppvzxStandards.clear();
    extraGraph_::state().yLabelValues = {1, 1000};
    EXPECT_TRUE(extraGraph_::xAxis().logScale);
    EXPECT_NEAR(*extraGraph_::yToPixel(10), 2000, 1e-9);

    // Before the standards file was read there are no label ends.
    extraGraph_::state() = {};
    EXPECT_FALSE(extraGraph_::xToPixel(10).has_value());
    EXPECT_FALSE(extraGraph_::yToPixel(10).has_value());
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(AxisMappingTest, ZeroOnALogAxisIsReportedAtEveryTransform)
{
    model(true, true, {1, 100}, {0, 10, 100});
    QStringList seen;
    const extraGraph_::MessageSink sink = [&](const QString& text) { seen << text; };

    // The first label is 0: each yToPixel transforms it twice.
    const std::optional<double> y = extraGraph_::yToPixel(10, sink);
    EXPECT_EQ(seen, QStringList({"yLog(0) error", "yLog(0) error"}));
    ASSERT_TRUE(y.has_value());  // maps as if log 0 were 0: (3000 - ln 10 * 3000 / ln 100)
    EXPECT_NEAR(*y, 1500, 1e-9);
    seen.clear();
    EXPECT_NEAR(*extraGraph_::yToPixel(0, sink), 3000, 1e-9);
    EXPECT_EQ(seen.size(), 3);
    seen.clear();
    EXPECT_EQ(*extraGraph_::yLog(0, sink), 0);
    EXPECT_EQ(extraGraph_::xLog(0, sink).value(), 0);
    EXPECT_EQ(seen, QStringList({"yLog(0) error", "xLog(0) error"}));
    EXPECT_FALSE(extraGraph_::xLog(-1, sink).has_value());

    // Values below 1 on x never reach the transform; a zero x label does.
    seen.clear();
    extraGraph_::xToPixel(0, sink);
    EXPECT_TRUE(seen.isEmpty());
    extraGraph_::state().xLabelValues = {0, 100};
    extraGraph_::xToPixel(10, sink);
    EXPECT_EQ(seen, QStringList({"xLog(0) error", "xLog(0) error"}));

    // Without a sink of the caller's, each message is a message box.
    extraGraph_::yToPixel(10);
    ASSERT_EQ(script->messages.size(), 2);
    EXPECT_EQ(script->messages[0].text, "yLog(0) error");
    EXPECT_EQ(script->messages[0].buttons, ui::Buttons::Ok);
}

}  // namespace
