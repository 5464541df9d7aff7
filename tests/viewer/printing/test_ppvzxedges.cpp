// The sample event's PPV/ZX diagram under the sample standards, whose velocity axis ends at 100 mm/s: channel 1's
// six largest half cycles lie above it and stand at the plot area's top edge, in the channel's colour, on the
// window (with their own values in their hover texts) and on paper, on the diagram's own page and in the box
// beside the channels; both printouts still read well. Where marks share a place, of one channel or of two, the
// highest peak is drawn on top and answers the hover, and is printed last. The pictures go to
// TELLURIX_SCREENSHOTS as edges-window.png and edges-<layout>.pdf and .png, and shared-window.png and
// shared-only_ppv_zx.pdf and .png, when it is set.
#include "eventprintfixture.h"
#include "devicecalls.h"
#include "printtools.h"

#include "viewer/ppvzx/diagramview.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/paperdiagram.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/printing/printout.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/options_.h"

#include <QComboBox>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using extraGraph_::DiagramMarker;

constexpr int red = 0x0000FF;  // 0x00BBGGRR

class PpvzxEdgeTest : public EventPrintTest {
protected:
    // The simulated instrument's damped sines as its sample event holds them: 4 s at 2000 Hz from the trigger,
    // channel 1 of 120 mm/s at 12.5 Hz (its largest half cycle 118.1 mm/s), channel 2 of 90 mm/s at 20 Hz.
    zeq& openSampleEvent()
    {
        fixtures::EventFileSpec spec = event(8000, 2000, [](int ch, int i) -> std::int16_t {
            const double t = i / 2000.0;
            const double amplitude[] = {12000, 9000, 6000, 3000}, frequency[] = {12.5, 20, 31.25, 50},
                         decay[] = {0.8, 1.2, 1.6, 2.0};
            return std::int16_t(std::lround(amplitude[ch] * std::exp(-decay[ch] * t) *
                                            std::sin(2 * std::numbers::pi * frequency[ch] * t)));
        });
        spec.seconds = 4;
        spec.pretrigSamples = 0;
        spec.channelSens = {0.01f, 0.01f, 0.01f, 0.002f};
        spec.sensorSens = {1, 1, 1, 0.05f};
        return openEvent(spec, "sample.tellurix");
    }

    // The markers that stand at an edge for a peak beyond the axes.
    static std::vector<DiagramMarker> edgeMarks(const std::vector<DiagramMarker>& markers)
    {
        std::vector<DiagramMarker> out;
        for (const DiagramMarker& m : markers)
            if (m.visible && !m.outward.isEmpty())
                out.push_back(m);
        return out;
    }

    // Channel 1's marks: six, each at the top edge with its triangle in red and its own velocity above 100 mm/s
    // in its hover text; no other channel has any.
    static std::vector<DiagramMarker> expectSixAtTheTop(const extraGraph_::PpvzxDiagram& d)
    {
        const std::vector<DiagramMarker> marks = edgeMarks(d.number[0]);
        EXPECT_EQ(marks.size(), 6u);
        for (const DiagramMarker& m : marks) {
            SCOPED_TRACE(m.hover.toStdString());
            EXPECT_EQ(m.outward[0].y(), 0);
            EXPECT_EQ(m.colour, red);
            const QRegularExpressionMatch velocity = QRegularExpression("^PPV: ([0-9.]+) ZX: 12.5$").match(m.hover);
            EXPECT_TRUE(velocity.hasMatch());
            EXPECT_GT(velocity.captured(1).toDouble(), 100);
        }
        for (std::size_t ch = 1; ch < 4; ++ch)
            EXPECT_TRUE(edgeMarks(d.number[ch]).empty()) << ch;
        return marks;
    }

    // The print options on A4 with every channel on.
    static preview& printOptionsForEveryChannel()
    {
        preview& p = Form<preview>::get();
        p.vp.printer().setPageSize(QPageSize(QPageSize::A4));
        for (int i = 0; i < 4; ++i)
            p.channelOn[i]->setValue(1);
        return p;
    }
};

// Red within the box of a triangle, on a picture of the given scale (pixels a twip) from the given corner.
bool redWithin(const QImage& picture, const QRectF& twips, double scale)
{
    const QRect box =
        QRectF(twips.topLeft() * scale, twips.bottomRight() * scale).toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!picture.rect().contains(x, y))
                continue;
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60)
                return true;
        }
    return false;
}

