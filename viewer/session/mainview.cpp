/*
 * Turns a time into a whole display row, held inside the 32-bit range.
 */
#include "viewer/session/mainview.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t wholeRowOfTime(double t, double pretrig, double rowSeconds)
{
    // Written as a negation so that a row length that is not a number gives 0 too.
    if (!(rowSeconds > 0))
        return 0;
    // For example 2.4999999999 becomes 2.5 here and then row 2, the even one.
    const double row = std::nearbyint((t + pretrig) / rowSeconds * 1e6) / 1e6;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min(),
                     highest = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(row))
        return 0;
    // Clamped before the conversion, because converting a double out of range is undefined.
    return std::int32_t(std::clamp(std::nearbyint(row), lowest, highest));
}
