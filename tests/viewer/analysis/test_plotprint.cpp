// The plot control printed: its picture on the print device's recording, where the device measured and put
// each piece, and real PDF pages read back with poppler.
#include "viewer/settings/viewerfixture.h"

#include "spectrumcurve.h"

#include "../render/drawntexts.h"

#include "platform/printdevice.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/printtools.h"
#include "viewer/render/printdashedline.h"

#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <functional>

namespace {

using plot::PlotLayout;

// A control of 400 x 250 pixels: plot area 308 x 206 outside, 306 x 204 inside.
class PlotPrintTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        g.resize(400, 250);
        device.printer().setPageSize(QPageSize(QPageSize::A4));
    }

    // A spectrum-like curve over 0..500 Hz: a bump of 8 at 50 Hz on a floor of 1, and the peak, one line at 12
    // above the value axis, at 399.9 Hz.
    void giveCurve(bool logAxes) { spectrumcurve::give(g, logAxes, spectrumcurve::Spike{819, 12}); }
    plot::PlotMapping mapping() const
    {
        const PlotLayout layout = g.plotLayout();
        return {bounds, layout.W, layout.H};
    }
    std::vector<PrintItem> items(PrintItem::Kind kind) const
    {
        std::vector<PrintItem> found;
        for (int i = 0; i < device.itemCount(); ++i)
            if (device.item(i).kind == kind)
                found.push_back(device.item(i));
        return found;
    }

    graph4711 g;
    PrintDevice device;
    plot::Bounds bounds{0, 10, 500, 0};
};

// Where a position of the control lands on the device placed at (1000, 2000): 15 twips a pixel.
double devX(double p)
{
    return p * 15 + 1000;
}
double devY(double q)
{
    return q * 15 + 2000;
}

TEST_F(PlotPrintTest, DeviceGetsFrameCentredLabelsDashedGridInsideAndTheCurveHeld)
{
    device.useFixedMetrics(120, 240);
    giveCurve(false);
    device.StartDoc();
    g.invalidate(device, 1000, 2000, 9999, 9999);  // the last two are taken and not used
    const PlotLayout layout = g.plotLayout();
    const plot::PlotMapping map = mapping();
    const int Lb = PlotLayout::Lb, Tb = PlotLayout::Tb;

    // Texts: x unit, title, then the labels centred on their ticks by the device's own measures.
    std::vector<PrintItem> texts = items(PrintItem::Kind::Text);
    ASSERT_EQ(texts.size(), 2u + 6 + 6);
    EXPECT_EQ(texts[0].text, "Hz");
    EXPECT_EQ(texts[0].rect.topLeft(), QPointF(devX(Lb + layout.Wo + 7), devY(Tb + layout.Ho - 17)));
    EXPECT_EQ(texts[1].text, "mm/s   RMS    2    max at 399.9 Hz");
    EXPECT_EQ(texts[1].rect.topLeft(), QPointF(devX(40), devY(0)));
    for (int i = 0; i < 6; ++i) {
        const PrintItem& x = texts[std::size_t(2 + i)];
        SCOPED_TRACE(x.text.toStdString());
        EXPECT_EQ(x.text, QString::number(100 * i));
        EXPECT_EQ(x.rect.center().x(), devX(Lb + map.xToPixel(100 * i)));
        EXPECT_EQ(x.rect.width(), 120 * x.text.size());
        EXPECT_EQ(x.rect.top(), devY(Tb + layout.Ho + 7));
        const PrintItem& y = texts[std::size_t(8 + i)];
        EXPECT_EQ(y.text, QString::number(2 * i));
        EXPECT_EQ(y.rect.left(), devX(8));
        EXPECT_EQ(y.rect.center().y(), devY(Tb + map.yToPixel(2 * i)));
    }

    // Lines: the frame, solid; dashes in the frame; the curve solid and held to the plot area.
    const std::vector<PrintItem> lines = items(PrintItem::Kind::Lines);
    const double C = devX(Lb + map.xToPixel(0)), D = devX(Lb + map.xToPixel(500));
    const double A = devY(Tb + map.yToPixel(10)), B = devY(Tb + map.yToPixel(0));
    ASSERT_GT(lines.size(), 5u);
    const QPolygonF frame[] = {{{C, A}, {D, A}}, {{C, B}, {D, B}}, {{C, B}, {C, A}}, {{D, A}, {D, B}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[std::size_t(i)].points, frame[i]) << i;
        EXPECT_EQ(lines[std::size_t(i)].pen.style, 0);
    }
    const int d = print_to_vs::dashLength(device.PageWidth(), device.PageHeight());
    const QRectF inFrame = QRectF(QPointF(C, A), QPointF(D, B)).adjusted(-0.5, -0.5, 0.5, 0.5);
    std::map<double, std::vector<double>> verticalDashes;  // column -> the dashes' upper ends
    std::map<double, int> horizontalDashes;                // row -> dashes
    for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
        const QPolygonF& dash = lines[i].points;
        ASSERT_EQ(dash.size(), 2);
        EXPECT_EQ(lines[i].pen.style, 0);
        EXPECT_TRUE(inFrame.contains(dash[0]) && inFrame.contains(dash[1]));
        EXPECT_LE(QLineF(dash[0], dash[1]).length(), d);
        if (dash[0].x() == dash[1].x())
            verticalDashes[dash[0].x()].push_back(std::min(dash[0].y(), dash[1].y()));
        else
            ++horizontalDashes[dash[0].y()];
    }
    // Every x tick has its grid column, dashed from the frame's top every 5 d.
    ASSERT_EQ(verticalDashes.size(), 6u);
    for (const auto& [column, starts] : verticalDashes) {
        EXPECT_EQ(starts.front(), std::nearbyint(A));
        EXPECT_EQ(starts.size(), std::size_t(std::ceil((B - A) / (5.0 * d))));
    }
    // ymax lies on row -1, outside the area: five grid rows, not six.
    EXPECT_EQ(horizontalDashes.size(), 5u);
    EXPECT_FALSE(horizontalDashes.count(std::nearbyint(devY(Tb + map.yToPixel(10)))));

    const PrintItem& curve = lines.back();
    EXPECT_EQ(curve.pen.style, 0);  // not the grid's dotted pen the frame left behind
    EXPECT_GT(curve.points.size(), 300);
    const QRectF area(QPointF(devX(Lb), devY(Tb)), QPointF(devX(Lb + layout.Wo - 1), devY(Tb + layout.Ho - 1)));
    double highest = area.bottom();
    for (const QPointF& p : curve.points) {
        EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p)) << p.x() << ", " << p.y();
        highest = std::min(highest, p.y());
    }
    EXPECT_EQ(highest, area.top());  // the line at 12 is held on the area's top row
}