TEST_F(PpvzxEdgeTest, ChannelOnesLargestPeaksStandAtTheTopEdgeOnTheWindowAndOnPaper)
{
    openSampleEvent();
    options_::settings().channel[0].sampleColor = red;
    extraGraph& w = Form<extraGraph>::get();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    ASSERT_EQ(w.ppvzxStandard->currentText(), "Sample log");

    // On the window: the marks in the picture, and the hover over one tells a velocity above the axis.
    const std::vector<DiagramMarker> marks = expectSixAtTheTop(w.diagram);
    const QImage picture = w.diagramView->grab().toImage();
    const QPointF inner = w.diagram.ppvzxOuter.topLeft() + w.diagram.ppvzxInner.topLeft();
    for (const DiagramMarker& m : marks)
        EXPECT_TRUE(redWithin(picture, m.outward.boundingRect().translated(inner), 1 / 15.0));
    const QPointF number = (inner + marks[0].box.center()) / 15;
    const QString hover = w.diagramView->hoverTextAt(number.toPoint());
    EXPECT_TRUE(QRegularExpression("^PPV: 1[01][0-9] ZX: 12.5$").match(hover).hasMatch()) << hover.toStdString();
    // The six share one place at 12.5 Hz: the hover gives the highest, the channel's largest half cycle.
    EXPECT_EQ(hover.toStdString(), "PPV: 118 ZX: 12.5");
    const QString folder = screenshotFolder();
    if (!folder.isEmpty())
        w.grab().save(folder + "/edges-window.png");

    // On paper, on the diagram's page and in the box beside the channels.
    preview& p = printOptionsForEveryChannel();
    for (const bool page : {true, false}) {
        const QString name = page ? "edges-only_ppv_zx" : "edges-samplesAndInfo";
        SCOPED_TRACE(name.toStdString());
        (page ? p.only_ppv_zx : p.samplesAndInfo)->setChecked(true);
        const QString pdf = path(name + ".pdf");
        printing::printToPdf(pdf);
        keep(pdf, name);
        const extraGraph_::PpvzxDiagram& d = extraGraph_::printedDiagram();
        const QImage printed = pdfPage(pdf, 300);
        for (const DiagramMarker& m : expectSixAtTheTop(d))
            EXPECT_TRUE(redWithin(printed,
                                  m.outward.boundingRect().translated(d.ppvzxOuter.topLeft() + d.ppvzxInner.topLeft()),
                                  300 / 1440.0));
        expectReadsWell(pdf, reading(page ? std::array{0, 0, 0, 0} : std::array{1, 1, 1, 1}, true, true));
    }
}

