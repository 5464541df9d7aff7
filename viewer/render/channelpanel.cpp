#include "viewer/render/channelpanel.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "viewer/render/axis.h"

namespace render {

namespace {

// The trace of each row as one span of columns [from, to]. In line mode a row's span runs from its minimum to
// its maximum, with the second half of the step from the previous row's maximum and the first half of the
// step to the next row's minimum, so the trace zig-zags through every row and a row whose samples spread
// widely shows as a bar; rows that are not numbers break it. In dot mode each end is a span of its own.
template <class Fill>
void forEachTraceSpan(const ChannelPanel& panel, int width, Fill fill)
{
    const int rows = std::min<int>(panel.rows, int(std::min(panel.rowMin.size(), panel.rowMax.size())));
    const std::span<const float> lo = panel.rowMin, hi = panel.rowMax;
    auto column = [&](float v) { return axis::amplitudeColumn(v, width, panel.fullScale); };
    auto finite = [&](int r) { return std::isfinite(lo[std::size_t(r)]) && std::isfinite(hi[std::size_t(r)]); };
    if (!panel.look.lineMode) {
        for (int r = 0; r < rows; ++r) {
            if (std::isfinite(lo[std::size_t(r)]))
                fill(r, column(lo[std::size_t(r)]), column(lo[std::size_t(r)]));
            if (std::isfinite(hi[std::size_t(r)]))
                fill(r, column(hi[std::size_t(r)]), column(hi[std::size_t(r)]));
        }
        return;
    }
    for (int r = 0; r < rows; ++r) {
        if (!finite(r))
            continue;
        const int a = column(lo[std::size_t(r)]), b = column(hi[std::size_t(r)]);
        int from = std::min(a, b), to = std::max(a, b);
        if (r > 0 && finite(r - 1)) {
            const int before = column(hi[std::size_t(r - 1)]);
            const int half = before + (a - before) / 2;
            from = std::min(from, half);
            to = std::max(to, half);
        }
        if (r + 1 < rows && finite(r + 1)) {
            const int half = b + (column(lo[std::size_t(r + 1)]) - b) / 2;
            from = std::min(from, half);
            to = std::max(to, half);
        }
        fill(r, from, to);
    }
}

// Columns of the inner amplitude grid: ampDivisions + 1 equal parts between the two borders.
std::vector<int> gridColumns(int width, int ampDivisions)
{
    std::vector<int> columns;
    const double spacing = double(width - 1) / (ampDivisions + 1);
    for (int k = 1; k <= ampDivisions; ++k)
        columns.push_back(int(std::nearbyint(k * spacing)));
    return columns;
}

// The screen's own pictures: the strip's pixels written straight into the image, many times faster than
// stroking the same lines with thousands of rows and wide spans. The grid is dotted one pixel on, two off.
class PixelWriter {
public:
    // The image's pixels are taken once (a scan line asked for each span would check for sharing every time).
    PixelWriter(QImage& image, const QRect& strip)
        : bits_(image.bits()),
          bytesPerLine_(image.bytesPerLine()),
          strip_(strip.intersected(image.rect())),
          origin_(strip.topLeft())
    {
    }

    void fillStrip(QRgb colour)
    {
        for (int y = strip_.top(); y <= strip_.bottom(); ++y) {
            QRgb* line = scanLine(y);
            std::fill(line + strip_.left(), line + strip_.right() + 1, colour);
        }
    }
    // Columns from..to of row, in the strip's pixels, clipped to the strip.
    void span(int row, int from, int to, QRgb colour)
    {
        if (from > to)
            std::swap(from, to);
        const int y = origin_.y() + row;
        from = std::max(origin_.x() + from, strip_.left());
        to = std::min(origin_.x() + to, strip_.right());
        if (from > to || y < strip_.top() || y > strip_.bottom())
            return;
        QRgb* line = scanLine(y);
        std::fill(line + from, line + to + 1, colour);
    }
    void pixel(int x, int y, QRgb colour) { span(y, x, x, colour); }

private:
    QRgb* scanLine(int y) const { return reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * bytesPerLine_); }