TEST_F(PlotPrintTest, DeviceCrosshairSpansTheFrameWithReadoutsOnTheTitleLine)
{
    device.useFixedMetrics(120, 240);
    giveCurve(false);
    const plot::PlotMapping map = mapping();
    g.bg_MouseDown(1, 0, map.xToPixel(50), 20);
    device.StartDoc();
    g.invalidate(device, 1000, 2000);
    const int Lb = PlotLayout::Lb, Wo = g.plotLayout().Wo;

    const std::vector<PrintItem> texts = items(PrintItem::Kind::Text);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[2].text, g.xl->text());
    EXPECT_EQ(texts[2].rect.topLeft(), QPointF(devX(Lb + Wo - 50 - 50 - 5), devY(0)));
    EXPECT_EQ(texts[3].text, g.yl->text());
    EXPECT_EQ(texts[3].rect.topLeft(), QPointF(devX(Lb + Wo - 50), devY(0)));

    // The two crosshair lines just before the curve: across the frame at the point the crosshair shows.
    const std::vector<PrintItem> lines = items(PrintItem::Kind::Lines);
    ASSERT_GE(lines.size(), 3u);
    const double C = devX(Lb + map.xToPixel(0)), D = devX(Lb + map.xToPixel(500));
    const double A = devY(16 + map.yToPixel(10)), B = devY(16 + map.yToPixel(0));
    const double X = devX(Lb + map.xToPixel(g.crossX())), Y = devY(16 + map.yToPixel(g.crossY())) - 1;
    EXPECT_EQ(lines[lines.size() - 3].points, QPolygonF({{C, Y}, {D, Y}}));
    EXPECT_EQ(lines[lines.size() - 2].points, QPolygonF({{X, A}, {X, B}}));
}

