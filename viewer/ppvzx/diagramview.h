#pragma once
// The one widget that shows the PPV/ZX diagram: it paints the items the drawing left (titles, ticks, numbers,
// frame, markers, limit lines) and answers a hover over a marker with the marker's values. It covers the
// frame that holds the diagram, whose coordinates the items' are. Painting only reads the items.
#include <QString>
#include <QWidget>

namespace extraGraph_ {
struct DiagramMarker;
struct MarkerRef;
struct PpvzxDiagram;
}  // namespace extraGraph_

class DiagramView : public QWidget {
    Q_OBJECT
public:
    DiagramView(const extraGraph_::PpvzxDiagram& diagram, QWidget* parent);

    // The hover text of the marker (its number, or the triangle of a mark at the edge) under a point of the
    // widget, the last drawn where markers overlap: the marks at the edge are drawn over the markers inside, the
    // highest peak last, so where they share a place the highest peak's values are given.
    // Empty over no marker or outside the plot area, which cuts the markers off.
    QString hoverTextAt(QPoint pos) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRectF toPixels(const QRectF& twips) const;
    QPointF toPixels(const QPointF& twips) const;
    // The mark at the edge that ref names, when it shows; none else.
    const extraGraph_::DiagramMarker* edgeMark(const extraGraph_::MarkerRef& ref) const;

    const extraGraph_::PpvzxDiagram& diagram_;
    double px_, py_;
};
