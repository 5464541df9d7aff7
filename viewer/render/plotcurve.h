#pragma once
// The plot's curve as it is drawn: built once per curve, bounds and plot-area size, then drawn at every repaint
// at a cost that follows the plot's width, not its number of points.
//
// The curve runs through the points in order from the first, and ends before the first point whose column
// lies right of column W. Consecutive points in one pixel column draw only vertical lines inside that column,
// so each run of them is kept as its first point, its lowest and highest point (in the order they came) and
// its last point: the polyline through these covers exactly the pixels of the polyline through every point.
//
// The screen draws the curve as strokes: the first point alone, then for each run the line that joins it to
// the run before and, where it spans rows, one vertical line from its highest to its lowest pixel. Consecutive
// points in a column cover exactly that column's rows between them, so the strokes cover the pixels of the
// polyline with half its lines, and a repaint draws them as they are.
//
// columnPoint is the crosshair's lookup: for every column 0..W-1 the index of the point it shows. Among the
// drawn points in a column the one with the largest y (the first of equal ones); an empty column shows the point of the
// nearest filled column to its right, and the columns right of the last filled one the last point of the curve (drawn
// or not).
#include <QLine>
#include <cstdint>
#include <span>
#include <vector>

#include "viewer/render/plotmapping.h"

namespace plot {

struct Curve {
    std::vector<PixelPoint> path;           // the polyline through the runs, first point first; empty without points
    std::vector<QLine> strokes;             // the same pixels, as the screen draws them
    std::vector<std::int32_t> columnPoint;  // W entries
};

Curve buildCurve(std::span<const PlotPoint> points, const PlotMapping& mapping);

// The polyline through every drawn point, as the curve was drawn before runs: for tests and comparisons.
std::vector<PixelPoint> everyPoint(std::span<const PlotPoint> points, const PlotMapping& mapping);

}  // namespace plot