// Value labels wider than the room the plot area leaves them by design, as on a plot of 0 to 0.002 or a log axis
// down to 0.0001: every tick label whole, on the screen (read from its picture) and on paper, none under the plot
// area or over its frame, none over the title or another label.
TEST_F(PlotPrintTest, WideValueLabelsWholeBesideThePlotOnScreenAndOnPaper)
{
    const struct {
        const char* what;
        plot::Bounds bounds;
        std::vector<double> yTicks;
        bool yLog;
        QStringList yLabels;
    } cases[] = {
        {"linear, 0 to 0.002",
         {0, 0.002, 500, 0},
         {0, 0.0004, 0.0008, 0.0012, 0.0016, 0.002},
         false,
         {"0", "0.0004", "0.0008", "0.0012", "0.0016", "0.002"}},
        // Bounds as the spectrum's value axis has them: log10 of the top, two decades below it.
        {"log, 0.0001 to 0.01",
         {0, Global::log10(0.01), 500, Global::log10(0.01) - 2},
         {0.0001, 0.001, 0.01, 0.1, 1},
         true,
         {"0.0001", "0.001", "0.01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> x, y;
        for (int i = 0; i <= 500; ++i) {
            x.push_back(i);
            y.push_back(c.yLog ? -3 : 0.001);
        }
        g.bounds(c.bounds.xmin, c.bounds.ymax, c.bounds.xmax, c.bounds.ymin);
        g.data(x, y);
        g.xLabel(std::vector<double>{0, 100, 200, 300, 400, 500}, 0);
        g.yLabel(c.yTicks, c.yLog ? 1 : 0);
        g.xUnit("Hz");
        g.yUnit("mm/s   RMS");
        g.ch(0);
        g.invalidate();

        TextRecorder screen(g.size(), g.logicalDpiX(), g.logicalDpiY());
        {
            QPainter painter(&screen);
            g.drawScreenPicture(painter);
        }
        const PlotLayout layout = g.plotLayout();
        const QRectF plotArea(layout.left, PlotLayout::Tb, layout.Wo, layout.Ho);
        QStringList drawn;
        for (const DrawnText& t : screen.texts()) {
            drawn << t.text;
            EXPECT_FALSE(t.ink.intersects(plotArea)) << t.text.toStdString() << " under the plot area";
        }
        for (const QString& label : c.yLabels)
            EXPECT_TRUE(drawn.contains(label)) << label.toStdString() << " on the screen";
        const QStringList faults = wholeAndApart(screen.texts(), QRectF(g.rect()));
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

        device.StartDoc();
        g.invalidate(device, 1000, 2000);
        const std::vector<PrintItem> lines = items(PrintItem::Kind::Lines);
        ASSERT_GE(lines.size(), 4u);
        const QRectF frame = QRectF(lines[0].points[0], lines[1].points[1]).normalized();
        const std::vector<PrintItem> texts = items(PrintItem::Kind::Text);
        QStringList printed;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const PrintItem& t = texts[i];
            printed << t.text;
            if (i >= 2) {  // the tick labels, after the unit and the title
                EXPECT_FALSE(t.rect.intersects(frame)) << t.text.toStdString() << " over the frame";
            }
            // On one line, apart by a blank at least, so that no two read as one ("0.01mm/s").
            const double blank = device.TextWidth(" ");
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF& other = texts[j].rect;
                const bool oneLine = std::abs(t.rect.center().y() - other.center().y()) < t.rect.height() / 2;
                EXPECT_FALSE(t.rect.adjusted(oneLine ? -blank : 0, 0, oneLine ? blank : 0, 0).intersects(other))
                    << t.text.toStdString() << " over " << texts[j].text.toStdString() << " on paper";
            }
        }
        for (const QString& label : c.yLabels)
            EXPECT_TRUE(printed.contains(label)) << label.toStdString() << " on paper";
        if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
            const QString name = folder + "/graph4711-wide-labels-" + (c.yLog ? "log" : "linear");
            g.grab().save(name + ".png");
            renderPage(device, 150).copy(0, 0, 1000, 650).save(name + "-printed.png");
        }
    }
}

