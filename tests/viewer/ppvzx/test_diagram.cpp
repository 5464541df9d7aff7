// The diagram's layout in twips, on the window's items and on the print device: titles, plot area and frame,
// ticks and numbers of both axes, the peaks that get markers and where, hover texts, limit lines, and what is
// cut to the plot area on paper.
#include "diagramfixture.h"

#include "../printing/printtools.h"

#include "viewer/ppvzx/axismapping.h"
#include "viewer/ppvzx/diagramview.h"
#include "viewer/settings/dialogs/channelbox.h"

#include <QComboBox>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace ppvzxtest;
using extraGraph_::DiagramLabel;
using extraGraph_::DiagramMarker;

// The diagram area on the page, twips: its plot area is then 8040 x 5445 at (1720, 2240), and the axes run
// 8025 and 5430 twips (one screen pixel less).
const QRectF pageArea(1000, 2000, 9000, 6000);

class DiagramLayoutTest : public DiagramTest {
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        measure.useFixedMetrics(50, 200);
    }
    // A window with one log/log standard over the given labels, its channel boxes on, and no peaks.
    extraGraph& window(const QByteArray& labels, const QByteArray& standard = "unit=mm/s\r\n")
    {
        writeStandards("[general]\r\n" + labels + "[S]\r\n" + standard);
        extraGraph& w = load();
        for (int ch = 0; ch < 4; ++ch) {
            w.channelOn[ch]->setValue(1);
            extraGraph_::state().peaks[std::size_t(ch)] = {};
        }
        w.diagram.ppvzxOuter = pageArea;
        return w;
    }
    // One pass on paper into a logged device whose every character is 100 twips wide and 200 high.
    QStringList drawOnPaper(std::array<int, 4> printed = {1, 1, 1, 1})
    {
        LoggedDevice device;
        device->useFixedMetrics(100, 200);
        extraGraph_::DiagramPaper paper;
        paper.penUnit = 20;
        paper.channelOn = printed;
        paper.measure = &measure;
        extraGraph_::drawPPVZX(true, device.get(), paper);
        return device.calls();
    }
    // One pass of a diagram titled PPV over ZX on the page area into a logged device whose every character is 100
    // twips wide and 240 high, passing no message: the calls of its points and limit lines.
    QStringList drawOnPage(extraGraph_::PpvzxDiagram& d, const extraGraph_::DiagramSource& source,
                           const extraGraph_::DiagramPaper& paper)
    {
        d.ppvzxOuter = pageArea;
        d.yUnitLabel.tag = "PPV";
        d.xUnitLabel.tag = "ZX";
        LoggedDevice device;
        device->useFixedMetrics(100, 240);
        extraGraph_::PassMessages messages;
        extraGraph_::drawDiagram(d, source, device.get(), paper, messages);
        EXPECT_TRUE(messages.texts().isEmpty());
        return pointCalls(device.calls());
    }
    // The calls of the points and limit lines: between the clip to the plot area and its end.
    static QStringList pointCalls(const QStringList& calls)
    {
        const qsizetype from = calls.indexOf(QRegularExpression("ClipRect .*"));
        const qsizetype to = calls.indexOf("NoClip");
        EXPECT_GE(from, 0);
        EXPECT_GT(to, from);
        return calls.mid(from + 1, to - from - 1);
    }

    PrintDevice measure;  // the print options' device: x numbers and the x unit are measured here
};

