#pragma once
// Where a peak's marker stands in the plot area. A peak inside the axes has its channel's number centred on its
// point. A peak above the top of the velocity axis, or right of the end of the frequency axis, would lie outside
// the plot area, which cuts it away: it stands inside at the edge it leaves through as an open triangle whose
// tip touches that edge at the peak's place along it and points out of the frame, with the number beside it along
// the edge, so that no reader takes the mark for a value on the axis. Peaks below or left of the axes' start are
// the drawing's to leave out, as before.
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

namespace extraGraph_ {

struct MarkerPlace {
    QPointF centre;     // of the number, in whole twips
    QPolygonF outward;  // beyond the axes: the triangle, tip first; inside them: empty
};

// point: the peak on the plot area (twips from its top-left corner, not rounded). axes: where the axes end on
// it, the frequency axis's last label (x) and the velocity axis's first (y); the last velocity label is at 0.
// number: the size of the channel's number on the device it is drawn on; the triangle is sized from its height.
// Near the other end of its edge a mark moves along it as far as it must to stay whole.
MarkerPlace placeMarker(QPointF point, QSizeF axes, QSizeF number);

}  // namespace extraGraph_
