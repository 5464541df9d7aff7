#include "viewer/ppvzx/markerplace.h"

#include <algorithm>
#include <cmath>

namespace extraGraph_ {

namespace {

// Less than half a twip beyond an end is on it: the mapping of a value at the end may miss it by a rounding.
constexpr double onTheEdge = 0.5;

// A place along an edge from 0 to `end` where a mark reaching `before` back and `after` on stays whole; an
// edge too short for it takes the middle of what it has.
double alongEdge(double v, double before, double after, double end)
{
    if (end - after < before)
        return (before + end - after) / 2;
    return std::min(std::max(v, before), end - after);
}

}  // namespace

MarkerPlace placeMarker(QPointF point, QSizeF axes, QSizeF number)
{
    const bool above = point.y() < -onTheEdge;
    const bool right = point.x() > axes.width() + onTheEdge;
    MarkerPlace place;
    if (!above && !right) {
        place.centre = QPointF(std::nearbyint(point.x()), std::nearbyint(point.y()));
        return place;
    }

    // The triangle: as long as the number is high and a third of that each side of its middle, a narrow arrow;
    // the number beside it stays clear of a column of markers that reaches the edge below it.
    const double w = number.width(), h = number.height();
    const double length = h;
    const double halfBase = length / 3;
    QPointF tip, out;
    if (!right) {
        tip = QPointF(alongEdge(std::nearbyint(point.x()), halfBase + w, halfBase, axes.width()), 0);
        out = QPointF(0, -1);
        place.centre = tip + QPointF(-halfBase - w / 2, h / 2);  // left of the triangle, against the edge
    } else if (!above) {
        tip = QPointF(axes.width(), alongEdge(std::nearbyint(point.y()), halfBase + h, halfBase, axes.height()));
        out = QPointF(1, 0);
        place.centre = tip + QPointF(-w / 2, -halfBase - h / 2);  // above the triangle, against the edge
    } else {
        tip = QPointF(axes.width(), 0);
        out = QPointF(std::sqrt(0.5), -std::sqrt(0.5));        // out through the corner
        place.centre = tip + QPointF(-length - w / 2, h / 2);  // left of the triangle, against the top edge
    }
    const QPointF base = tip - out * length;
    const QPointF across(-out.y() * halfBase, out.x() * halfBase);
    place.outward = QPolygonF({tip, base + across, base - across});
    place.centre = QPointF(std::nearbyint(place.centre.x()), std::nearbyint(place.centre.y()));
    return place;
}

}  // namespace extraGraph_
