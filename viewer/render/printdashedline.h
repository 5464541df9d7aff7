#pragma once
// One dashed grid or time line on a print device, as the plot control and the page renderer print them. The
// dash length follows the paper, so a line looks alike on the preview and on paper. Generic over the device:
// it needs only PageWidth, PageHeight, PenStyle and DrawLine, so callers share it without linking each other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace print_to_vs {

// The dash length for a page, in twips: a five-hundredth of its shorter side, at least 10, rounded to a whole
// number with halves to even.
inline int dashLength(int pageWidth, int pageHeight)
{
    return int(std::nearbyint(std::max(std::min(pageWidth, pageHeight) / 500.0, 10.0)));
}

// Lines along an axis are drawn as dashes d long with gaps of 4d, from the lower end, with the pen solid;
// any other line is drawn whole in the dotted pen, which the device keeps afterwards. Ends that coincide
// draw nothing.
template <class Device>
void printDashedLine(Device& dev, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    dev.PenStyle(0);
    const std::int64_t d = dashLength(dev.PageWidth(), dev.PageHeight());
    if (x1 == x2) {
        if (y1 > y2)
            std::swap(y1, y2);
        // 64 bits: a step of 5d past an end near the 32-bit limit must not overflow.
        for (std::int64_t y = y1; y < y2; y += 5 * d)
            dev.DrawLine(x1, double(y), x2, double(std::min<std::int64_t>(y + d, y2)));
    } else if (y1 == y2) {
        if (x1 > x2)
            std::swap(x1, x2);
        for (std::int64_t x = x1; x < x2; x += 5 * d)
            dev.DrawLine(double(x), y1, double(std::min<std::int64_t>(x + d, x2)), y2);
    } else {
        dev.PenStyle(2);
        dev.DrawLine(x1, y1, x2, y2);
    }
}

}  // namespace print_to_vs