// A crosshair placed under one set of axes marks nothing under another: drawn under other bounds or log flags the
// plot hides it and its readouts, on the screen and on the device, until it is placed again. Under the same axes
// it stays, and at another size its lines follow the point.
TEST_F(PlotPrintTest, CrosshairHiddenWhenDrawnUnderOtherAxes)
{
    const struct {
        const char* what;
        std::function<void(graph4711&)> change;
        bool kept;
    } cases[] = {
        {"a log frequency axis",
         [](graph4711& p) {
             p.xLabel(std::vector<double>{1, 10, 100}, 1);
         },
         false},
        {"a log value axis",
         [](graph4711& p) {
             p.yLabel(std::vector<double>{1, 10}, 1);
         },
         false},
        {"another top", [](graph4711& p) { p.bounds(0, 20, 500, 0); }, false},
        {"another frequency range", [](graph4711& p) { p.bounds(0, 10, 200, 0); }, false},
        {"the same axes again", [](graph4711& p) { p.bounds(0, 10, 500, 0); }, true},
        {"the same axes, wider and lower", [](graph4711& p) { p.resize(600, 200); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.resize(400, 250);
        giveCurve(false);
        const QPoint at(mapping().xToPixel(50), 20);
        g.bg_MouseDown(1, 0, at.x(), at.y());
        ASSERT_TRUE(g.crosshairVisible());
        const double crossX = g.crossX(), crossY = g.crossY();

        c.change(g);
        g.invalidate();
        EXPECT_EQ(g.crosshairVisible(), c.kept);
        EXPECT_EQ(g.xl->isVisibleTo(&g), c.kept);
        EXPECT_EQ(g.yl->isVisibleTo(&g), c.kept);
        if (c.kept) {
            // Its lines on the point it shows, at the size the plot has now.
            const plot::PlotMapping now{{0, 10, 500, 0}, g.plotLayout().W, g.plotLayout().H};
            EXPECT_EQ(g.crossX(), crossX);
            EXPECT_EQ(g.hCursorRow(), now.yToPixel(crossY));
            EXPECT_NEAR(g.vCursorColumn(), at.x() * double(now.W) / 306, 1e-9);
            EXPECT_EQ(g.xl->x(), g.width() - 50);
        }

        // On paper the same: readouts at the end of the title line only while it shows.
        device.StartDoc();
        g.invalidate(device, 1000, 2000);
        bool readouts = false;
        for (const PrintItem& t : items(PrintItem::Kind::Text))
            readouts = readouts || t.text.startsWith("x:") || t.text.startsWith("y:");
        EXPECT_EQ(readouts, c.kept);

        // Placed again, even at the same spot, it shows.
        g.bg_MouseDown(1, 0, at.x(), at.y());
        EXPECT_TRUE(g.crosshairVisible());
        EXPECT_TRUE(g.xl->isVisibleTo(&g));
    }
}

// A plot whose channel has no spectrum: on paper the unit and the title's unit and channel, no peak, no ticks,
// no curve, no crosshair; given data again it prints them again.
TEST_F(PlotPrintTest, ClearedPlotPrintsNoCurveAndNoPeak)
{
    device.useFixedMetrics(120, 240);
    giveCurve(false);
    g.bg_MouseDown(1, 0, mapping().xToPixel(50), 20);
    g.clearData();
    EXPECT_FALSE(g.hasData());
    EXPECT_FALSE(g.crosshairVisible());
    EXPECT_EQ(g.peakX(), 0.0);
    g.invalidate();
    EXPECT_TRUE(g.columnPoint().empty());
    device.StartDoc();
    g.invalidate(device, 1000, 2000);
    std::vector<QString> texts;
    for (const PrintItem& t : items(PrintItem::Kind::Text))
        texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<QString>{"Hz", "mm/s   RMS    2"}));
    EXPECT_EQ(items(PrintItem::Kind::Lines).size(), 4u);  // the frame alone
    g.bg_MouseDown(1, 0, mapping().xToPixel(50), 20);
    EXPECT_FALSE(g.crosshairVisible());  // nothing to place it on

    giveCurve(false);
    device.StartDoc();
    g.invalidate(device, 1000, 2000);
    const std::vector<PrintItem> again = items(PrintItem::Kind::Text);
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[1].text, "mm/s   RMS    2    max at 399.9 Hz");
    EXPECT_GT(items(PrintItem::Kind::Lines).size(), 5u);
}

// Prints the plot alone on an A4 landscape page, as large as the spectrum page prints one plot, to a PDF of
// the home folder.
struct PrintedPlot {
    QString pdf;
    QPointF origin;  // twips
};

class PlotPdfTest : public PlotPrintTest {
protected:
    PrintedPlot printPlot(const QString& what)
    {
        PrintedPlot printed{path("graph4711-" + what + ".pdf"), QPointF(1080, 1440)};
        device.setDeviceName(QString());
        device.setSecondText(printed.pdf);
        device.setPreview(false);
        device.Orientation(1);
        device.StartDoc();
        g.resize((device.PageWidth() - 2 * 1080) / 15, (device.PageHeight() - 2 * 1440) / 15);
        g.invalidate();  // the window's picture at that size, as the crosshair needs it
        if (crosshairAt)
            g.bg_MouseDown(1, 0, mapping().xToPixel(*crosshairAt), 20);
        g.invalidate(device, 1080, 1440);
        device.EndDoc();
        if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
            QFile::remove(folder + "/graph4711-" + what + ".pdf");
            QFile::copy(printed.pdf, folder + "/graph4711-" + what + ".pdf");
            pdfPage(printed.pdf, 100).save(folder + "/graph4711-" + what + ".png");
        }
        return printed;
    }

    // A word of the page with this text whose box has its reference point (the left end, or the middle of
    // the side named) within a point of `at`, in points.
    static bool wordAt(const QList<PdfWord>& words, const QString& text, QPointF at, Qt::Alignment anchor)
    {
        return std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
            const double x = anchor & Qt::AlignHCenter ? w.box.center().x() : w.box.left();
            const double y = anchor & Qt::AlignVCenter ? w.box.center().y() : w.box.top();
            return w.text == text && std::abs(x - at.x()) <= 1 && std::abs(y - at.y()) <= 1;
        });
    }

    std::optional<double> crosshairAt;
};

