// The channel panel on its own: the value-to-column rule, a rendered strip checked pixel by pixel, the time-axis
// step for a span and the time labels of a record; the panel of a fixture event drawn on a picture and on a
// vector device.
#include "platform/colour.h"
#include "viewer/render/axis.h"
#include "viewer/render/channelpanel.h"
#include "viewer/render/timeaxis.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "common/testhome.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/decimation.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/readdatafile.h"

namespace {

using axis::amplitudeColumn;

TEST(ChannelPanel, ValuesMapToColumnsWithZeroInTheMiddle)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double v;
        int width;
        double fs;
        int column;
    } cases[] = {
        {0, 200, 10, 100},      {10, 200, 10, 200},       {-10, 200, 10, 0},
        {5, 200, 10, 150},      {0, 201, 10, 100},         // CLng(100.5) goes to the even neighbour
        {10, 201, 10, 200},                                // 200.5 likewise
        {1e30, 200, 10, 32767}, {-1e30, 200, 10, -32768},  // far outside: held, never an overflow
        {nan, 200, 10, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " w " << c.width);
        EXPECT_EQ(amplitudeColumn(c.v, c.width, c.fs), c.column);
    }
}

TEST(ChannelPanel, RenderedStripHasBackgroundGridBordersAndTrace)
{
    const int w = 81, rows = 40;
    std::vector<float> lo(rows, 0.0f), hi(rows, 0.0f);
    lo[30] = -10;  // a row whose samples spread over the whole scale shows as a bar
    hi[30] = 10;
    lo[35] = hi[35] = std::numeric_limits<float>::quiet_NaN();
    render::ChannelPanel data;
    render::StripLook& look = data.look;
    look.background = colour::fromBgr(8454143);  // 0x80FFFF: light yellow
    look.grid = colour::fromBgr(0x7F7F7F);
    look.sample = colour::fromBgr(0x0000FF);  // red
    data.fullScale = 10;
    data.rows = rows;
    data.rowMin = lo;
    data.rowMax = hi;
    data.gridRows = {10};

    EXPECT_EQ(look.background, QColor(255, 255, 128));
    EXPECT_EQ(look.sample, QColor(255, 0, 0));
    const QImage image = render::stripImage(data, w);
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
    const QImage dots = render::stripImage(data, w);
    EXPECT_EQ(QColor(dots.pixel(40, 20)), look.sample);
    EXPECT_EQ(QColor(dots.pixel(25, 30)), look.background);  // points at the ends of the row only
    EXPECT_EQ(QColor(dots.pixel(0, 30)), look.sample);       // -10 at CLng(-0.5) = 0, over the border line
    EXPECT_EQ(QColor(dots.pixel(w - 1, 30)), look.sample);
}

