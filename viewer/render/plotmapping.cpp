/*
 * Converts plot values to whole pixels, with toWhole as the one step to integers for both axes,
 * and rounds values for labels and readouts.
 */
#include "viewer/render/plotmapping.h"

#include "platform/vb.h"
#include "viewer/eventdata/global.h"

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

constexpr double held = 1 << 20;

std::int32_t toWhole(double v)
{
    // std::clamp would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(v))
        return 0;
    return std::int32_t(std::nearbyint(std::clamp(v, -held, held)));
}

}  // namespace

std::int32_t PlotMapping::xToPixel(double x) const
{
    const double factor = W / (bounds.xmax - bounds.xmin);
    return toWhole((x - bounds.xmin) * factor);
}

std::int32_t PlotMapping::yToPixel(double y) const
{
    const double factor = H / (bounds.ymax - bounds.ymin);
    return toWhole((H - 1) - (y - bounds.ymin) * factor);
}

PixelPoint PlotMapping::toPixel(PlotPoint point) const
{
    return {xToPixel(point.x), yToPixel(point.y)};
}

QString tickLabel(double t)
{
    return vb::cstr(Global::roundToSignificant(t, 3));
}

QString formatAxisValue(double v)
{
    // Rounding comes before the test for a fraction: 99.96 becomes 100 and is shown as a whole
    // number.
    const double r = Global::roundToSignificant(v, 3);
    const bool fraction = r != std::trunc(r);
    return vb::format(r, fraction && std::abs(r) >= 0.005 ? QStringLiteral("#0.##") : QStringLiteral("#0"));
}

}  // namespace plot