TEST_F(PlotPdfTest, LinearAndLogPlotsPrintTheirTextsWhereTheLayoutPutsThem)
{
    struct Case {
        const char* what;
        bool log;
        std::optional<double> crosshair;
        QStringList xLabels, yLabels;  // the ticks inside the bounds
    };
    const Case cases[] = {
        {"printed-linear",
         false,
         std::nullopt,
         {"0", "100", "200", "300", "400", "500"},
         {"0", "2", "4", "6", "8", "10"}},
        {"printed-log", true, std::log10(50.0), {"1", "10", "100"}, {"0.1", "1", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bounds = c.log ? plot::Bounds{0, 1, std::log10(500.0), -1} : plot::Bounds{0, 10, 500, 0};
        giveCurve(c.log);
        crosshairAt = c.crosshair;
        const PrintedPlot printed = printPlot(c.what);
        EXPECT_EQ(pdfInfo(printed.pdf).value("Page size"), "842 x 595 pts (A4)");
        const QList<PdfWord> words = pdfWords(printed.pdf);
        const PlotLayout layout = g.plotLayout();
        const plot::PlotMapping map = mapping();
        const double x0 = printed.origin.x(), y0 = printed.origin.y();
        auto pt = [&](double px, double py) { return QPointF((px * 15 + x0) / 20, (py * 15 + y0) / 20); };
        const int Lb = PlotLayout::Lb, Tb = PlotLayout::Tb;

        EXPECT_TRUE(wordAt(words, "mm/s", pt(40, 0), {}));  // the title's first word
        EXPECT_TRUE(wordAt(words, "Hz", pt(Lb + layout.Wo + 7, Tb + layout.Ho - 17), {}));
        for (const QString& label : c.xLabels) {
            const double v = c.log ? std::log10(label.toDouble()) : label.toDouble();
            EXPECT_TRUE(wordAt(words, label, pt(Lb + map.xToPixel(v), Tb + layout.Ho + 7), Qt::AlignHCenter))
                << "x label " << label.toStdString();
        }
        for (const QString& label : c.yLabels) {
            const double v = c.log ? std::log10(label.toDouble()) : label.toDouble();
            EXPECT_TRUE(wordAt(words, label, pt(8, Tb + map.yToPixel(v)), Qt::AlignVCenter))
                << "y label " << label.toStdString();
        }
        // The title names the peak in Hz on both axes, and the crosshair's readouts end the title line.
        const QStringList title = [&] {
            QStringList onTitleLine;
            for (const PdfWord& w : words)
                if (std::abs(w.box.top() - y0 / 20) <= 1)
                    onTitleLine << w.text;
            return onTitleLine;
        }();
        EXPECT_TRUE(title.contains("399.9")) << title.join(' ').toStdString();
        if (c.crosshair) {
            EXPECT_TRUE(wordAt(words, g.xl->text(), pt(Lb + layout.Wo - 105, 0), {}));
            EXPECT_TRUE(wordAt(words, g.yl->text(), pt(Lb + layout.Wo - 50, 0), {}));
        }

        // pdftoppm draws it: ink along the frame's left edge, none left of it.
        const QImage page = pdfPage(printed.pdf, 72);
        ASSERT_EQ(page.size(), QSize(842, 595));
        const QPointF leftEdge = pt(Lb + (c.log ? 0 : map.xToPixel(0)), Tb + layout.Ho / 2);
        auto inkNear = [&](QPointF p) {
            for (int dx = -1; dx <= 1; ++dx)
                if (isInk(page.pixel(int(p.x()) + dx, int(p.y()))))
                    return true;
            return false;
        };
        EXPECT_TRUE(inkNear(leftEdge));
        EXPECT_FALSE(inkNear(leftEdge - QPointF(10, 0)));
    }
}

}  // namespace
