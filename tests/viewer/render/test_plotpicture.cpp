// The plot's picture: its geometry and title, the device's steps recorded call by call, and rendered images.
#include "viewer/render/plotpainter.h"
#include "viewer/render/plotpicture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using namespace plot;

namespace {

TEST(PlotPicture, LayoutOfTheControl)
{
    const struct {
        int Wc, Hc, Wo, Ho;
    } cases[] = {{400, 300, 308, 256}, {102, 54, 10, 10}, {60, 20, 10, 10}, {103, 55, 11, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Wc << " x " << c.Hc);
        const PlotLayout layout = plotLayout(c.Wc, c.Hc);
        EXPECT_EQ(layout.Wo, c.Wo);
        EXPECT_EQ(layout.Ho, c.Ho);
        EXPECT_EQ(layout.W, c.Wo - 2);
        EXPECT_EQ(layout.H, c.Ho - 2);
    }
}

TEST(PlotPicture, TitleNamesChannelAndPeak)
{
    const struct {
        double peakX;
        bool xLog;
        const char* title;
    } cases[] = {
        {50, false, "mm/s   RMS    2    Max at 50.0 Hz"},
        {123.45, false, "mm/s   RMS    2    Max at 123.5 Hz"},  // halves away from zero
        {2, true, "mm/s   RMS    2    Max at 100.0 Hz"},        // a log axis holds log10 of the peak
        {std::log10(50.0), true, "mm/s   RMS    2    Max at 50.0 Hz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plotTitle("mm/s   RMS", 1, "Max at", c.peakX, c.xLog).toStdString(), c.title);
}

std::string joined(const QStringList& calls)
{
    return calls.join(QLatin1Char('\n')).toStdString();
}

// Every call the picture makes on a device, as text.
class RecordingCanvas : public PlotCanvas {
public:
    QSizeF textSize(const QString& text) override { return {100.0 * text.size(), 200}; }
    void text(double x, double y, const QString& text) override
    {
        calls << QString("text %1 %2 %3").arg(x).arg(y).arg(text);
    }
    void line(double x1, double y1, double x2, double y2) override
    {
        calls << QString("line %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    void dashedLine(int x1, int y1, int x2, int y2) override
    {
        calls << QString("dashed %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    void penStyle(int style) override { calls << QString("pen %1").arg(style); }
    QStringList calls;
};

// A control of 152 x 84 pixels: plot area 60 x 40 outside, 58 x 38 inside. On the device 15 twips per pixel
// from (1000, 2000).
struct DeviceCase {
    PlotLayout layout = plotLayout(152, 84);
    DevicePlacement at{15, 15, 1000, 2000};
    RecordingCanvas screen, device;
    Curve curve;
    PlotPicture picture;
    std::vector<PlotPoint> points;

    DeviceCase()
    {
        picture.bounds = {0, 10, 100, 0};
        picture.xUnit = "Hz";
        picture.title = "title";
    }
    void withData(std::vector<PlotPoint> p)
    {
        points = std::move(p);
        curve = buildCurve(points, {picture.bounds, layout.W, layout.H});
        picture.curve = &curve;
        picture.hasData = true;
    }
    QStringList draw()
    {
        drawPlot(picture, layout, screen, &device, at);
        return device.calls;
    }
};

TEST(PlotPicture, DeviceFrameAndNothingMoreBeforeTicks)
{
    DeviceCase c;
    c.withData({{0, 0}, {100, 10}});
    // Linear: C = (40 + 0) 15 + 1000, D = (40 + 58) 15 + 1000, A = (16 - 1) 15 + 2000, B = (16 + 37) 15 + 2000.
    EXPECT_EQ(joined(c.draw()), joined(QStringList{"text 2605 2585 Hz", "text 1600 2000 title", "pen 0",
                                                   "line 1600 2225 2470 2225", "line 1600 2795 2470 2795",
                                                   "line 1600 2795 1600 2225", "line 2470 2225 2470 2795", "pen 2"}));
    // Logarithmic axes: the frame on the plot area's edges.
    DeviceCase log;
    log.picture.xLog = log.picture.yLog = true;
    const QStringList calls = log.draw();
    EXPECT_EQ(joined(calls.mid(3, 4)), joined(QStringList{"line 1600 2825 2485 2825", "line 1600 2240 2485 2240",
                                                          "line 1600 2240 1600 2825", "line 2485 2825 2485 2240"}));
}

TEST(PlotPicture, DeviceTicksCentredAndGridInside)
{
    DeviceCase c;
    c.picture.xTicks = std::vector<double>{0, 50, 100, 120};  // 120 lies beyond xmax
    c.picture.yTicks = std::vector<double>{10, -1};
    const QStringList calls = c.draw();
    // x ticks at columns 0, 29 and 58, labels on row 16 + 40 + 7, centred by their width.
    EXPECT_EQ(joined(calls.mid(8)), joined(QStringList{
                                        "text 1550 2945 0",
                                        "dashed 1600 2225 1600 2795",  //
                                        "text 1935 2945 50",
                                        "dashed 2035 2225 2035 2795",  //
                                        "text 2320 2945 100",
                                        "dashed 2470 2225 2470 2795",  //
                                        // y tick 10 at row -1: its label centred on it, no grid line outside the area
                                        "text 1120 2125 10",
                                        "pen 0",
                                    }));
    // On a log axis a tick is compared by its log10: 1000 lies on the bound 3, 2000 beyond it.
    DeviceCase log;
    log.picture.bounds = {0, 2, 3, 0};
    log.picture.xLog = log.picture.yLog = true;
    log.picture.xTicks = std::vector<double>{1, 1000, 2000};
    log.picture.yTicks = std::vector<double>{};
    const QStringList logCalls = log.draw();
    EXPECT_EQ(joined(logCalls.filter("text").mid(2)), joined(QStringList{"text 1550 2945 1", "text 2270 2945 1000"}));
}

TEST(PlotPicture, DeviceCrosshairAndCurveHeldToTheArea)
{
    DeviceCase c;
    c.picture.xTicks = c.picture.yTicks = std::vector<double>{};
    c.withData({{0, 5}, {50, 20}, {100, 5}});  // the middle point lies far above the area
    c.picture.crosshairShown = true;
    c.picture.crossX = 50;
    c.picture.crossY = 5;
    c.picture.xReadout = "x:50";
    c.picture.yReadout = "y:5";
    const QStringList calls = c.draw();
    // Readouts at the title line's right end: (40 + 60 - 50 - 50 - 5) and (40 + 60 - 50) pixels.
    EXPECT_EQ(calls.mid(1, 3), (QStringList{"text 1600 2000 title", "text 925 2000 x:50", "text 1750 2000 y:5"}));
    // Crosshair at column 29, row R(37 - 19) = 18: across the frame; then the curve from (0, 18) up to the top
    // row and down to column 58, each end held to 0..59, 0..39.
    EXPECT_EQ(joined(calls.mid(10)), joined(QStringList{"pen 0", "line 1600 2509 2470 2509", "line 2035 2225 2035 2795",
                                                        "line 1600 2510 2035 2240", "line 2035 2240 2470 2510"}));
}

QImage render(const PlotPicture& picture, const PlotLayout& layout)
{
    QImage image(layout.Wc, layout.Hc, QImage::Format_RGB32);
    QPainter painter(&image);
    PlotPainter screen(painter, layout);
    drawPlot(picture, layout, screen);
    return image;
}

TEST(PlotPicture, ScreenGridAndCurveWhereTheMappingSays)
{
    const PlotLayout layout = plotLayout(300, 200);
    PlotPicture picture;
    picture.bounds = {0, 10, 100, 0};
    picture.xTicks = std::vector<double>{0, 20, 40, 60, 80, 100};
    picture.yTicks = std::vector<double>{0, 5, 10};
    const std::vector<PlotPoint> points = {{0, 2}, {30, 8}, {70, 4}};
    const PlotMapping map{picture.bounds, layout.W, layout.H};
    const Curve curve = buildCurve(points, map);
    picture.curve = &curve;
    picture.hasData = true;
    const QImage image = render(picture, layout);
    const int ox = PlotLayout::Lb + 1, oy = PlotLayout::Tb + 1;
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    // Grid: column of x = 40, row of y = 5 (the ones of xmax and ymax lie just outside the inside).
    EXPECT_EQ(image.pixel(ox + map.xToPixel(40), oy + 3), red);
    EXPECT_EQ(image.pixel(ox + 3, oy + map.yToPixel(5)), red);
    EXPECT_EQ(image.pixel(ox + 100, oy + map.yToPixel(0)), red);  // ymin on the bottom row
    // Curve: its points and a pixel on the line between the first two.
    for (const PlotPoint& p : points)
        EXPECT_EQ(image.pixel(ox + map.xToPixel(p.x), oy + map.yToPixel(p.y)), black) << p.x;
    const PixelPoint a = map.toPixel(points[0]), b = map.toPixel(points[1]);
    EXPECT_EQ(image.pixel(ox + (a.x + b.x) / 2, oy + (a.y + b.y) / 2), black);
    // Nothing of the plot outside the plot area.
    EXPECT_EQ(image.pixel(ox + layout.W + 3, oy + map.yToPixel(5)), qRgb(240, 240, 240));
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

TEST(PlotPicture, KeptCurveDrawsThePixelsOfEveryPoint)
{
    const PlotLayout layout = plotLayout(420, 260);
    PlotPicture picture;
    picture.xTicks = picture.yTicks = std::vector<double>{};
    const struct {
        const char* name;
        Bounds bounds;
        int count;
        double (*y)(int i);
    } cases[] = {
        {"dense, decaying",
         {0, 1.2, 500, -0.1},
         65536,
         [](int i) { return std::abs(std::sin(i * 0.013)) * std::exp(-i / 30000.0); }},
        {"dense noise over the top and bottom", {0, 1, 500, 0}, 40000, [](int i) { return std::sin(i * 7.1) * 1.5; }},
        {"sparse, one point in a few columns", {0, 10, 500, 0}, 300, [](int i) { return 5 + 4 * std::sin(i * 0.05); }},
        {"a handful of points", {0, 10, 500, 0}, 3, [](int i) { return 2.0 + 3 * i; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picture.bounds = c.bounds;
        std::vector<PlotPoint> points;
        for (int i = 0; i < c.count; ++i)
            points.push_back({i * 600.0 / c.count, c.y(i)});
        const PlotMapping map{picture.bounds, layout.W, layout.H};
        const Curve kept = buildCurve(points, map);
        picture.hasData = true;
        picture.curve = &kept;
        const QImage fromRuns = render(picture, layout);

        // The reference: the same picture without the curve, then every point's line drawn on its own.
        picture.hasData = false;
        QImage everyLine = render(picture, layout);
        {
            QPainter painter(&everyLine);
            painter.setClipRect(QRect(PlotLayout::Lb + 1, PlotLayout::Tb + 1, layout.W, layout.H));
            painter.setPen(QPen(Qt::black, 0));
            const std::vector<PixelPoint> every = everyPoint(points, map);
            const QPoint inside(PlotLayout::Lb + 1, PlotLayout::Tb + 1);
            painter.drawLine(QPoint(every[0].x, every[0].y) + inside, QPoint(every[0].x, every[0].y) + inside);
            for (std::size_t i = 1; i < every.size(); ++i)
                painter.drawLine(
                    QLineF(QPoint(every[i - 1].x, every[i - 1].y) + inside, QPoint(every[i].x, every[i].y) + inside));
        }
        EXPECT_EQ(differingPixels(fromRuns, everyLine), 0);
        if (c.count > 10000) {
            EXPECT_LT(kept.strokes.size(), points.size() / 20);
        }
    }
}

}  // namespace
