#include "viewer/settings/windowplace.h"

#include "platform/twips.h"

#include <cmath>

namespace windowplace {

namespace {

int toPixels(double twipsValue)
{
    return int(std::nearbyint(twipsValue / twips::perPixel));
}

}  // namespace

bool withinReach(double twipsValue)
{
    return std::isfinite(twipsValue) && std::abs(twipsValue) <= reach;
}

QRect fitted(double left, double top, double width, double height, const QRect& workArea)
{
    const double areaWidth = double(workArea.width()) * twips::perPixel;
    const double areaHeight = double(workArea.height()) * twips::perPixel;
    if (areaWidth < width) {
        width = areaWidth;
        left = 0;
    }
    if (areaHeight < height) {
        height = areaHeight;
        top = 0;
    }
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

}  // namespace windowplace