TEST(TimeAxis, StepAndFormatFollowTheVisibleSpan)
{
    // From 0.01 s to an hour. Up to 16 s the long-standing table; above it 5, 10, 20, 30, 60 s and then whole
    // minutes, each taking the spans up to 8 of its steps.
    const struct {
        double span;
        double step;
        const char* format;
    } cases[] = {
        {0, 0.005, "#0.000"},
        {0.01, 0.005, "#0.000"},
        {0.0625, 0.005, "#0.000"},
        {0.1, 0.01, "#0.00"},
        {0.2, 0.025, "#0.000"},
        {0.3, 0.025, "#0.000"},
        {0.4, 0.05, "#0.00"},
        {0.6, 0.05, "#0.00"},
        {0.7, 0.1, "#0.0"},
        {1, 0.1, "#0.0"},
        {1.1, 0.1, "#0.0"},
        {1.5, 0.2, "#0.0"},
        {2.1, 0.25, "#0.00"},
        {3, 0.4, "#0.0"},
        {4.5, 0.5, "#0.0"},
        {6, 1, "#0"},
        {9, 1, "#0"},
        {12, 2, "#0"},
        {16, 2, "#0"},
        {16.0001, 5, "#0"},
        {16.5, 5, "#0"},
        {30, 5, "#0"},
        {40, 5, "#0"},
        {40.0001, 10, "#0"},
        {65, 10, "#0"},
        {80, 10, "#0"},
        {81, 20, "#0"},
        {100, 20, "#0"},
        {150, 20, "#0"},
        {160, 20, "#0"},
        {161, 30, "#0"},
        {240, 30, "#0"},
        {241, 60, "#0"},
        {300, 60, "#0"},
        {480, 60, "#0"},
        {481, 120, "#0"},
        {600, 120, "#0"},
        {960, 120, "#0"},
        {961, 300, "#0"},
        {1800, 300, "#0"},
        {2400, 300, "#0"},
        {2401, 600, "#0"},
        {3600, 600, "#0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        const render::TimeAxis axis = render::timeAxisFor(c.span);
        EXPECT_EQ(axis.step, c.step);
        EXPECT_EQ(axis.format, c.format);
    }
}

TEST(TimeAxis, AboveSixteenSecondsAStripHeightHoldsAtMostEightSteps)
{
    // 16 s at 2 s is the table's densest top: 8 steps to the span. Every longer span keeps that spacing or
    // more, the step never shrinks as the span grows, and it is 5, 10, 20, 30 s or whole minutes.
    double last = render::timeAxisFor(16).step;
    EXPECT_EQ(16 / last, 8);
    for (double span = 16.001; span <= 100000; span *= 1.001) {
        SCOPED_TRACE(span);
        const render::TimeAxis axis = render::timeAxisFor(span);
        EXPECT_LE(span / axis.step, 8);
        EXPECT_GE(span / axis.step, 3);
        EXPECT_GE(axis.step, last);
        EXPECT_TRUE(axis.step == 5 || axis.step == 10 || axis.step == 20 || axis.step == 30 ||
                    std::fmod(axis.step, 60) == 0);
        EXPECT_EQ(axis.format, "#0");
        last = axis.step;
    }
    // Beyond 8 hours, whole hours.
    EXPECT_EQ(render::timeAxisFor(8 * 3600).step, 3600);
    EXPECT_EQ(render::timeAxisFor(8 * 3600 + 1).step, 7200);
    EXPECT_EQ(render::timeAxisFor(30 * 3600).step, 4 * 3600);
}

// The texts of the labels, in order.
QStringList labelTexts(const std::vector<render::TimeLabel>& labels)
{
    QStringList out;
    for (const auto& l : labels)
        out << l.text;
    return out;
}

TEST(TimeAxis, ALongRecordGetsFewLabelsAtItsStep)
{
    // 150 s, one row per 0.25 s: every 20 s, 80 rows apart, where a 2 s step gave 75 labels; the last at 140 s.
    const render::TimeAxis axis = render::timeAxisFor(150);
    auto labels = render::timeLabels(150, 0, 0.25, axis.step, axis.format);
    EXPECT_EQ(labelTexts(labels), QStringList({"0", "20", "40", "60", "80", "100", "120", "140"}));
    EXPECT_DOUBLE_EQ(labels[1].row - labels[0].row, 80);
    // 600 s with 1.5 s before the trigger: every two minutes from 0.
    const render::TimeAxis tenMinutes = render::timeAxisFor(600);
    labels = render::timeLabels(600, 1.5, 1, tenMinutes.step, tenMinutes.format);
    EXPECT_EQ(labelTexts(labels), QStringList({"0", "120", "240", "360", "480"}));
    EXPECT_DOUBLE_EQ(labels[0].row, 1.5);
}

TEST(TimeAxis, EveryStepInsideTheRecordIsLabelledOnScreenAndOnPaper)
{
    // The step of the record's length, and the last label: on the last step inside the record, also where the
    // steps do not divide the length (150 s at 20 s, 250 s at 60 s), never on the record's end itself (16 s at
    // 2 s). The screen leaves out a step within a tenth of a step of the end (14 s of 14.1 s), where the page
    // still has its line.
    const struct {
        double seconds, pretrig;
        double step;
        const char* last;
        int count;
        const char* lastOnPaper;
    } cases[] = {
        {150, 0, 20, "140", 8, "140"},
        {250, 0, 60, "240", 5, "240"},
        {65, 0, 10, "60", 7, "60"},
        {15, 0, 2, "14", 8, "14"},
        {16, 0, 2, "14", 8, "14"},
        {600, 0, 120, "480", 5, "480"},
        {14.1, 0, 2, "12", 7, "14"},
        {150, 2, 20, "140", 8, "140"},
        {250, 25, 60, "180", 4, "180"},
        {15, 0.5, 2, "14", 8, "14"},
        {1, 0, 0.1, "0.9", 10, "0.9"},
        {2, 0.5, 0.2, "1.4", 10, "1.4"},
        {0.3, 0, 0.025, "0.275", 12, "0.275"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 s, %2 s before the trigger").arg(c.seconds).arg(c.pretrig).toStdString());
        const render::TimeAxis axis = render::timeAxisFor(c.seconds);
        ASSERT_EQ(axis.step, c.step);
        // On screen: one row per 10 ms.
        const std::vector<render::TimeLabel> labels =
            render::timeLabels(c.seconds, c.pretrig, 0.01, axis.step, axis.format);
        EXPECT_EQ(int(labels.size()), c.count);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back().text, c.last);
        // On paper, the whole record over 10000 twips: a line at each label's time.
        const std::vector<render::PrintTimeLine> lines =
            render::printTimeLines({c.seconds, c.pretrig, axis.step, axis.format, 0, 1, 1000, 11000});
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, c.lastOnPaper);
        EXPECT_LT(lines.back().y, 11000);
        for (const render::TimeLabel& label : labels) {
            const bool printed = std::any_of(lines.begin(), lines.end(), [&](const render::PrintTimeLine& line) {
                return line.text == label.text &&
                       std::fabs(line.y - (1000 + label.row * 0.01 / c.seconds * 10000)) < 1e-6;
            });
            EXPECT_TRUE(printed) << label.text.toStdString();
        }
    }
}

