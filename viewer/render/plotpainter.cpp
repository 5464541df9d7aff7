/*
 * Draws the plot on a QPainter and collects single lines to send them in one call. The drawing
 * methods first ask use for their layer, which sets clip and pen only when the layer changes: text
 * is cut to the outside of the plot area, lines to its inside. Waiting lines are drawn with
 * whatever state the painter has when flush runs, so flush has to come before a change of that
 * state.
 */
#include "viewer/render/plotpainter.h"

#include <QFontMetricsF>

namespace plot {

PlotPainter::PlotPainter(QPainter& painter, const PlotLayout& layout, const PlotColours& colours)
    : painter_(painter), colours_(colours)
{
    const QRect control(0, 0, layout.Wc, layout.Hc);
    const QRect area(layout.left, PlotLayout::Tb, layout.Wo, layout.Ho);
    inside_ = area.adjusted(PlotLayout::border, PlotLayout::border, -PlotLayout::border, -PlotLayout::border);
    outside_ = QRegion(control).subtracted(QRegion(area));
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setClipping(false);
    painter_.fillRect(control, colours_.background);
    painter_.fillRect(area, colours_.border);
    painter_.fillRect(inside_, colours_.area);
}

PlotPainter::~PlotPainter()
{
    // Lines may still be waiting here, so the QPainter must outlive this object.
    flush();
}

void PlotPainter::flush()
{
    if (pending_.empty())
        return;
    painter_.drawLines(pending_.data(), int(pending_.size()));
    pending_.clear();
}

QSizeF PlotPainter::textSize(const QString& text)
{
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void PlotPainter::text(double x, double y, const QString& text)
{
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    use(Layer::background);
    // drawText takes the baseline, while y is the top of the text.
    painter_.drawText(QPointF(x, y + metrics.ascent()), text);
}

void PlotPainter::use(Layer layer)
{
    if (layer == layer_)
        return;
    // Waiting lines still need the old clip and pen.
    flush();
    layer_ = layer;
    if (layer == Layer::background) {
        painter_.setClipRegion(outside_);
        painter_.setPen(colours_.text);
    } else {
        painter_.setClipRect(inside_);
        painter_.setPen(QPen(layer == Layer::grid ? colours_.grid : colours_.curve, 0));
    }
}

void PlotPainter::line(double x1, double y1, double x2, double y2)
{
    use(Layer::inside);
    pending_.emplace_back(x1, y1, x2, y2);
}

void PlotPainter::strokes(std::span<const QLine> lines, int dx, int dy)
{
    // Drawn from the curve's own array in one call: a repaint builds nothing.
    use(Layer::inside);
    // Lines queued earlier go out first, and the shift below must not move them.
    flush();
    painter_.translate(dx, dy);
    painter_.drawLines(lines.data(), int(lines.size()));
    painter_.translate(-dx, -dy);
}

void PlotPainter::dashedLine(int x1, int y1, int x2, int y2)
{
    use(Layer::grid);
    painter_.drawLine(x1, y1, x2, y2);
}

}  // namespace plot
