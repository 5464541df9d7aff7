#pragma once
// The yardstick of the printing benchmarks: polylines in twips drawn with QPainter::drawPolyline straight onto
// an A4 QPdfWriter of the given resolution, no margins; the seconds it took.
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QString>
#include <vector>

#include "bench/stopwatch.h"

namespace benchfiles {

inline double straightToPdf(const std::vector<QPolygonF>& lines, const QString& file, int resolution)
{
    const auto start = Clock::now();
    QPdfWriter writer(file);
    writer.setResolution(resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.scale(resolution / 1440.0, resolution / 1440.0);
    painter.setPen(QPen(Qt::black, 0));
    for (const QPolygonF& line : lines)
        painter.drawPolyline(line);
    painter.end();
    return seconds(start);
}

}  // namespace benchfiles
