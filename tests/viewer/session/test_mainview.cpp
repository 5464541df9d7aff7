// The main view as a value in the session, without a window: an event opened, the view changed through the
// session's requests, and what the strips' drawing makes of the view (time axis, labels, marks).
#include "filebuilders.h"

#include "common/testhome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/eventdata/sampledata.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/render/axis.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/printchoices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MainViewTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        options_::resetForTests();
        Global::resetGlobalInitForTests();
        Global::globalInit();
        viewerSession().reset();
    }
    void TearDown() override
    {
        viewerSession().reset();
        options_::resetForTests();
        TestHome::TearDown();
    }

    // Opens an event of the given samples per channel at 100 Hz, pretrigSamples of them before the trigger,
    // and decimates it to rows display rows as the window's layout does.
    void openEvent(int samples, int pretrigSamples, int rows)
    {
        fixtures::EventFileSpec spec;
        spec.frq = 100;
        spec.seconds = std::int16_t(samples / 100);
        spec.pretrigSamples = std::int16_t(pretrigSamples);
        spec.frames.clear();
        for (int i = 0; i < samples; ++i) {
            const auto v = std::int16_t((i % 40 - 20) * 10);
            spec.frames.push_back({v, std::int16_t(-v), std::int16_t(v / 2), 0});
        }
        const QString file = path(QStringLiteral("view.tellurix"));
        writeFile(file, fixtures::eventFile(spec));
        ASSERT_TRUE(graph::readDatafile(file).loaded());
        ASSERT_TRUE(sampleData::reSample(rows));
        MainView view = viewerSession().view();
        view.rows = eventData.nPoints;
        view.stripWidth = {200, 200, 200, 200};
        viewerSession().setView(view);
    }
};

TEST_F(MainViewTest, RequestsChangeTheirPartOfTheViewOnly)
{
    ViewerSession& session = viewerSession();
    struct Step {
        const char* what;
        std::function<void()> request;
        std::int32_t zoom;
        bool cursorShown;
        double cursorTime;
        bool refShown;
        double refTime;
    };
    const Step steps[] = {
        {"zoom 4", [&] { session.setZoom(4); }, 4, false, 0, false, 0},
        {"zoom 4 again", [&] { session.setZoom(4); }, 4, false, 0, false, 0},
        {"cursor shown", [&] { session.setCursor(true, 0.25); }, 4, true, 0.25, false, 0},
        {"reference set", [&] { session.setReference(true, -0.125); }, 4, true, 0.25, true, -0.125},
        {"cursor hidden, time kept", [&] { session.setCursor(false, 0.25); }, 4, false, 0.25, true, -0.125},
        {"reference removed", [&] { session.setReference(false, -0.125); }, 4, false, 0.25, false, -0.125},
        {"reset", [&] { session.reset(); }, 1, false, 0, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.request();
        const MainView& v = session.view();
        EXPECT_EQ(v.zoomFactor, s.zoom);
        EXPECT_EQ(v.cursorShown, s.cursorShown);
        EXPECT_EQ(v.cursorTime, s.cursorTime);
        EXPECT_EQ(v.refShown, s.refShown);
        EXPECT_EQ(v.refTime, s.refTime);
    }
}

TEST_F(MainViewTest, TimeAxisFollowsTheZoomOnScreenAndOnPaperOnlyWhenAskedFor)
{
    struct Case {
        int samples, pretrigSamples;
        std::int32_t zoom;
        bool toPrinter, printzoom;
        double step;
        const char* format;
        std::size_t labels;  // on the screen's rows (the printer's step then stands for the screen's)
        const char* first;
    };
    const Case cases[] = {
        {100, 0, 1, false, false, 0.1, "#0.0", 10, "0.0"},          // 1 s: span not above 1, no label at 1.0
        {1600, 0, 16, false, false, 0.1, "#0.0", 160, "0.0"},       // 16 s at zoom 16: span 1
        {1600, 0, 1, false, false, 2, "#0", 8, "0"},                // exactly 16 s takes the row of bound 10
        {1600, 0, 4, true, false, 2, "#0", 8, "0"},                 // paper: the whole record whatever the zoom
        {1600, 0, 4, true, true, 0.4, "#0.0", 40, "0.0"},           // paper asking for the zoomed view
        {100, 0, 16, false, false, 0.005, "#0.000", 200, "0.000"},  // 0.0625 s: the last row
        {200, 50, 1, false, false, 0.2, "#0.0", 10, "-0.4"},        // pretrig 0.5 s, step 0.2: labels from -0.4
        // Long events: above 16 s the step grows with the span, at most 8 steps to a strip height.
        {6500, 100, 1, false, false, 10, "#0", 7, "0"},  // 65 s, 1 s before the trigger: 0 to 60
        {15000, 0, 1, false, false, 20, "#0", 8, "0"},   // 150 s: 0 to 140, not 75 labels
        {15000, 0, 4, false, false, 5, "#0", 30, "0"},   // zoom 4: span 37.5 s
        {15000, 0, 4, true, false, 20, "#0", 8, "0"},    // paper: the whole 150 s
        {15000, 0, 4, true, true, 5, "#0", 30, "0"},     // paper asking for the zoomed view
        {60000, 0, 1, false, false, 120, "#0", 5, "0"},  // 600 s: every two minutes, not 300 labels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, zoom " << c.zoom << (c.toPrinter ? " paper" : ""));
        openEvent(c.samples, c.pretrigSamples, 400);
        viewerSession().setZoom(c.zoom);
        printChoices().printzoom = c.printzoom;
        const render::TimeAxis axis = graph::timeAxis(viewerSession().view(), c.toPrinter);
        EXPECT_DOUBLE_EQ(axis.step, c.step);
        EXPECT_EQ(axis.format, c.format);

        // The procedure by its own name reads the session's view.
        double step = 0;
        QString format;
        graph::setTimeAxisFormat(step, format, c.toPrinter);
        EXPECT_EQ(step, axis.step);
        EXPECT_EQ(format, axis.format);

        MainView view = viewerSession().view();
        view.timeAxisStep = axis.step;
        view.timeAxisFormat = axis.format;
        const std::vector<render::TimeLabel> labels = graph::timeLabels(view);
        ASSERT_EQ(labels.size(), c.labels);
        EXPECT_EQ(labels.front().text, c.first);
        EXPECT_DOUBLE_EQ(labels.front().row,
                         axis::rowOfTime(labels.front().text.toDouble(), eventData.pretrig, eventData.rsDt));
    }
}

// A layout puts the cursor and the reference on the rows of their times in the new rows. The rows must be
// those of the old row scaled by the ratio of the row counts, halves to the even row: a time made from a row
// and turned back must not tip a half either way through the arithmetic's rounding.
TEST_F(MainViewTest, MarksComeBackToTheRowsOfTheirTimesAfterARescale)
{
    struct Case {
        std::int32_t before, after;
        double pretrig;
    };
    const Case cases[] = {
        {600, 300, 0.5},   {600, 300, 0.0},   {300, 600, 0.123}, {1600, 400, 0.02}, {400, 1600, 2.5},
        {333, 1000, 0.37}, {1000, 333, 0.37}, {401, 803, 1.01},  {9600, 600, 0.5},  {34560, 2160, 0.49},
    };
    const double dt = 1 / 2048.0;
    const std::int32_t samples = 40000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after << " rows, pretrig " << c.pretrig);
        const double rowSecondsBefore = double(samples) / double(c.before) * dt;
        const double rowSecondsAfter = double(samples) / double(c.after) * dt;
        int wrong = 0;
        for (std::int32_t row = 0; row < c.before; ++row) {
            const double t = axis::timeOfRow(row, c.pretrig, rowSecondsBefore);
            const auto expected = std::int32_t(std::nearbyint(row * (double(c.after) / c.before)));
            if (wholeRowOfTime(t, c.pretrig, rowSecondsAfter) != expected && ++wrong <= 3)
                ADD_FAILURE() << "row " << row << " came back as " << wholeRowOfTime(t, c.pretrig, rowSecondsAfter)
                              << ", not " << expected;
        }
    }
    // Times that are no row's: no rows yet, and what is not a number.
    EXPECT_EQ(wholeRowOfTime(1, 0, 0), 0);
    EXPECT_EQ(wholeRowOfTime(std::nan(""), 0, 0.01), 0);
    EXPECT_EQ(wholeRowOfTime(1e300, 0, 1e-300), std::numeric_limits<std::int32_t>::max());
}

