/*
 * Draws a small page sketch with a QPainter: the sheet first, then the blocks inside its margin.
 * drawLayoutSketch sets pen and brush and works out the rectangles; columns, diagram and spectrum
 * draw into the rectangle they are given with that state, and columns calls trace for each column.
 * The blocks are fractions of the sheet, so the sketch scales with the target.
 */
#include "viewer/render/layoutsketch.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace render {

namespace {

// A trace down a column: a few swings of a damped wave.
void trace(QPainter& p, const QRectF& column)
{
    QPainterPath path;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double f = double(i) / steps;
        // Five half swings that die away; the factor 0.42 is under half the column's width, so the
        // curve cannot cross the column's edges.
        const double swing = std::sin(f * 5 * std::numbers::pi) * std::exp(-2.5 * f) * 0.42;
        const QPointF at(column.center().x() + swing * column.width(), column.top() + f * column.height());
        i == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    p.drawPath(path);
}

void columns(QPainter& p, const QRectF& area, int n)
{
    p.drawRect(area);
    const double w = area.width() / n;
    for (int k = 0; k < n; ++k) {
        const QRectF column(area.left() + k * w, area.top(), w, area.height());
        // The frame already gives column 0 its left edge, so n columns need n - 1 dividers.
        if (k > 0)
            p.drawLine(QPointF(column.left(), area.top()), QPointF(column.left(), area.bottom()));
        trace(p, column.adjusted(1, 1, -1, -1));
    }
}

// A PPV/ZX diagram: frame, a rising limit line and a few points.
void diagram(QPainter& p, const QRectF& area)
{
    p.drawRect(area);
    p.drawLine(QPointF(area.left(), area.bottom() - area.height() * 0.25),
               QPointF(area.right(), area.top() + area.height() * 0.2));
    const double dots[][2] = {{0.25, 0.7}, {0.45, 0.55}, {0.6, 0.75}, {0.8, 0.45}};
    for (const auto& d : dots)
        p.drawEllipse(QPointF(area.left() + d[0] * area.width(), area.top() + d[1] * area.height()), 0.8, 0.8);
}

// A spectrum: frame and a curve falling from a peak.
void spectrum(QPainter& p, const QRectF& area)
{
    p.drawRect(area);
    QPainterPath path;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const double f = double(i) / steps;
        // A bell curve on a floor of 0.05: at f = 0.25 (step 4) it reaches 0.8 + 0.05 = 0.85 of
        // the height, so the peak stays inside the frame.
        const double v = std::exp(-std::pow((f - 0.25) * 5, 2)) * 0.8 + 0.05;
        const QPointF at(area.left() + f * area.width(), area.bottom() - v * area.height());
        i == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    p.drawPath(path);
}

}  // namespace

void drawLayoutSketch(QPainter& painter, const QRectF& target, LayoutSketch kind)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen ink = painter.pen();
    // Width 0 is Qt's cosmetic pen, one pixel wide at any painter scale.
    ink.setWidthF(0);
    painter.setPen(ink);
    painter.setBrush(Qt::white);
    const QRectF sheet = target.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRect(sheet);
    // Only the sheet is filled; a brush left on would also fill the curves.
    painter.setBrush(Qt::NoBrush);
    const double m = std::max(1.5, sheet.width() * 0.08);
    const QRectF inside = sheet.adjusted(m, m, -m, -m);
    const double headerBand = inside.height() * 0.12;
    if (kind == LayoutSketch::fourSpectra) {
        const QRectF body = inside.adjusted(0, headerBand, 0, 0);
        const double w = body.width() / 2, h = body.height() / 2;
        for (int i = 0; i < 4; ++i)
            spectrum(painter,
                     QRectF(body.left() + (i % 2) * w, body.top() + (i / 2) * h, w, h).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
        return;
    }
    // The info block under the header, then the body.
    const QRectF info(inside.left(), inside.top() + headerBand, inside.width(), inside.height() * 0.14);
    painter.drawRect(info);
    // The body starts 0.12 + 0.14 + 0.05 = 0.31 of the inner height down and ends at the inner
    // bottom edge.
    const QRectF body(inside.left(), info.bottom() + inside.height() * 0.05, inside.width(),
                      inside.bottom() - info.bottom() - inside.height() * 0.05);
    switch (kind) {
    case LayoutSketch::samplesOnly: columns(painter, body, 3); break;
    case LayoutSketch::samplesAndInfo: {
        const double split = body.width() * 2 / 3;
        columns(painter, QRectF(body.left(), body.top(), split, body.height()), 2);
        // On a sheet 100 wide, m is 8 and the body 84: the columns take 56, the gap 4, and 24
        // remain for the box, which is square unless the body is lower.
        const double side = body.width() - split - m / 2;
        diagram(painter, QRectF(body.left() + split + m / 2, body.top(), side, std::min(side, body.height())));
        break;
    }
    default: diagram(painter, body); break;
    }
    painter.restore();
}

}  // namespace render