TEST_F(DiagramLayoutTest, TitlesFrameAndAxesOnPaper)
{
    window("xLabels=1,10,100\r\nyLabels=1,10,100\r\n");
    const QStringList calls = drawOnPaper();
    const QStringList expected = {
        // The x title centred under the area on the width of both texts ("Hz" measured on the options' device),
        // the y title standing on the area's top edge, 8 pixels in.
        R"(TextBox "Frequency" 5000 8000 1000 0)",
        R"(TextBox "Hz" 6060 8000 200 0)",
        R"(TextBox "Peak particle velocity" 1120 1800 2420 0)",
        R"(TextBox "mm/s" 3700 1800 400 0)",
        // The frame of the plot area, hollow.
        "BrushStyle 1",
        "DrawRectangle 1720 2240 9759 7684",
        // x ticks 8 pixels below the plot area, each number in a box twice its measured width from half a
        // width left of the tick; 10 Hz maps to 4012.5, not rounded.
        "DrawLine 1720 7685 1720 7805",
        R"(TextBox "1" 1695 7805 100 1)",
        "DrawLine 5732.5 7685 5732.5 7805",
        R"(TextBox "10" 5682.5 7805 200 1)",
        "DrawLine 9745 7685 9745 7805",
        R"(TextBox "100" 9670 7805 300 1)",
        // y ticks 8 pixels left of it, each number in a box 1.1 times its width ending at the tick's start.
        "DrawLine 1600 7670 1720 7670",
        R"(TextBox "1" 1490 7570 110 1)",
        "DrawLine 1600 4955 1720 4955",
        R"(TextBox "10" 1380 4855 220 1)",
        "DrawLine 1600 2240 1720 2240",
        R"(TextBox "100" 1270 2140 330 1)",
        // Points and limit lines: none here, cut to the plot area.
        "ClipRect 1720 2240 9760 7685",
        "NoClip",
    };
    EXPECT_EQ(calls.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(DiagramLayoutTest, TitlesFrameAndAxesOnTheWindowsItems)
{
    extraGraph& w = window("xLabels=1,10,100\r\nyLabels=1,10,100\r\n");
    drawOnPaper();
    const extraGraph_::PpvzxDiagram& d = w.diagram;
    const auto size = w.diagramSource().labelSize;

    EXPECT_EQ(d.ppvzxInner, QRectF(720, 240, 8040, 5445));
    EXPECT_EQ(d.ppvzxInnerBorder, QRectF(0, 0, 8040, 5445));
    EXPECT_EQ(extraGraph_::state().innerWidth, 8040);

    // Titles in the coordinates the area has: x centred under it, y at the top left, 8 pixels between title
    // and unit.
    const double titleWidth = size("Frequency").width() + size("Hz").width();
    EXPECT_EQ(d.xUnitLabel.box.topLeft(), QPointF(1000 + 4500 - titleWidth / 2, 8000));
    EXPECT_EQ(d.xUnit.box.left(), d.xUnitLabel.box.right() + 120);
    EXPECT_EQ(d.xUnit.box.top(), 8000);
    EXPECT_EQ(d.yUnitLabel.box.topLeft(), QPointF(120, 240));
    EXPECT_EQ(d.yUnit.box.topLeft(), QPointF(d.yUnitLabel.box.right() + 120, 240));
    EXPECT_EQ(d.yUnit.text, "mm/s");

    // The x values' ticks and numbers are yLine and yLabel: 8 pixels long below the plot area, each number
    // centred under its tick.
    const double xs[] = {720, 4732.5, 8745};
    ASSERT_EQ(d.yLine.size(), 3u);
    ASSERT_EQ(d.yLabel.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.yLine[i].line, QLineF(xs[i], 5685, xs[i], 5805));
        EXPECT_TRUE(d.yLine[i].visible);
        EXPECT_EQ(d.yLabel[i].text, QStringList({"1", "10", "100"})[i]);
        EXPECT_DOUBLE_EQ(d.yLabel[i].box.center().x(), xs[i]);
        EXPECT_EQ(d.yLabel[i].box.top(), 5805);
        EXPECT_EQ(d.yLabel[i].box.size(), size(d.yLabel[i].text));
        EXPECT_TRUE(d.yLabel[i].visible);
    }
    // The y values' ticks and numbers are xLine and xLabel: each number ends at its tick, centred on it.
    const double ys[] = {5670, 2955, 240};
    ASSERT_EQ(d.xLine.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(d.xLine[j].line, QLineF(600, ys[j], 720, ys[j]));
        EXPECT_EQ(d.xLabel[j].box.right(), 600);
        EXPECT_DOUBLE_EQ(d.xLabel[j].box.center().y(), ys[j]);
    }
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(DiagramLayoutTest, YNumbersOfMillimetreAndInchStandards)
{
    const struct {
        const char* unit;
        QStringList texts;  // of 0.5, 1, 2.5, 10, 250
    } cases[] = {
        {"mm/s", {"0.5", "1", "2.5", "10", "250"}},
        {"ips", {"0.02", "0.04", "0.1", "0.4", "10"}},   // mm/s values divided by 25.0, "#0.###"
        {"MM/S", {"0.02", "0.04", "0.1", "0.4", "10"}},  // only "mm/s" exactly is millimetres
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        extraGraph& w = window("xLabels=3,300\r\nyLabels=0.5,1,2.5,10,250\r\n", QByteArray("unit=") + c.unit + "\r\n");
        const QStringList calls = drawOnPaper();
        QStringList texts;
        for (const DiagramLabel& label : w.diagram.xLabel)
            texts << label.text;
        EXPECT_EQ(texts, c.texts);
        for (const QString& text : c.texts)  // the same texts on paper, as axis numbers
            EXPECT_EQ(
                calls.filter(QRegularExpression("^TextBox \"" + QRegularExpression::escape(text) + "\" .* 1$")).size(),
                1);
        EXPECT_EQ(w.diagram.yUnit.text, c.unit);
    }
}

TEST_F(DiagramLayoutTest, NumbersAndHoverTextsTakeTheSystemsDecimalSeparator)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    extraGraph& w = window("xLabels=1,12.5,100\r\nyLabels=1,2.5,100\r\n", "unit=ips\r\n");
    extraGraph_::state().peaks[0] = {{12.34 * 25.4}, {45.67}};
    drawOnPaper();
    QLocale::setDefault(saved);
    EXPECT_EQ(w.diagram.yLabel[1].text, "12,5");
    EXPECT_EQ(w.diagram.xLabel[1].text, "0,1");
    EXPECT_EQ(w.diagram.xLabel[0].text, "0,04");
    ASSERT_EQ(shown(w.diagram.number[0]).size(), 1u);
    EXPECT_EQ(shown(w.diagram.number[0])[0].hover, "PPV: 12,3 ZX: 45,7");
}

TEST_F(DiagramLayoutTest, FewerLabelsLeaveTheSurplusElementsAsTheyWere)
{
    extraGraph& w = window("xLabels=1,10,100\r\nyLabels=1,10,100\r\n");
    drawOnPaper();
    const extraGraph_::DiagramLine lastTick = w.diagram.yLine[2];
    extraGraph_::state().xLabelValues = {1, 50};
    extraGraph_::state().yLabelValues = {1, 100};
    drawOnPaper();
    ASSERT_EQ(w.diagram.yLine.size(), 3u);
    EXPECT_EQ(w.diagram.yLabel[1].text, "50");
    EXPECT_EQ(w.diagram.yLine[2].line, lastTick.line);
    EXPECT_TRUE(w.diagram.yLine[2].visible);
    EXPECT_EQ(w.diagram.yLabel[2].text, "100");
    EXPECT_EQ(w.diagram.xLabel.size(), 3u);
}

TEST_F(DiagramLayoutTest, WhichPeaksGetMarkersAndWhere)
{
    extraGraph& w = window("xLabels=1,10,100\r\nyLabels=2.5,10,100\r\n");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto& peaks = extraGraph_::state().peaks;
    // Channel 1: at the first y label it is not drawn, just above it is; the unfilled slot (0, 0), a value
    // that is not a number and a frequency at the first label are skipped.
    peaks[0] = {{2.5, 2.6, 0, nan, 20, 10}, {5, 5, 0, 5, 1, 10}};
    // Channel 2 at the x axis's end and beyond it, drawn as every channel is: the one beyond at the edge.
    peaks[1] = {{20, 20, 20}, {150, 100, 50}};
    // Channel 3's box is grayed (a velocity channel switched off in the options): drawn. Channel 4's is off.
    peaks[2] = {{30}, {20}};
    peaks[3] = {{30}, {20}};
    w.channelOn[2]->setValue(2);
    w.channelOn[3]->setValue(0);
    // The print options leave channel 2 off paper.
    const QStringList calls = pointCalls(drawOnPaper({1, 0, 1, 1}));

    const auto at = [](double f, double a) {
        return QPointF(std::nearbyint(*extraGraph_::xToPixel(f)), std::nearbyint(*extraGraph_::yToPixel(a)));
    };
    const struct {
        int ch;
        double a, f;
    } drawn[] = {{0, 2.6, 5}, {0, 10, 10}, {1, 20, 150}, {1, 20, 100}, {1, 20, 50}, {2, 30, 20}};
    std::array<std::vector<QPointF>, 4> expected;
    for (const auto& p : drawn)
        expected[std::size_t(p.ch)].push_back(at(p.f, p.a));
    QStringList expectedCalls;
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        const std::vector<DiagramMarker> markers = shown(w.diagram.number[std::size_t(ch)]);
        ASSERT_EQ(markers.size(), expected[std::size_t(ch)].size());
        for (std::size_t k = 0; k < markers.size(); ++k) {
            EXPECT_EQ(markers[k].text, QString::number(ch + 1));
            const QPointF point = expected[std::size_t(ch)][k];
            const bool beyond = point.x() > 8025;
            EXPECT_EQ(markers[k].outward.isEmpty(), !beyond);
            if (!beyond) {
                EXPECT_EQ(markers[k].box.center(), point);  // centred on the rounded point
            }
            if (ch != 1)
                expectedCalls << QStringLiteral(R"(TextBox "%1" %2 %3 100 0)")
                                     .arg(ch + 1)
                                     .arg(1720 + point.x() - 50)
                                     .arg(2240 + point.y() - 100);
        }
    }
    // 10 Hz maps to 4012.5, which rounds to the even 4012.
    EXPECT_EQ(expected[0][1].x(), 4012);
    EXPECT_EQ(calls.join('\n').toStdString(), expectedCalls.join('\n').toStdString());
}