    uchar* bits_;
    qsizetype bytesPerLine_;
    QRect strip_;
    QPoint origin_;
};

void writeStrip(QImage& image, const QRect& target, const ChannelPanel& panel)
{
    const int w = target.width(), h = panel.rows;
    PixelWriter out(image, target);
    out.fillStrip(panel.look.background.rgb());
    const QRgb grid = panel.look.grid.rgb();
    for (int y : panel.gridRows)
        if (y >= 0 && y < h)
            for (int x = 0; x < w; x += 3)
                out.pixel(x, y, grid);
    for (int x : gridColumns(w, panel.look.ampDivisions))
        for (int y = 0; y < h; y += 3)
            out.pixel(x, y, grid);
    for (int y = 0; y < h; ++y) {
        out.pixel(0, y, grid);
        out.pixel(w - 1, y, grid);
    }
    const QRgb sample = panel.look.sample.rgb();
    forEachTraceSpan(panel, w, [&](int r, int from, int to) { out.span(r, from, to, sample); });
}

// Any other device: the same geometry with the painter, in the strip's pixels and rows scaled to the target.
void paintStrip(QPainter& p, const QRect& target, const ChannelPanel& panel)
{
    const int w = target.width(), h = panel.rows;
    const double rowHeight = double(target.height()) / h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(target.topLeft());
    p.scale(1, rowHeight);
    p.fillRect(QRectF(0, 0, w, h), panel.look.background);
    // Dotted as on the screen: one of the screen's pixels on, two off, whatever the device's resolution.
    auto dotted = [&](double pixel) {
        QPen pen(panel.look.grid, 0, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({std::max(1.0, pixel), 2 * std::max(1.0, pixel)});
        return pen;
    };
    const double pixel = panel.width > 0 ? double(w) / panel.width : 1;
    p.setPen(dotted(pixel));
    for (int y : panel.gridRows)
        if (y >= 0 && y < h)
            p.drawLine(QLineF(0, y + 0.5, w, y + 0.5));
    p.setPen(dotted(rowHeight));
    for (int x : gridColumns(w, panel.look.ampDivisions))
        p.drawLine(QLineF(x + 0.5, 0, x + 0.5, h));
    p.fillRect(QRectF(0, 0, 1, h), panel.look.grid);
    p.fillRect(QRectF(w - 1, 0, 1, h), panel.look.grid);
    p.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    forEachTraceSpan(panel, w, [&](int r, int from, int to) {
        if (from > to)
            std::swap(from, to);
        p.fillRect(QRectF(from, r, to - from + 1, 1), panel.look.sample);
    });
    p.restore();
}

// The image a painter draws on, when it may be written pixel by pixel at target: a 32-bit picture, moved by
// whole pixels at most, one row per pixel, nothing clipped.
QImage* writableImage(QPainter& p, const QRect& target, int rows)
{
    QPaintDevice* device = p.device();
    if (!device || device->devType() != QInternal::Image || p.hasClipping() || target.height() != rows)
        return nullptr;
    const QTransform t = p.combinedTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return image;
    default: return nullptr;
    }
}

}  // namespace

void drawStrip(QPainter& painter, const QRect& target, const ChannelPanel& panel)
{
    if (target.width() <= 0 || target.height() <= 0 || panel.rows <= 0)
        return;
    if (QImage* image = writableImage(painter, target, panel.rows)) {
        const QTransform t = painter.combinedTransform();
        writeStrip(*image, target.translated(int(t.dx()), int(t.dy())), panel);
        return;
    }
    paintStrip(painter, target, panel);
}

void drawMarkerLines(QPainter& painter, const std::vector<MarkerLine>& lines, const QPointF& origin)
{
    painter.save();
    painter.translate(origin);
    for (const MarkerLine& l : lines) {
        painter.setPen(QPen(l.colour, 0));
        painter.drawLine(l.line);
    }
    painter.restore();
}