TEST(TimeAxis, LabelsAtTheColumnsEdgesAreDrawnWhole)
{
    // A column of 120 rows inside a larger picture, with labels at its first row, its middle and a row short of
    // its end: each shows the same ink as the one in the middle, all of it inside the column.
    QImage image(60, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect column(0, 40, 60, 120);
    int h = 0;
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        h = p.fontMetrics().height();
        render::drawTimeLabels(p, column, {{0, "0"}, {60, "0"}, {118, "0"}}, 0, column.height());
    }
    // The rows of the picture from `from` up to `to` with ink in them.
    const auto inkRows = [&](int from, int to) {
        int n = 0;
        for (int y = std::max(0, from); y < std::min(image.height(), to); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++n;
                    break;
                }
        return n;
    };
    const int middle = inkRows(column.top() + 60 - h, column.top() + 60 + h);
    ASSERT_GT(middle, 0);
    EXPECT_EQ(inkRows(0, column.top()), 0) << "ink above the column";
    EXPECT_EQ(inkRows(column.bottom() + 1, image.height()), 0) << "ink below the column";
    EXPECT_EQ(inkRows(column.top(), column.top() + h), middle) << "the label on the first row";
    EXPECT_EQ(inkRows(column.bottom() + 1 - h, column.bottom() + 1), middle) << "the label at the end";
}