// Where and how a peak is drawn against the axes' ends: inside them on its point; beyond the top of the velocity
// axis or the end of the frequency axis inside the plot area, at the edge it leaves through, as a triangle in
// the channel's colour pointing out of the frame with the number beside it, on the window's items and on paper
// alike; its hover text keeps its own values.
TEST_F(DiagramLayoutTest, PeaksBeyondTheAxesStandAtTheEdgeTheyLeaveThrough)
{
    window("xLabels=1,10,100\r\nyLabels=1,10,100\r\n");
    // The axes end at x 8025 and y 0 of the plot area (the first velocity label at 5430). A number is 100 x 240
    // twips on the window and on paper: its triangle 240 long and 160 wide.
    const double s = std::sqrt(0.5);
    const struct {
        const char* where;
        double a, f;
        QPointF number;      // the number's centre on the plot area
        QPolygonF triangle;  // tip first; none inside the axes
        const char* hover;
    } cases[] = {
        {"inside", 10, 10, {4012, 2715}, {}, "PPV: 10 ZX: 10"},  // 10 Hz maps to 4012.5, rounded to the even 4012
        {"on the top and the right end", 100, 100, {8025, 0}, {}, "PPV: 100 ZX: 100"},
        {"above", 300, 10, {3882, 120}, QPolygonF({{4012, 0}, {4092, 240}, {3932, 240}}), "PPV: 300 ZX: 10"},
        {"right of", 10, 150, {7975, 2515}, QPolygonF({{8025, 2715}, {7785, 2795}, {7785, 2635}}), "PPV: 10 ZX: 150"},
        {"above and right of",
         300,
         150,
         {7735, 120},
         QPolygonF({{8025, 0}, {8025 - 160 * s, 320 * s}, {8025 - 320 * s, 160 * s}}),
         "PPV: 300 ZX: 150"},
        // Near the other axis's start a mark moves along its edge to stay whole inside the plot area.
        {"above, by the start",
         300,
         1.01,
         {50, 120},
         QPolygonF({{180, 0}, {260, 240}, {100, 240}}),
         "PPV: 300 ZX: 1.01"},
        {"right of, by the start",
         1.01,
         150,
         {7975, 5150},
         QPolygonF({{8025, 5350}, {7785, 5430}, {7785, 5270}}),
         "PPV: 1.01 ZX: 150"},
    };
    extraGraph_::DiagramSource source;
    source.channelOn = {1, 0, 0, 0};
    source.colour = {255, 0, 0, 0};
    source.labelSize = [](const QString&) { return QSizeF(100, 240); };
    extraGraph_::DiagramPaper paper;
    paper.measure = &measure;
    const auto n = [](double v) { return QString::number(v, 'g', 12); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        extraGraph_::state().peaks[0] = {{c.a}, {c.f}};
        extraGraph_::PpvzxDiagram d;
        const QStringList calls = drawOnPage(d, source, paper);

        const std::vector<DiagramMarker> markers = shown(d.number[0]);
        ASSERT_EQ(markers.size(), 1u);
        const DiagramMarker& m = markers[0];
        EXPECT_EQ(m.box.center(), c.number);
        EXPECT_EQ(m.hover.toStdString(), c.hover);
        ASSERT_EQ(m.outward.size(), c.triangle.size());
        for (qsizetype i = 0; i < m.outward.size(); ++i) {
            EXPECT_NEAR(m.outward[i].x(), c.triangle[i].x(), 1e-9);
            EXPECT_NEAR(m.outward[i].y(), c.triangle[i].y(), 1e-9);
        }
        EXPECT_EQ(m.colour, 255);

        // On paper the same, at the plot area's place on the page: the triangle in the channel's colour, the pen
        // as it was afterwards.
        const QPointF page(1720, 2240);
        QStringList expected = {QStringLiteral(R"(TextBox "1" %1 %2 100 0)")
                                    .arg(n(page.x() + c.number.x() - 50), n(page.y() + c.number.y() - 120))};
        if (!m.outward.isEmpty()) {
            const QPolygonF t = m.outward.translated(page);
            expected << "PenColor 255"
                     << QStringLiteral("DrawLine %1 %2 %3 %4").arg(n(t[0].x()), n(t[0].y()), n(t[1].x()), n(t[1].y()))
                     << QStringLiteral("DrawLine %1 %2").arg(n(t[2].x()), n(t[2].y()))
                     << QStringLiteral("DrawLine %1 %2").arg(n(t[0].x()), n(t[0].y())) << "PenColor 0";
        }
        EXPECT_EQ(calls.join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

// Marks at the edge that share a place, of one channel or of several: they are drawn and printed over the rest
// from the lowest peak to the highest, whatever the channel (equal peaks in channel order, then stored order),
// so the highest lies on top, is printed last and answers the hover over the place. A number under a later
// mark's number is left out, so the one on top reads; each triangle is drawn.
TEST_F(DiagramLayoutTest, MarksSharingAPlaceAtTheEdgeGiveTheHighestPeak)
{
    window("xLabels=1,10,100\r\nyLabels=1,10,100\r\n");
    struct Peak {
        int ch;
        double a, f;
    };
    // Peaks of one channel at one frequency, in stored order.
    const auto oneChannel = [](int ch, double f, std::initializer_list<double> amplitudes) {
        std::vector<Peak> peaks;
        for (const double a : amplitudes)
            peaks.push_back({ch, a, f});
        return peaks;
    };
    const struct {
        const char* where;
        std::vector<Peak> peaks;   // each channel's in stored order
        std::vector<int> order;    // the peaks' marks as drawn and printed
        std::vector<int> numbers;  // those whose numbers show
        const char* hover;         // over the number and the triangle of the first drawn
    } cases[] = {
        // A field event: thirteen peaks of 108-252 mm/s at 62.5 Hz, the highest neither first nor last.
        {"thirteen above at one frequency",
         oneChannel(0, 62.5, {120, 108, 252, 131, 187, 143, 219, 165, 112, 240, 176, 198, 154}),
         {1, 8, 0, 3, 5, 12, 7, 10, 4, 11, 6, 9, 2},
         {2},
         "PPV: 252 ZX: 62.5"},
        {"above, of four channels at one frequency",
         {{0, 150, 20}, {1, 300, 20}, {2, 200, 20}, {3, 120, 20}},
         {3, 0, 2, 1},
         {1},
         "PPV: 300 ZX: 20"},
        {"above and right of, through the corner",
         {{0, 400, 150}, {1, 120, 500}, {2, 250, 300}},
         {1, 2, 0},
         {0},
         "PPV: 400 ZX: 150"},
        {"right of, at one height: equal peaks in channel and stored order",
         {{0, 10, 150}, {1, 10, 300}, {0, 10, 200}},
         {0, 2, 1},
         {1},
         "PPV: 10 ZX: 300"},
        {"above, a few twips apart", {{1, 250, 63}, {1, 180, 62.5}, {2, 110, 62.8}}, {2, 1, 0}, {0}, "PPV: 250 ZX: 63"},
        // Apart, each mark keeps its number and its own hover.
        {"above, apart", {{0, 300, 20}, {1, 150, 50}}, {1, 0}, {1, 0}, "PPV: 150 ZX: 50"},
    };
    const std::array<int, 4> colours{0x0000FF, 0x00C000, 0xFF0000, 0x00FFFF};  // 0x00BBGGRR
    extraGraph_::DiagramSource source;
    source.channelOn = {1, 1, 1, 1};
    source.colour = colours;
    source.labelSize = [](const QString&) { return QSizeF(100, 240); };
    extraGraph_::DiagramPaper paper;
    paper.measure = &measure;
    const QPointF page(1720, 2240);  // the plot area on the page, and on the window's items
    const auto n = [](double v) { return QString::number(v, 'g', 12); };
    // One pass over the given peaks, on the window's items and into a logged device: its calls.
    const auto draw = [&](extraGraph_::PpvzxDiagram& d, const std::vector<Peak>& peaks) {
        for (auto& lists : extraGraph_::state().peaks)
            lists = {};
        for (const Peak& peak : peaks) {
            extraGraph_::PeakLists& lists = extraGraph_::state().peaks[std::size_t(peak.ch)];
            lists.highAmps.push_back(peak.a);
            lists.highAmpFrqs.push_back(peak.f);
        }
        return drawOnPage(d, source, paper);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        extraGraph_::PpvzxDiagram d;
        const QStringList calls = draw(d, c.peaks);
        std::vector<std::size_t> index;  // of each peak in its channel's markers
        std::array<std::size_t, 4> count{};
        for (const Peak& peak : c.peaks)
            index.push_back(count[std::size_t(peak.ch)]++);
        const auto markerOf = [&](int peak) -> const DiagramMarker& {
            return d.number[std::size_t(c.peaks[std::size_t(peak)].ch)][index[std::size_t(peak)]];
        };
        const auto numberShows = [&](int peak) {
            return std::find(c.numbers.begin(), c.numbers.end(), peak) != c.numbers.end();
        };
        for (std::size_t j = 0; j < c.peaks.size(); ++j) {
            ASSERT_TRUE(markerOf(int(j)).visible);
            ASSERT_FALSE(markerOf(int(j)).outward.isEmpty());  // every one at the edge
            EXPECT_EQ(markerOf(int(j)).numberCovered, !numberShows(int(j))) << j;
        }

        // On paper the marks come after everything else, the lowest peak first: each its number where it shows,
        // then its triangle in its channel's colour.
        QStringList expected;
        for (const int j : c.order) {
            const DiagramMarker& m = markerOf(j);
            const int ch = c.peaks[std::size_t(j)].ch;
            const QPolygonF t = m.outward.translated(page);
            if (numberShows(j))
                expected << QStringLiteral(R"(TextBox "%1" %2 %3 100 0)")
                                .arg(ch + 1)
                                .arg(n(page.x() + m.box.left()), n(page.y() + m.box.top()));
            expected << QStringLiteral("PenColor %1").arg(colours[std::size_t(ch)])
                     << QStringLiteral("DrawLine %1 %2 %3 %4").arg(n(t[0].x()), n(t[0].y()), n(t[1].x()), n(t[1].y()))
                     << QStringLiteral("DrawLine %1 %2").arg(n(t[2].x()), n(t[2].y()))
                     << QStringLiteral("DrawLine %1 %2").arg(n(t[0].x()), n(t[0].y())) << "PenColor 0";
        }
        EXPECT_EQ(calls.join('\n').toStdString(), expected.join('\n').toStdString());

        // On the window the hover over the place gives the highest peak's values, over its number as over its
        // triangle.
        DiagramView view(d, nullptr);
        view.resize(int(pageArea.right() / 15) + 1, int(pageArea.bottom() / 15) + 1);
        const DiagramMarker& lowest = markerOf(c.order.front());
        const auto pixel = [&](QPointF twips) { return ((page + twips) / 15).toPoint(); };
        EXPECT_EQ(view.hoverTextAt(pixel(lowest.box.center())).toStdString(), c.hover);
        EXPECT_EQ(view.hoverTextAt(pixel(lowest.outward.boundingRect().center())).toStdString(), c.hover);

        // The picture: the highest's number shows as it would alone there, and where all the triangles are one,
        // the whole mark does, in the highest's colour.
        const int top = c.order.back();
        const DiagramMarker& highest = markerOf(top);
        bool oneTriangle = true;
        for (std::size_t j = 0; j < c.peaks.size(); ++j)
            oneTriangle = oneTriangle && markerOf(int(j)).outward == highest.outward;
        extraGraph_::PpvzxDiagram alone;
        draw(alone, {c.peaks[std::size_t(top)]});
        DiagramView aloneView(alone, nullptr);
        aloneView.resize(view.size());
        const auto pixels = [&](const QRectF& twips) {
            return QRectF((page + twips.topLeft()) / 15, (page + twips.bottomRight()) / 15).toAlignedRect();
        };
        QRect region = pixels(highest.box).adjusted(1, 1, -1, -1);
        if (oneTriangle)
            region = pixels(highest.box.united(highest.outward.boundingRect()));
        EXPECT_EQ(view.grab().toImage().copy(region), aloneView.grab().toImage().copy(region));
    }
}

TEST_F(DiagramLayoutTest, FiveHundredMarkersAChannelAndHiddenLeftovers)
{
    extraGraph& w = window("xLabels=1,100\r\nyLabels=1,100\r\n");
    extraGraph_::PeakLists lists;
    for (int i = 0; i < 700; ++i) {
        const bool drawable = i % 7 != 3;  // 600 of them
        lists.highAmps.push_back(drawable ? 2 + i % 50 : 0.5);
        lists.highAmpFrqs.push_back(2 + i % 90);
    }
    extraGraph_::state().peaks[0] = lists;
    drawOnPaper();
    const std::vector<DiagramMarker> markers = shown(w.diagram.number[0]);
    ASSERT_EQ(markers.size(), 500u);
    // The 500th drawable entry in stored order is entry 582 (82 left out before it).
    EXPECT_EQ(markers.back().hover, QStringLiteral("PPV: %1 ZX: %2").arg(2 + 582 % 50).arg(2 + 582 % 90));

    // A later drawing with fewer peaks hides the markers it does not use; they stay made.
    extraGraph_::state().peaks[0] = {{5, 6}, {5, 6}};
    drawOnPaper();
    EXPECT_EQ(w.diagram.number[0].size(), 500u);
    EXPECT_EQ(shown(w.diagram.number[0]).size(), 2u);
}

TEST_F(DiagramLayoutTest, HoverTextsRoundToThreeDigitsInTheStandardsUnit)
{
    const struct {
        const char* unit;
        double a, f;
        const char* hover;
    } cases[] = {
        {"mm/s", 12.34, 45.67, "PPV: 12.3 ZX: 45.7"},
        {"ips", 25.4, 45.67, "PPV: 1 ZX: 45.7"},  // inches per second, divided by 25.4
        {"ips", 2.54 * 1.2345, 9.996, "PPV: 0.123 ZX: 10"},
        {"mm/s", 1234.5, 2, "PPV: 1230 ZX: 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hover);
        extraGraph& w = window("xLabels=1,100\r\nyLabels=1,10000\r\n", QByteArray("unit=") + c.unit + "\r\n");
        extraGraph_::state().peaks[0] = {{c.a}, {c.f}};
        drawOnPaper();
        ASSERT_EQ(shown(w.diagram.number[0]).size(), 1u);
        EXPECT_EQ(shown(w.diagram.number[0])[0].hover.toStdString(), c.hover);
    }
}

TEST_F(DiagramLayoutTest, LimitLinesAsPolylines)
{
    extraGraph& w = window("xLabels=1,10,100\r\nyLabels=1,10,100\r\n",
                           "line00=1,10,10,10,100,50\r\nline01=7\r\nline02=2,20,30,-5,50,20,100,30\r\n");
    const QStringList calls = pointCalls(drawOnPaper());
    const double y10 = *extraGraph_::yToPixel(10), y50 = *extraGraph_::yToPixel(50);
    const double y20 = *extraGraph_::yToPixel(20), y30 = *extraGraph_::yToPixel(30);
    const double x2 = *extraGraph_::xToPixel(2), x50 = *extraGraph_::xToPixel(50);
    // On the plot area, not rounded: the three-point line as one polyline of two segments; the one-point line
    // has no segment; the line with a negative velocity on the log axis breaks there and keeps its last part.
    ASSERT_EQ(w.diagram.limitLines.size(), 2u);
    EXPECT_EQ(w.diagram.limitLines[0], QPolygonF({{0, y10}, {4012.5, y10}, {8025, y50}}));
    EXPECT_EQ(w.diagram.limitLines[1], QPolygonF({{x50, y20}, {8025, y30}}));
    // On paper: one four-argument and one two-argument DrawLine for the three points, shifted to the page.
    const auto n = [](double v) { return QString::number(v, 'g', 12); };
    const QStringList expected = {
        QStringLiteral("DrawLine 1720 %1 5732.5 %1").arg(n(2240 + y10)),
        QStringLiteral("DrawLine 9745 %1").arg(n(2240 + y50)),
        QStringLiteral("DrawLine %1 %2 9745 %3").arg(n(1720 + x50), n(2240 + y20), n(2240 + y30)),
    };
    EXPECT_EQ(calls.join(QLatin1Char(10)).toStdString(), expected.join(QLatin1Char(10)).toStdString());
    EXPECT_GT(x50, x2);
    EXPECT_EQ(messageTexts(), QStringList{extraGraph_::unplacedOnYAxis()});
}

TEST_F(DiagramLayoutTest, PaperCutsPointsAndLinesAtThePlotArea)
{
    // A peak of channel 1 beyond the x axis's end and above the y axis's top, drawn at the plot area's corner,
    // and a limit line running on to 150 Hz, which the plot area cuts: on paper nothing of them reaches the
    // frame, titles or margin.
    extraGraph& w = window("xLabels=1,10,100\r\nyLabels=1,10,100\r\n", "line00=1,10,150,300\r\n");
    extraGraph_::state().peaks[0] = {{300, 20}, {150, 20}};
    PrintDevice device;
    device.printer().setPageSize(QPageSize(QPageSize::A4));
    device.StartDoc();
    extraGraph_::DiagramPaper paper;
    paper.measure = &device;
    extraGraph_::drawPPVZX(true, &device, paper);
    ASSERT_EQ(shown(w.diagram.number[0]).size(), 2u);

    const QImage page = renderPage(device, 72);  // 20 twips a pixel
    const QRect plot(1720 / 20, 2240 / 20, 8040 / 20, 5445 / 20);
    int inkRight = 0, inkAbove = 0, inkInside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (!isInk(page.pixel(x, y)))
                continue;
            if (x > plot.right() + 2 && y < plot.bottom() - 2)
                ++inkRight;  // right of the frame, above the x numbers' row
            if (y < plot.top() - 2 && x > 6000 / 20)
                ++inkAbove;  // above the frame, right of the y title
            inkInside += plot.adjusted(3, 3, -3, -3).contains(x, y);
        }
    EXPECT_EQ(inkRight, 0);
    EXPECT_EQ(inkAbove, 0);
    EXPECT_GT(inkInside, 100);  // the line and the marker in the plot area
}

}  // namespace