void drawTimeLabels(QPainter& painter, const QRect& column, const std::vector<TimeLabel>& labels, int visibleTop,
                    int visibleBottom, double rowHeight)
{
    const int h = painter.fontMetrics().height();
    const int shownTop = std::max(0, visibleTop);
    const int shownEnd = std::min(column.height(), visibleBottom + 1);
    // Where a label goes: centred on its row, but whole inside the part that shows, as on paper. Only a label whose
    // row (its grid line) shows is drawn.
    struct Placed {
        int top;
        bool moved;
        const TimeLabel* label;
    };
    std::vector<Placed> placed;
    // Labels are in row order: start at the first one that can lie in the part that shows.
    auto first = std::lower_bound(labels.begin(), labels.end(), double(shownTop) - 1,
                                  [rowHeight](const TimeLabel& l, double top) { return l.row * rowHeight < top; });
    for (auto it = first; it != labels.end(); ++it) {
        const int row = int(std::nearbyint(it->row * rowHeight));
        if (row >= shownEnd)
            break;
        if (row < shownTop || shownEnd - shownTop < h)
            continue;
        const int centred = row - h / 2;
        const int top = std::clamp(centred, shownTop, shownEnd - h);
        placed.push_back({top, top != centred, &*it});
    }
    // A label moved in from an edge gives way to its neighbour where it would lie over it.
    std::vector<const Placed*> kept;
    const auto apart = [&kept, h](const Placed& p) {
        return std::all_of(kept.begin(), kept.end(), [&](const Placed* k) { return std::abs(k->top - p.top) >= h; });
    };
    for (bool moved : {false, true})
        for (const Placed& p : placed)
            if (p.moved == moved && apart(p))
                kept.push_back(&p);
    for (const Placed* p : kept)
        painter.drawText(QRect(column.left(), column.top() + p->top, column.width(), h), Qt::AlignCenter,
                         p->label->text);
}

void drawAmplitudeScale(QPainter& painter, const QRect& band, const QString& fs)
{
    if (fs.isEmpty())
        return;
    const QFontMetrics fm = painter.fontMetrics();
    const int top = band.top() + 1;
    const int h = fm.height();
    const int w = band.width();
    painter.drawText(QRect(band.left() + 1, top, w, h), Qt::AlignLeft | Qt::AlignVCenter, QLatin1Char('-') + fs);
    painter.drawText(QRect(band.left() + w / 2 - fm.horizontalAdvance(QLatin1Char('0')) / 2, top, w, h),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
    // The number printed with a blank in place of its sign ends one pixel from the right edge.
    const int x = w - 1 - 1 - fm.horizontalAdvance(QLatin1Char('-') + fs) + fm.horizontalAdvance(QLatin1Char('-'));
    painter.drawText(QRect(band.left() + x, top, w - x, h), Qt::AlignLeft | Qt::AlignVCenter, fs);
}

void drawChannelPanel(QPainter& painter, const QRect& target, const ChannelPanel& panel, const PanelLayout& layout)
{
    const QRect strip = target.adjusted(layout.timeColumnWidth, layout.scaleBandHeight, 0, 0);
    if (layout.scaleBandHeight > 0)
        drawAmplitudeScale(painter, QRect(strip.left(), target.top(), strip.width(), layout.scaleBandHeight),
                           panel.fullScaleText);
    if (panel.rows <= 0 || strip.width() <= 0 || strip.height() <= 0)
        return;
    const double rowHeight = double(strip.height()) / panel.rows;
    if (layout.timeColumnWidth > 0)
        drawTimeLabels(painter, QRect(target.left(), strip.top(), layout.timeColumnWidth, strip.height()),
                       panel.timeLabels, 0, strip.height(), rowHeight);
    drawStrip(painter, strip, panel);
    painter.save();
    painter.translate(strip.topLeft());
    painter.scale(panel.width > 0 ? double(strip.width()) / panel.width : 1, rowHeight);
    drawMarkerLines(painter, panel.lines);
    painter.restore();
}

QImage stripImage(const ChannelPanel& panel, int width)
{
    if (width <= 0 || panel.rows <= 0)
        return QImage();
    QImage image(width, panel.rows, QImage::Format_RGB32);
    if (!image.isNull())
        writeStrip(image, image.rect(), panel);
    return image;
}

}  // namespace render