TEST(TimeAxis, LabelsRunFromTheFirstStepAfterThePretriggerToBeforeTheEnd)
{
    // 1 s, no pretrigger: 0.0 .. 0.9, no label at 1.0; one row per 1/400 s.
    auto labels = render::timeLabels(1, 0, 1.0 / 400, 0.1, "#0.0");
    EXPECT_EQ(labelTexts(labels), QStringList({"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}));
    EXPECT_DOUBLE_EQ(labels[0].row, 0);
    EXPECT_NEAR(labels[9].row, 360, 1e-6);

    // Half a second of pretrigger with a step of 0.2 s: the first label is -0.4, never one at -0.5, and the
    // running sum passing zero still reads 0.0.
    labels = render::timeLabels(2, 0.5, 0.01, 0.2, "#0.0");
    EXPECT_EQ(labelTexts(labels),
              QStringList({"-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4"}));
    EXPECT_NEAR(labels[0].row, 10, 1e-9);

    // Zoom 16 on a 16 s record: a step of 0.1 s and 160 labels down the stretched strips.
    labels = render::timeLabels(16, 0, 16.0 / 6400, render::timeAxisFor(16.0 / 16).step, "#0.0");
    ASSERT_EQ(labels.size(), 160u);
    EXPECT_EQ(labels.back().text, "15.9");
}

// The fixture event (tests/viewer/render/fixtures/panel.tellurix: 3 s at 1 kHz, a quarter second before the
// trigger, swelling sines with a spike in each channel) and pictures of its strips as the main window drew them
// before the channel panel drew them: channel 0 at two sizes in line mode, channel 2 in dot mode, each with the
// reference line, the time cursor and the value cursor over it.
struct StripCase {
    int ch, width, rows;
    bool lines;
    int cursorRow, refRow;
    const char* name;
};
const StripCase stripCases[] = {
    {0, 161, 300, true, 123, 40, "strip-ch0-161x300"},
    {0, 97, 4500, true, 3100, 2000, "strip-ch0-97x4500"},  // more rows than samples: rows repeat samples
    {2, 161, 300, false, 200, 0, "strip-ch2-161x300-dots"},
};

QString fixture(const QString& name)
{
    return QStringLiteral(TELLURIX_SOURCE_DIR "/tests/viewer/render/fixtures/") + name;
}

class PanelOfAnEvent : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        Global::globalInit();
        ASSERT_TRUE(graph::readDatafile(fixture(QStringLiteral("panel.tellurix"))).loaded());
        for (int ch = 0; ch < 4; ++ch)
            graph::computeAutoScales(ch, scales_);
    }
    void TearDown() override
    {
        eventData = EventData{};
        TestHome::TearDown();
    }

    // The panel of one case, with the settings' default colours, its own rows and the three lines.
    render::ChannelPanel panel(const StripCase& c)
    {
        const sampleData::Rows rows = sampleData::channelRows(c.ch, 0, eventData.nSamplesPerChannel, c.rows);
        lo_ = rows.min;
        hi_ = rows.max;
        render::ChannelPanel p;
        p.look.background = colour::fromBgr(8454143);
        p.look.grid = colour::fromBgr(8355711);
        p.look.sample = colour::fromBgr(0);
        p.look.lineMode = c.lines;
        p.fullScale = Global::preferredValues[std::size_t(scales_.scaleIndex[std::size_t(c.ch)])];
        p.fullScaleText = QString::number(p.fullScale);
        p.rows = c.rows;
        p.width = c.width;
        p.rowMin = lo_;
        p.rowMax = hi_;
        const render::TimeAxis axis = render::timeAxisFor(eventData.nSecPerChannel);
        const double rsDt = double(eventData.nSamplesPerChannel) / c.rows * eventData.dt;
        p.timeLabels = render::timeLabels(eventData.nSecPerChannel, eventData.pretrig, rsDt, axis.step, axis.format);
        p.gridRows = render::gridRows(p.timeLabels);
        const QColor cursor = colour::fromBgr(4259584), reference = colour::fromBgr(255);
        const float x =
            axis::cursorColumn(Global::largerMagnitude(lo_[std::size_t(c.cursorRow)], hi_[std::size_t(c.cursorRow)]),
                               c.width, p.fullScale);
        p.lines = {{QLineF(0, c.refRow, c.width - 1, c.refRow), reference},
                   {QLineF(0, c.cursorRow, c.width - 1, c.cursorRow), cursor},
                   {QLineF(x, 0, x, c.rows - 1), cursor}};
        return p;
    }

    graph::ChannelSettingsValues scales_;
    std::vector<float> lo_, hi_;
};

QImage rasterPanel(const render::ChannelPanel& p, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render::drawChannelPanel(painter, image.rect(), p);
    return image;
}

// Where a picture shows the panel's parts: the columns of the vertical grid lines and of the value cursor, the
// rows of the time grid, the cursor and the reference line, and the trace's first and last column on each row.
struct Parts {
    std::vector<int> gridColumns, gridRows, cursorColumns, cursorRows, referenceRows;
    std::vector<std::pair<int, int>> trace;  // per row; (-1, -1) without trace
};

Parts partsOf(const QImage& image, const render::ChannelPanel& p)
{
    const QRgb grid = p.look.grid.rgb(), sample = p.look.sample.rgb();
    const QRgb cursor = p.lines[1].colour.rgb(), reference = p.lines[0].colour.rgb();
    Parts parts;
    auto count = [&](QRgb colour, int x0, int y0, int dx, int dy, int n) {
        int k = 0;
        for (int i = 0; i < n; ++i)
            k += image.pixel(x0 + i * dx, y0 + i * dy) == colour;
        return k;
    };
    const int w = image.width(), h = image.height();
    for (int x = 0; x < w; ++x) {
        if (count(grid, x, 0, 0, 1, h) > h / 5)
            parts.gridColumns.push_back(x);
        if (count(cursor, x, 0, 0, 1, h) > h / 2)
            parts.cursorColumns.push_back(x);
    }
    for (int y = 0; y < h; ++y) {
        if (count(grid, 0, y, 1, 0, w) > w / 5)
            parts.gridRows.push_back(y);
        if (count(cursor, 0, y, 1, 0, w) > w / 2)
            parts.cursorRows.push_back(y);
        if (count(reference, 0, y, 1, 0, w) > w / 2)
            parts.referenceRows.push_back(y);
        int first = -1, last = -1;
        for (int x = 1; x < w - 1; ++x)
            if (image.pixel(x, y) == sample) {
                first = first < 0 ? x : first;
                last = x;
            }
        parts.trace.push_back({first, last});
    }
    return parts;
}

// Every line the picture on the screen shows has one within a pixel in the other picture, and every line of
// the other picture lies within a pixel of one the screen shows or of where the panel puts one (a line the
// trace hides on one picture may show beside it on the other).
void expectWithinAPixel(const std::vector<int>& screen, const std::vector<int>& other, std::vector<int> placed,
                        const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_FALSE(screen.empty());
    auto far = [](const std::vector<int>& from, const std::vector<int>& to) {
        for (int v : from)
            if (std::none_of(to.begin(), to.end(), [v](int t) { return std::abs(t - v) <= 1; }))
                return v;
        return -1;
    };
    EXPECT_EQ(far(screen, other), -1);
    placed.insert(placed.end(), screen.begin(), screen.end());
    EXPECT_EQ(far(other, placed), -1);
}

void expectSameColumns(const QImage& raster, const QImage& vector, const render::ChannelPanel& p)
{
    ASSERT_EQ(raster.size(), vector.size());
    const Parts a = partsOf(raster, p), b = partsOf(vector, p);
    const int w = raster.width();
    std::vector<int> gridColumns{0, w - 1};
    for (int k = 1; k <= p.look.ampDivisions; ++k)
        gridColumns.push_back(int(std::nearbyint(k * double(w - 1) / (p.look.ampDivisions + 1))));
    const int cursorColumn = int(p.lines[2].line.x1());
    expectWithinAPixel(a.gridColumns, b.gridColumns, gridColumns, "amplitude grid");
    expectWithinAPixel(a.gridRows, b.gridRows, p.gridRows, "time grid");
    expectWithinAPixel(a.cursorColumns, b.cursorColumns, {cursorColumn}, "value cursor");
    expectWithinAPixel(a.cursorRows, b.cursorRows, {int(p.lines[1].line.y1())}, "time cursor");
    expectWithinAPixel(a.referenceRows, b.referenceRows, {int(p.lines[0].line.y1())}, "reference");
    // The trace row by row, except where a line across the strip covers it in one picture and not the other.
    int compared = 0;
    for (std::size_t y = 0; y < a.trace.size(); ++y) {
        const auto covered = [&](const std::vector<int>& rows) {
            return std::any_of(rows.begin(), rows.end(), [y](int r) { return std::abs(r - int(y)) <= 1; });
        };
        if (covered(a.cursorRows) || covered(a.referenceRows) || covered(a.gridRows))
            continue;
        SCOPED_TRACE(testing::Message() << "row " << y);
        EXPECT_NEAR(a.trace[y].first, b.trace[y].first, 1);
        EXPECT_NEAR(a.trace[y].second, b.trace[y].second, 1);
        ++compared;
    }
    EXPECT_GT(compared, int(a.trace.size()) / 2);
}

TEST_F(PanelOfAnEvent, OnAPictureItIsTheStripPixelForPixel)
{
    const QString folder = screenshotFolder();
    for (const StripCase& c : stripCases) {
        SCOPED_TRACE(c.name);
        const render::ChannelPanel p = panel(c);
        const QImage drawn = rasterPanel(p, QSize(c.width, c.rows));
        const QImage strip =
            QImage(fixture(QString::fromLatin1(c.name) + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(strip.isNull());
        EXPECT_TRUE(drawn == strip);
        if (!folder.isEmpty()) {
            ASSERT_TRUE(
                drawn.save(folder + QStringLiteral("/render-") + QString::fromLatin1(c.name) + QStringLiteral(".png")));
        }
    }
}

TEST_F(PanelOfAnEvent, OnAVectorDeviceTraceGridAndCursorKeepTheirColumns)
{
    for (const StripCase& c : {stripCases[0], stripCases[2]}) {
        SCOPED_TRACE(c.name);
        const render::ChannelPanel p = panel(c);
        const QSize size(c.width, c.rows);
        QPicture picture;
        {
            QPainter painter(&picture);
            render::drawChannelPanel(painter, QRect(QPoint(0, 0), size), p);
        }
        QImage replayed(size, QImage::Format_RGB32);
        replayed.fill(Qt::white);
        {
            QPainter painter(&replayed);
            painter.drawPicture(0, 0, picture);
        }
        expectSameColumns(rasterPanel(p, size), replayed, p);
    }
}

TEST_F(PanelOfAnEvent, InAPdfTraceGridAndCursorKeepTheirColumns)
{
    const StripCase& c = stripCases[0];
    const render::ChannelPanel p = panel(c);
    const QString pdf = path(QStringLiteral("render-panel.pdf"));
    {
        // One point per pixel and row, so that the page read back at 72 dpi has the strip's pixels.
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(c.width, c.rows), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        render::drawChannelPanel(painter, QRect(0, 0, c.width, c.rows), p);
    }
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-aa"), QStringLiteral("no"),
                    QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, path(QStringLiteral("page"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(120000));
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QImage page = QImage(path(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), QSize(c.width, c.rows));
    expectSameColumns(rasterPanel(p, page.size()), page, p);
    if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
        QFile::remove(folder + QStringLiteral("/render-panel.pdf"));
        ASSERT_TRUE(QFile::copy(pdf, folder + QStringLiteral("/render-panel.pdf")));
        ASSERT_TRUE(page.save(folder + QStringLiteral("/render-panel-pdf-page.png")));
    }
}

TEST_F(PanelOfAnEvent, TheWholePanelWithTimeLabelsAndScale)
{
    // A look by eye at the panel as a printout or a picture would take it: labels left, scale above.
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set TELLURIX_SCREENSHOTS to a folder to write the pictures";
    const render::ChannelPanel p = panel(stripCases[0]);
    const render::PanelLayout layout{40, 18};
    const QSize size(layout.timeColumnWidth + 161, layout.scaleBandHeight + 600);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        render::drawChannelPanel(painter, image.rect(), p, layout);
    }
    ASSERT_TRUE(image.save(folder + QStringLiteral("/render-panel-labels.png")));
    QPdfWriter writer(folder + QStringLiteral("/render-panel-labels.pdf"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    const int dpi = writer.resolution();
    render::drawChannelPanel(painter, QRect(dpi, dpi, 3 * dpi, 8 * dpi), p, {dpi / 2, dpi / 4});
}

}  // namespace
