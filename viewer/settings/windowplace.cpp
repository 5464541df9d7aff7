#include "viewer/settings/windowplace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace windowplace {

namespace {

// Twips to whole pixels; a value far beyond any screen is held at a bound the pixel sums cannot overflow.
int toPixels(double twipsValue)
{
    constexpr double bound = 1e8;
    if (!std::isfinite(twipsValue))
        return 0;
    return int(std::nearbyint(std::clamp(twipsValue / twips::perPixel, -bound, bound)));
}

// The grip's width for a window this wide, and its height on a screen this high.
long long gripWidthOf(int windowWidth)
{
    return std::clamp(windowWidth, 1, gripWidth);
}
long long gripHeightOn(const QRect& screen)
{
    return std::min(gripHeight, screen.height());
}

// True when the grip can be taken: its rows lie on screens whose parts of the title bar, side by side, make
// at least the grip's width.
bool reachable(const QRect& frame, const QList<QRect>& screens)
{
    const long long top = frame.top(), left = frame.left(), right = left + frame.width();
    std::vector<std::pair<long long, long long>> spans;  // [from, to) of the title bar on each screen
    for (const QRect& s : screens) {
        if (s.isEmpty() || top < s.top() || top + gripHeightOn(s) > s.top() + (long long)s.height())
            continue;
        const long long from = std::max<long long>(left, s.left()),
                        to = std::min(right, s.left() + (long long)s.width());
        if (from < to)
            spans.emplace_back(from, to);
    }
    std::sort(spans.begin(), spans.end());
    const long long needed = gripWidthOf(frame.width());
    long long runFrom = 0, runTo = std::numeric_limits<long long>::min();
    for (const auto& [from, to] : spans) {
        if (from > runTo)
            runFrom = from;
        runTo = std::max(runTo, to);
        if (runTo - runFrom >= needed)
            return true;
    }
    return false;
}

// The frame moved the least distance that makes its grip reachable; unchanged when it is.
QRect reachablePlace(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty() || reachable(frame, screens))
        return frame;
    const long long x = frame.left(), y = frame.top(), w = frame.width();
    QRect best = frame;
    long long bestDistance = -1;
    for (const QRect& s : screens) {
        if (s.isEmpty())
            continue;
        // Onto this screen: the grip's rows inside it and the grip's width of the title bar over it.
        const long long g = std::min<long long>(gripWidthOf(frame.width()), s.width());
        const long long h = gripHeightOn(s);
        const long long onY = std::clamp<long long>(y, s.top(), s.top() + s.height() - h);
        const long long onX = std::clamp<long long>(x, s.left() + g - w, s.left() + s.width() - g);
        // Moving across or down alone may do where screens side by side share the title bar.
        const std::pair<long long, long long> moves[] = {{onX, onY}, {x, onY}, {onX, y}};
        for (const auto& [toX, toY] : moves) {
            const QRect moved(QPoint(int(toX), int(toY)), frame.size());
            const long long distance = (toX - x) * (toX - x) + (toY - y) * (toY - y);
            if ((bestDistance < 0 || distance < bestDistance) && reachable(moved, screens)) {
                best = moved;
                bestDistance = distance;
            }
        }
    }
    return best;
}

}  // namespace

bool withinReach(double twipsValue)
{
    return std::isfinite(twipsValue) && std::abs(twipsValue) <= reach;
}

QRect fitted(double left, double top, double width, double height, const Desktop& desktop)
{
    const double areaWidth = double(desktop.workArea.width()) * twips::perPixel;
    const double areaHeight = double(desktop.workArea.height()) * twips::perPixel;
    if (areaWidth < width) {
        width = areaWidth;
        left = 0;
    }
    if (areaHeight < height) {
        height = areaHeight;
        top = 0;
    }
    const QRect frame(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
    return reachablePlace(frame, desktop.screens);
}

}  // namespace windowplace
