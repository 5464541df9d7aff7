#include "viewer/ppvzx/diagramview.h"

#include "platform/colour.h"
#include "platform/screenmetrics.h"
#include "viewer/ppvzx/diagram.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const QColor ink(Qt::black);
const QColor paper(Qt::white);
const QColor edge(Qt::gray);

}  // namespace

DiagramView::DiagramView(const extraGraph_::PpvzxDiagram& diagram, QWidget* parent)
    : QWidget(parent), diagram_(diagram), px_(screenmetrics::twipsPerPixelX()), py_(screenmetrics::twipsPerPixelY())
{
    setObjectName(QStringLiteral("diagram"));
    // The frame's title and border show through: only the diagram is painted.
    setAttribute(Qt::WA_NoSystemBackground);
}

QRectF DiagramView::toPixels(const QRectF& twips) const
{
    return {twips.left() / px_, twips.top() / py_, twips.width() / px_, twips.height() / py_};
}

QPointF DiagramView::toPixels(const QPointF& twips) const
{
    return {twips.x() / px_, twips.y() / py_};
}

const extraGraph_::DiagramMarker* DiagramView::edgeMark(const extraGraph_::MarkerRef& ref) const
{
    if (ref.ch < 0 || ref.ch > 3)
        return nullptr;
    const auto& markers = diagram_.number[std::size_t(ref.ch)];
    if (ref.k >= markers.size())
        return nullptr;
    const extraGraph_::DiagramMarker& m = markers[ref.k];
    return m.visible && !m.outward.isEmpty() ? &m : nullptr;
}

QString DiagramView::hoverTextAt(QPoint pos) const
{
    const extraGraph_::PpvzxDiagram& d = diagram_;
    const QPointF at = QPointF(pos.x() * px_, pos.y() * py_) - d.ppvzxOuter.topLeft() - d.ppvzxInner.topLeft();
    if (!QRectF(QPointF(0, 0), d.ppvzxInner.size()).contains(at))
        return {};
    const auto under = [&at](const extraGraph_::DiagramMarker& m) {
        return m.box.contains(at) || m.outward.boundingRect().contains(at);
    };
    // The marks at the edge lie over the markers inside: a peak beyond the axes is the one looked for first, the
    // last drawn of them first, so that where they share a place the highest peak answers.
    for (auto ref = d.edgeMarks.rbegin(); ref != d.edgeMarks.rend(); ++ref)
        if (const extraGraph_::DiagramMarker* m = edgeMark(*ref); m && under(*m))
            return m->hover;
    for (int ch = 3; ch >= 0; --ch) {
        const auto& markers = d.number[std::size_t(ch)];
        for (auto m = markers.rbegin(); m != markers.rend(); ++m)
            if (m->visible && m->outward.isEmpty() && under(*m))
                return m->hover;
    }
    return {};
}

bool DiagramView::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const QString text = hoverTextAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(e);
}

void DiagramView::paintEvent(QPaintEvent*)
{
    const extraGraph_::PpvzxDiagram& d = diagram_;
    QPainter p(this);
    p.setPen(ink);
    const auto drawLabel = [&](const extraGraph_::DiagramLabel& label) {
        if (label.visible)
            p.drawText(toPixels(label.box), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label.text);
    };
    drawLabel(d.xUnitLabel);
    drawLabel(d.xUnit);
    drawLabel(d.yUnitLabel);
    drawLabel(d.yUnit);

    // The diagram area: ticks and numbers, cut at its edge.
    const QRectF outer = toPixels(d.ppvzxOuter);
    if (outer.isEmpty())
        return;
    p.fillRect(outer, paper);
    p.setPen(edge);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    p.setPen(ink);
    p.setClipRect(outer);
    p.translate(outer.topLeft());
    for (const extraGraph_::DiagramLine& tick : d.yLine)
        if (tick.visible)
            p.drawLine(QLineF(toPixels(tick.line.p1()), toPixels(tick.line.p2())));
    for (const extraGraph_::DiagramLine& tick : d.xLine)
        if (tick.visible)
            p.drawLine(QLineF(toPixels(tick.line.p1()), toPixels(tick.line.p2())));
    for (const extraGraph_::DiagramLabel& label : d.yLabel)
        drawLabel(label);
    for (const extraGraph_::DiagramLabel& label : d.xLabel)
        drawLabel(label);

    // The plot area: frame, markers and limit lines, cut at its edge.
    const QRectF inner = toPixels(d.ppvzxInner);
    if (inner.isEmpty())
        return;
    p.setClipRect(inner, Qt::IntersectClip);
    p.translate(inner.topLeft());
    const QRectF border = toPixels(d.ppvzxInnerBorder);
    p.drawRect(border.adjusted(0, 0, -1, -1));
    for (const auto& markers : d.number)
        for (const extraGraph_::DiagramMarker& m : markers)
            if (m.visible && m.outward.isEmpty())
                p.drawText(toPixels(m.box), Qt::AlignCenter | Qt::TextDontClip, m.text);
    for (const QPolygonF& line : d.limitLines) {
        QPolygonF pixels;
        pixels.reserve(line.size());
        for (const QPointF& point : line)
            pixels << toPixels(point);
        p.drawPolyline(pixels);
    }
    // The marks of peaks beyond the axes over everything else, in the drawing's order (the highest peak last):
    // each its number, unless a later one's covers it, and its triangle, open, in its channel's colour.
    for (const extraGraph_::MarkerRef& ref : d.edgeMarks) {
        const extraGraph_::DiagramMarker* m = edgeMark(ref);
        if (!m)
            continue;
        p.setPen(ink);
        if (!m->numberCovered)
            p.drawText(toPixels(m->box), Qt::AlignCenter | Qt::TextDontClip, m->text);
        QPolygonF triangle;
        for (const QPointF& corner : m->outward)
            triangle << toPixels(corner);
        p.setPen(colour::fromBgr(m->colour));
        p.drawPolygon(triangle);
    }
}
