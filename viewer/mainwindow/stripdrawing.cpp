#include "viewer/mainwindow/stripdrawing.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace stripdrawing {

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

void renderStrip(QPainter& p, const StripLook& look, const StripData& d)
{
    const int w = d.width, h = d.rows;
    if (w <= 0 || h <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, w, h, look.background);

    QPen dotted(look.grid, 0, Qt::DotLine);
    p.setPen(dotted);
    for (int y : d.gridRows)
        p.drawLine(0, y, w - 1, y);
    const double spacing = double(w - 1) / (look.ampDivisions + 1);
    for (int k = 1; k <= look.ampDivisions; ++k) {
        const int x = int(std::nearbyint(k * spacing));
        p.drawLine(x, 0, x, h - 1);
    }
    p.setPen(QPen(look.grid, 0, Qt::SolidLine));
    p.drawLine(0, 0, 0, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);

    if (!d.rsMin || !d.rsMax)
        return;
    p.setPen(QPen(look.sample, 0, Qt::SolidLine, Qt::FlatCap));
    auto column = [&](float v) { return amplitudeColumn(v, w, d.fullScale); };
    // Rows whose values are not numbers are left out: the trace starts again at the next good row.
    if (look.lineMode) {
        QPolygon trace;
        trace.reserve(2 * h + 1);
        auto flush = [&] {
            if (trace.size() > 1)
                p.drawPolyline(trace);
            else if (trace.size() == 1)
                p.drawPoint(trace[0]);
            trace.clear();
        };
        for (int r = 0; r < h; ++r) {
            const float lo = d.rsMin[r], hi = d.rsMax[r];
            if (!std::isfinite(lo) || !std::isfinite(hi)) {
                flush();
                continue;
            }
            if (trace.isEmpty())
                trace << QPoint(column(lo), r);
            trace << QPoint(column(lo), r) << QPoint(column(hi), r);
        }
        flush();
    } else {
        QPolygon points;
        points.reserve(2 * h);
        for (int r = 0; r < h; ++r) {
            const float lo = d.rsMin[r], hi = d.rsMax[r];
            if (std::isfinite(lo))
                points << QPoint(column(lo), r);
            if (std::isfinite(hi))
                points << QPoint(column(hi), r);
        }
        p.drawPoints(points);
    }
}

QImage renderStripImage(const StripLook& look, const StripData& data)
{
    QImage image(data.width, data.rows, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter p(&image);
    renderStrip(p, look, data);
    return image;
}

}  // namespace stripdrawing
