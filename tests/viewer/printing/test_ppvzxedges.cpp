// The sample event's PPV/ZX diagram under the sample standards, whose velocity axis ends at 100 mm/s: channel 1's
// six largest half cycles lie above it and stand at the plot area's top edge, in the channel's colour, on the
// window (with their own values in their hover texts) and on paper, on the diagram's own page and in the box
// beside the channels; both printouts still read well. The pictures go to TELLURIX_SCREENSHOTS as
// edges-window.png and edges-<layout>.pdf and .png when it is set.
#include "eventprintfixture.h"
#include "printtools.h"

#include "viewer/ppvzx/diagramview.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/paperdiagram.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/printout.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/options_.h"

#include <QComboBox>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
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
    const QString folder = screenshotFolder();
    if (!folder.isEmpty())
        w.grab().save(folder + "/edges-window.png");

    // On paper, on the diagram's page and in the box beside the channels.
    preview& p = Form<preview>::get();
    p.vp.printer().setPageSize(QPageSize(QPageSize::A4));
    for (int i = 0; i < 4; ++i)
        p.channelOn[i]->setValue(1);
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

}  // namespace