// An event whose channels 1 and 2 have their largest half cycles at 62.5 Hz, above the velocity axis: thirteen of
// channel 1 from 108 to 252 mm/s (an event from the field) and three of channel 2 up to 280 mm/s. All sixteen marks
// share one place at the top edge. The hover there gives channel 2's 280 mm/s, its triangle is the one seen, and
// on paper the marks are printed after everything else in the diagram, the lowest peak first, channel 2's 280
// last.
TEST_F(PpvzxEdgeTest, MarksSharingAPlaceGiveTheHighestPeakOnTheWindowAndOnPaper)
{
    // Square half cycles of 15 samples and a zero, 62.5 Hz at 2000 Hz, after a first one that is never collected;
    // zeros after the last, so that it is collected. Counts of 0.01 mm/s.
    const std::array<std::vector<double>, 4> peaks = {
        std::vector<double>{120, 108, 252, 131, 187, 143, 219, 165, 112, 240, 176, 198, 154},
        std::vector<double>{105, 280, 150},
        std::vector<double>{30, 40},
        std::vector<double>{},
    };
    std::array<std::vector<std::int16_t>, 4> samples;
    for (std::size_t ch = 0; ch < 4; ++ch) {
        std::vector<double> cycles = {50};
        cycles.insert(cycles.end(), peaks[ch].begin(), peaks[ch].end());
        double sign = 1;
        for (const double peak : cycles) {
            samples[ch].insert(samples[ch].end(), 15, std::int16_t(std::lround(sign * peak * 100)));
            samples[ch].push_back(0);
            sign = -sign;
        }
    }
    fixtures::EventFileSpec spec = event(8000, 2000, [&samples](int ch, int i) -> std::int16_t {
        const std::vector<std::int16_t>& x = samples[std::size_t(ch)];
        return std::size_t(i) < x.size() ? x[std::size_t(i)] : 0;
    });
    spec.seconds = 4;
    spec.pretrigSamples = 0;
    spec.channelSens = {0.01f, 0.01f, 0.01f, 0.002f};
    spec.sensorSens = {1, 1, 1, 0.05f};
    openEvent(spec, "shared.tellurix");
    constexpr int green = 0x00C000;
    options_::settings().channel[0].sampleColor = red;
    options_::settings().channel[1].sampleColor = green;
    extraGraph& w = Form<extraGraph>::get();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    ASSERT_EQ(w.ppvzxStandard->currentText(), "Sample log");

    // On the window: sixteen marks in one place; the hover over it gives the highest, and its triangle is seen
    // in channel 2's colour, not channel 1's.
    const std::vector<DiagramMarker> ones = edgeMarks(w.diagram.number[0]), twos = edgeMarks(w.diagram.number[1]);
    ASSERT_EQ(ones.size(), 13u);
    ASSERT_EQ(twos.size(), 3u);
    for (const DiagramMarker& m : ones)
        EXPECT_EQ(m.outward, twos[0].outward) << m.hover.toStdString();
    for (const DiagramMarker& m : twos)
        EXPECT_EQ(m.outward, twos[0].outward) << m.hover.toStdString();
    EXPECT_TRUE(edgeMarks(w.diagram.number[2]).empty());
    const QPointF inner = w.diagram.ppvzxOuter.topLeft() + w.diagram.ppvzxInner.topLeft();
    for (const QPointF at : {ones[0].box.center(), twos[0].outward.boundingRect().center()})
        EXPECT_EQ(w.diagramView->hoverTextAt(((inner + at) / 15).toPoint()).toStdString(), "PPV: 280 ZX: 62.5");
    const QImage picture = w.diagramView->grab().toImage();
    const QRectF triangle = twos[0].outward.boundingRect().translated(inner);
    int greenSeen = 0, redSeen = 0;
    const QRect box = QRectF(triangle.topLeft() / 15, triangle.bottomRight() / 15).toAlignedRect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            greenSeen += p == QColor(0, 0xC0, 0).rgb();
            redSeen += p == QColor(0xFF, 0, 0).rgb();
        }
    EXPECT_GT(greenSeen, 0);
    EXPECT_EQ(redSeen, 0);
    const QString folder = screenshotFolder();
    if (!folder.isEmpty())
        w.grab().save(folder + "/shared-window.png");

    // On paper, the page renderer's calls: the marks at the edge are the diagram's last inside its plot area,
    // each its triangle in its channel's colour, from the lowest peak to the highest, and one number, the
    // highest's, before its triangle: the numbers under it are left out.
    preview& p = printOptionsForEveryChannel();
    p.only_ppv_zx->setChecked(true);
    LoggedDevice dev;
    dev->printer().setPageSize(QPageSize(QPageSize::A4));
    std::int32_t left = p.leftMargin, right = p.rightMargin, top = p.topMargin, bottom = p.bottomMargin;
    print_to_vs::printEvent(*dev, p.choices(), p.vp, left, right, top, bottom);
    const std::vector<DeviceCall> calls = dev.drawing();
    const auto clip =
        std::find_if(calls.begin(), calls.end(), [](const DeviceCall& call) { return call.name == "ClipRect"; });
    const auto unclip = std::find_if(clip, calls.end(), [](const DeviceCall& call) { return call.name == "NoClip"; });
    ASSERT_NE(unclip, calls.end());
    // The first mark's triangle: its colour, after the limit lines and channel 3's numbers.
    auto c = std::find_if(clip, unclip, [](const DeviceCall& call) {
        return call.name == "PenColor" && call.numbers.size() == 1 && call.numbers[0] != 0;
    });
    QStringList printed, numbers;
    while (c != unclip) {
        SCOPED_TRACE(c->line.toStdString());
        if (c->name == "TextBox") {
            numbers << c->text;
            ++c;
            continue;
        }
        ASSERT_GE(unclip - c, 5);
        ASSERT_EQ(c->name, "PenColor");
        ASSERT_EQ(c->numbers.size(), 1u);
        printed << (c->numbers[0] == red ? "1" : c->numbers[0] == green ? "2" : c->line);
        EXPECT_EQ(c[1].name, "DrawLine");
        EXPECT_EQ(c[1].numbers.size(), 4u);
        EXPECT_EQ(c[2].name, "DrawLine");
        EXPECT_EQ(c[3].name, "DrawLine");
        EXPECT_EQ(c[4].line, "PenColor 0");
        c += 5;
    }
    // 105 (2), 108, 112, 120, 131, 143 (1), 150 (2), 154, 165, 176, 187, 198, 219, 240, 252 (1), 280 (2).
    EXPECT_EQ(printed.join(' ').toStdString(), "2 1 1 1 1 1 2 1 1 1 1 1 1 1 1 2");
    EXPECT_EQ(numbers.join(' ').toStdString(), "2");
    // The one number stands just before the last triangle.
    EXPECT_EQ(std::prev(unclip, 6)->name, "TextBox");

    if (!folder.isEmpty()) {
        const QString pdf = path("shared-only_ppv_zx.pdf");
        printing::printToPdf(pdf);
        keep(pdf, "shared-only_ppv_zx");
    }
}

}  // namespace
