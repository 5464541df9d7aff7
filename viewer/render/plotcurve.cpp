/*
 * Turns plot points into the path and strokes of a curve and the crosshair's column lookup.
 * buildCurve keeps one Run open while consecutive points stay in the same pixel column; when the
 * column changes, the run is closed into path and strokes and a new one starts. A second pass,
 * over the columns from right to left, fills the gaps in the lookup. everyPoint skips the grouping
 * but ends at the same point.
 */
#include "viewer/render/plotcurve.h"

#include <algorithm>
#include <optional>

namespace plot {

namespace {

// One column's run of consecutive points, in pixels.
struct Run {
    PixelPoint first, last;
    PixelPoint top, bottom;                     // smallest and largest row
    std::size_t topOrder = 0, bottomOrder = 0;  // which came first

    void start(PixelPoint p, std::size_t order)
    {
        first = last = top = bottom = p;
        topOrder = bottomOrder = order;
    }
    void add(PixelPoint p, std::size_t order)
    {
        last = p;
        // The strict comparisons keep the first point to reach an extreme, and appendTo orders top
        // and bottom by that.
        if (p.y < top.y) {
            top = p;
            topOrder = order;
        }
        if (p.y > bottom.y) {
            bottom = p;
            bottomOrder = order;
        }
    }
    // The run's strokes: the line from the run before (when there is one) and the column's vertical extent.
    void appendStrokes(std::vector<QLine>& strokes, const PixelPoint* before) const
    {
        if (before)
            strokes.emplace_back(before->x, before->y, first.x, first.y);
        if (top.y != bottom.y)
            strokes.emplace_back(top.x, top.y, bottom.x, bottom.y);
    }
    void appendTo(std::vector<PixelPoint>& path) const
    {
        // Drops immediate repeats, so a run of one point adds one point at most, while rows 5, 2,
        // 9, 4 add all four.
        auto put = [&](PixelPoint p) {
            if (path.empty() || !(path.back() == p))
                path.push_back(p);
        };
        put(first);
        if (topOrder <= bottomOrder) {
            put(top);
            put(bottom);
        } else {
            put(bottom);
            put(top);
        }
        put(last);
    }
};

}  // namespace

Curve buildCurve(std::span<const PlotPoint> points, const PlotMapping& mapping)
{
    Curve curve;
    const int W = std::max(mapping.W, 1);
    curve.columnPoint.assign(std::size_t(W), -1);
    if (points.empty())
        return curve;
    std::vector<std::int32_t>& column = curve.columnPoint;
    const std::int32_t upper = W - 1;

    PixelPoint p = mapping.toPixel(points[0]);
    if (p.x >= 0 && p.x <= upper)
        column[std::size_t(p.x)] = 0;
    // The first point is drawn on its own (the curve's first pixel), then the lines start from it.
    curve.path.push_back(p);
    curve.strokes.emplace_back(p.x, p.y, p.x, p.y);
    Run run;
    run.start(p, 0);
    std::optional<PixelPoint> before;  // the last point of the run before this one
    auto closeRun = [&] {
        run.appendTo(curve.path);
        run.appendStrokes(curve.strokes, before ? &*before : nullptr);
        // Updated last, because appendStrokes above still needs the end of the previous run.
        before = run.last;
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        p = mapping.toPixel(points[i]);
        // A point in column W itself is still drawn, though it has no entry in the lookup.
        if (p.x > mapping.W)
            break;
        if (p.x == run.first.x) {
            run.add(p, i);
        } else {
            closeRun();
            run.start(p, i);
        }
        if (p.x >= 0 && p.x <= upper) {
            std::int32_t& shown = column[std::size_t(p.x)];
            // The -1 test has to come first, as -1 is no index into points.
            if (shown == -1 || points[std::size_t(shown)].y < points[i].y)
                shown = std::int32_t(i);
        }
    }
    // The last run is still open when the loop ends.
    closeRun();

    // With 5 columns and 6 points, where columns 1 and 3 show points 0 and 4, the lookup becomes
    // 0, 0, 4, 4, 5.
    std::int32_t k = std::int32_t(points.size()) - 1;
    for (std::int32_t c = upper; c >= 0; --c) {
        if (column[std::size_t(c)] == -1)
            column[std::size_t(c)] = k;
        else
            k = column[std::size_t(c)];
    }
    return curve;
}

std::vector<PixelPoint> everyPoint(std::span<const PlotPoint> points, const PlotMapping& mapping)
{
    std::vector<PixelPoint> path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PixelPoint p = mapping.toPixel(points[i]);
        if (i > 0 && p.x > mapping.W)
            break;
        path.push_back(p);
    }
    return path;
}

}  // namespace plot
