#include "viewer/mainwindow/stripdrawing.h"

#include <algorithm>
#include <cmath>

namespace stripdrawing {

namespace {

// Pixels of the trace on each row as one span [from, to], filled straight into the picture: with thousands of
// rows and wide spans this is many times faster than stroking the same lines.
class SpanWriter {
public:
    SpanWriter(QImage& image, QRgb colour)
        : image_(image)
        , colour_(colour)
        , width_(image.width())
    {
    }
    void fill(int row, int from, int to)
    {
        if (from > to)
            std::swap(from, to);
        from = std::max(from, 0);
        to = std::min(to, width_ - 1);
        if (from > to || row < 0 || row >= image_.height())
            return;
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        std::fill(line + from, line + to + 1, colour_);
    }

private:
    QImage& image_;
    QRgb colour_;
    int width_;
};

// Dotted lines (one pixel on, two off) and the two solid borders, written straight into the picture.
void drawGrid(QImage& image, const StripLook& look, const StripData& d)
{
    const int w = d.width, h = d.rows;
    const QRgb grid = look.grid.rgb();
    auto pixel = [&](int x, int y) { reinterpret_cast<QRgb*>(image.scanLine(y))[x] = grid; };
    for (int y : d.gridRows)
        if (y >= 0 && y < h)
            for (int x = 0; x < w; x += 3)
                pixel(x, y);
    const double spacing = double(w - 1) / (look.ampDivisions + 1);
    for (int k = 1; k <= look.ampDivisions; ++k) {
        const int x = int(std::nearbyint(k * spacing));
        for (int y = 0; y < h; y += 3)
            pixel(x, y);
    }
    for (int y = 0; y < h; ++y) {
        pixel(0, y);
        pixel(w - 1, y);
    }
}

}  // namespace

QColor fromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int amplitudeColumn(double v, int width, double fullScale)
{
    const double centre = std::nearbyint(width / 2.0);
    const double x = v * (width / 2.0) / fullScale + centre;
    if (std::isnan(x))
        return int(centre);
    return int(std::nearbyint(std::clamp(x, -32768.0, 32767.0)));
}

QImage renderStripImage(const StripLook& look, const StripData& d)
{
    if (d.width <= 0 || d.rows <= 0)
        return QImage();
    QImage image(d.width, d.rows, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(look.background);
    drawGrid(image, look, d);
    if (!d.rsMin || !d.rsMax)
        return image;

    SpanWriter trace(image, look.sample.rgb());
    auto column = [&](float v) { return amplitudeColumn(v, d.width, d.fullScale); };
    auto finite = [&](int r) { return std::isfinite(d.rsMin[r]) && std::isfinite(d.rsMax[r]); };
    if (!look.lineMode) {
        for (int r = 0; r < d.rows; ++r) {
            if (std::isfinite(d.rsMin[r]))
                trace.fill(r, column(d.rsMin[r]), column(d.rsMin[r]));
            if (std::isfinite(d.rsMax[r]))
                trace.fill(r, column(d.rsMax[r]), column(d.rsMax[r]));
        }
        return image;
    }
    // Each row: its own bar from minimum to maximum, the second half of the step from the previous row's
    // maximum and the first half of the step to the next row's minimum; together one span.
    for (int r = 0; r < d.rows; ++r) {
        if (!finite(r))
            continue;
        const int lo = column(d.rsMin[r]), hi = column(d.rsMax[r]);
        int from = std::min(lo, hi), to = std::max(lo, hi);
        if (r > 0 && finite(r - 1)) {
            const int before = column(d.rsMax[r - 1]);
            const int half = before + (lo - before) / 2;
            from = std::min(from, half);
            to = std::max(to, half);
        }
        if (r + 1 < d.rows && finite(r + 1)) {
            const int half = hi + (column(d.rsMin[r + 1]) - hi) / 2;
            from = std::min(from, half);
            to = std::max(to, half);
        }
        trace.fill(r, from, to);
    }
    return image;
}

}  // namespace stripdrawing