TEST_F(MainViewTest, PanelsDrawTheViewsMarksAtTheirTimes)
{
    openEvent(800, 100, 400);  // 8 s at 400 rows: 0.02 s per row, the trigger at row 50
    const double rowSeconds = eventData.rsDt;
    auto timeOfRow = [&](double row) { return axis::timeOfRow(row, eventData.pretrig, rowSeconds); };
    struct Case {
        const char* what;
        bool cursorShown, refShown, channelOff;
        std::vector<double> rows;  // reference, time cursor, value cursor (its whole height)
    };
    const Case cases[] = {
        {"nothing shown", false, false, false, {}},
        {"cursor", true, false, false, {300, 0}},
        {"reference alone", false, true, false, {100}},
        {"both", true, true, false, {100, 300, 0}},
        {"both on a channel whose sensor is off", true, true, true, {100, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eventData.channelOff[1] = c.channelOff;
        viewerSession().setCursor(c.cursorShown, timeOfRow(300));
        viewerSession().setReference(c.refShown, timeOfRow(100));
        const render::ChannelPanel panel = graph::channelPanel(1, viewerSession().view());
        EXPECT_EQ(panel.rows, 400);
        EXPECT_EQ(panel.width, 200);
        ASSERT_EQ(panel.rowMin.size(), 400u);
        ASSERT_EQ(panel.lines.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(panel.lines[i].line.y1(), c.rows[i]) << "line " << i;
        if (c.rows.size() == 3) {
            // The value line stands at the larger-magnitude extreme of the cursor's row.
            const float v = Global::largerMagnitude(eventData.rowMin(1, 300), eventData.rowMax(1, 300));
            EXPECT_EQ(panel.lines[2].line.x1(), axis::cursorColumn(v, 200, panel.fullScale));
            EXPECT_EQ(panel.lines[2].line.y2(), 399);
        }

        // The same marks on a printout's rows: the whole record in 1000 rows.
        std::vector<float> lo, hi;
        const render::ChannelPanel page = graph::channelPanel(1, viewerSession().view(), QSize(500, 1000), lo, hi);
        ASSERT_EQ(page.lines.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(page.lines[i].line.y1(), c.rows[i] * 2.5) << "line " << i;
    }
    eventData.channelOff[1] = false;
}

}  // namespace
