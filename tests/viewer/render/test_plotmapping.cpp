// The x/y plot's arithmetic: values to pixels, labels and readouts, and the curve kept as column runs.
#include "viewer/render/plotcurve.h"
#include "viewer/render/plotmapping.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <limits>

using namespace plot;

namespace {

TEST(PlotMapping, ValuesToPixels)
{
    const PlotMapping m{{0, 5, 500, 0}, 400, 200};  // xmin, ymax, xmax, ymin
    const struct {
        double x, y;
        std::int32_t px, py;
    } cases[] = {
        {0, 0, 0, 199},           // xmin at column 0, ymin on the bottom row
        {500, 5, 400, -1},        // xmax at column W and ymax at row -1: both just outside
        {250, 2.5, 200, 99},      //
        {0.625, 0.0125, 0, 198},  // 0.5 and 198.5: halves to even
        {1.875, 0.0375, 2, 198},  // 1.5 and 196.5
        {-10, 6, -8, -41},        // outside the bounds, outside the area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(m.xToPixel(c.x), c.px);
        EXPECT_EQ(m.yToPixel(c.y), c.py);
        EXPECT_EQ(m.toPixel({c.x, c.y}), (PixelPoint{c.px, c.py}));
    }
    // A logarithmic axis is handed log10 values: bounds 0..log10(500).
    const PlotMapping log{{0, 2, std::log10(500.0), 0}, 400, 200};
    EXPECT_EQ(log.xToPixel(std::log10(500.0)), 400);
    EXPECT_EQ(log.xToPixel(1), 148);  // 10 Hz: 400 / 2.69897 = 148.2
}

TEST(PlotMapping, FarAndBrokenValuesStayWholeNumbers)
{
    const PlotMapping m{{0, 1, 1, 0}, 100, 100};
    EXPECT_EQ(m.xToPixel(1e300), 1 << 20);
    EXPECT_EQ(m.yToPixel(1e300), -(1 << 20));
    EXPECT_EQ(m.xToPixel(-std::numeric_limits<double>::infinity()), -(1 << 20));
    EXPECT_EQ(m.xToPixel(std::nan("")), 0);
    const PlotMapping flat{{3, 1, 3, 1}, 100, 100};  // equal bounds: no division result to round
    EXPECT_EQ(flat.xToPixel(3), 0);
    EXPECT_EQ(flat.yToPixel(2), -(1 << 20));
}

TEST(PlotMapping, TickLabelsAndReadouts)
{
    const struct {
        double v;
        const char* label;
        const char* readout;
    } cases[] = {
        {12.345, "12.3", "12.3"},
        {0.004, "0.004", "0"},
        {1234, "1230", "1230"},
        {3, "3", "3"},
        {100, "100", "100"},
        {0.0123, "0.0123", "0.01"},
        {-2.5, "-2.5", "-2.5"},
        {0.0001, "0.0001", "0"},
        {1e15, "1E+15", "1000000000000000"},
        {0.1 + 0.2, "0.3", "0.3"},
        {7.07107, "7.07", "7.07"},
        {123456, "123000", "123000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(tickLabel(c.v).toStdString(), c.label);
        EXPECT_EQ(formatAxisValue(c.v).toStdString(), c.readout);
    }
}

std::vector<PlotPoint> points(std::initializer_list<std::pair<double, double>> list)
{
    std::vector<PlotPoint> p;
    for (auto [x, y] : list)
        p.push_back({x, y});
    return p;
}

// Ten columns for x = 0..10.
const PlotMapping tenColumns{{0, 10, 10, 0}, 10, 11};

TEST(PlotCurve, ColumnsShowTheirHighestPointAndFillFromTheRight)
{
    const struct {
        const char* name;
        std::vector<PlotPoint> curve;
        std::vector<std::int32_t> columnPoint;
    } cases[] = {
        {"several points in one column: the largest y",
         points({{0, 1}, {2, 3}, {2.2, 7}, {2.4, 5}, {5, 2}}),
         {0, 2, 2, 4, 4, 4, 4, 4, 4, 4}},
        {"equal y: the first stays", points({{1, 1}, {1.3, 6}, {1.4, 6}, {3, 2}}), {1, 1, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"the first point yields to a higher one", points({{0, 5}, {0.2, 8}, {4, 1}}), {1, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        // Columns right of the last point show the last point of the array, even one not drawn.
        {"points beyond the width end the curve",
         points({{0, 1}, {3, 2}, {11, 9}, {4, 9}}),
         {0, 1, 1, 1, 3, 3, 3, 3, 3, 3}},
        {"a point left of the plot takes no column", points({{-3, 9}, {1, 1}}), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildCurve(c.curve, tenColumns).columnPoint, c.columnPoint);
    }
    EXPECT_EQ(buildCurve({}, tenColumns).columnPoint, std::vector<std::int32_t>(10, -1));
    EXPECT_TRUE(buildCurve({}, tenColumns).path.empty());
}

TEST(PlotCurve, RunsKeepFirstExtremesAndLastInTheirOrder)
{
    // Column 2 gets rows 7, 9, 0, 3, 8 (y = 3, 1, 9, 6, 2 on an 11-row area).
    const std::vector<PlotPoint> curve = points({{0, 5}, {2, 3}, {2.1, 1}, {2.2, 9}, {2.3, 6}, {2.4, 2}, {6, 5}});
    const std::vector<PixelPoint> expected = {{0, 4}, {2, 7}, {2, 9}, {2, 0}, {2, 8}, {6, 4}};
    EXPECT_EQ(buildCurve(curve, tenColumns).path, expected);
    EXPECT_EQ(everyPoint(curve, tenColumns).size(), curve.size());
    // A point beyond the width ends the polyline.
    EXPECT_EQ(everyPoint(points({{0, 1}, {10, 1}, {11, 1}, {5, 1}}), tenColumns).size(), 2u);
}

QImage drawn(const std::vector<PixelPoint>& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    std::vector<QLine> lines;
    for (std::size_t i = 1; i < path.size(); ++i)
        lines.emplace_back(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y);
    painter.drawPoint(path.front().x, path.front().y);
    painter.drawLines(lines.data(), int(lines.size()));
    return image;
}

// A noisy spectrum of 131,072 lines in a plot 300 pixels wide, partly off the area at both ends: the runs draw
// the same pixels as the polyline through every point, with a path that follows the width.
TEST(PlotCurve, RunsDrawThePixelsOfEveryPoint)
{
    std::vector<PlotPoint> curve;
    unsigned s = 1;
    for (int i = 0; i < 131072; ++i) {
        s = s * 1103515245u + 12345u;
        const double noise = double((s >> 8) & 0xffff) / 65536.0;
        curve.push_back({i * 600.0 / 131072, 40 * noise * std::exp(-i / 20000.0) + (i % 5000 == 0 ? 80 : 0)});
    }
    const PlotMapping m{{0, 50, 500, 0}, 300, 150};
    const Curve kept = buildCurve(curve, m);
    EXPECT_LE(kept.path.size(), 4u * 301 + 1);
    const QSize size(320, 170);
    const QImage a = drawn(kept.path, size), b = drawn(everyPoint(curve, m), size);
    int differ = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differ++ < 10)
                ADD_FAILURE() << x << "," << y << " runs " << std::hex << a.pixel(x, y) << " every " << b.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

}  // namespace
