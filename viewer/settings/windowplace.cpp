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

// The frame around a window of this inner size, its top-left corner at `at`.
QRect frameAround(const QPoint& at, const QSize& inner, const QMargins& frame)
{
    return QRect(at, inner.grownBy(frame));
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

// The distance between a frame and a screen, squared (0 where they overlap), and how much they overlap.
long long distanceSquared(const QRect& frame, const QRect& screen)
{
    const long long dx = std::max({0LL, (long long)screen.left() - (frame.left() + (long long)frame.width()),
                                   (long long)frame.left() - (screen.left() + (long long)screen.width())});
    const long long dy = std::max({0LL, (long long)screen.top() - (frame.top() + (long long)frame.height()),
                                   (long long)frame.top() - (screen.top() + (long long)screen.height())});
    return dx * dx + dy * dy;
}
long long overlap(const QRect& frame, const QRect& screen)
{
    const QRect common = frame.intersected(screen);
    return common.isEmpty() ? 0 : (long long)common.width() * common.height();
}

// One axis of `whole`: the nearest start inside [areaFrom, areaFrom + areaLength) for this length, the area's
// start for a length larger than the area.
int inside(int from, int length, int areaFrom, int areaLength)
{
    if (length > areaLength)
        return areaFrom;
    return int(std::clamp<long long>(from, areaFrom, (long long)areaFrom + areaLength - length));
}

}  // namespace

bool withinReach(double twipsValue)
{
    return std::isfinite(twipsValue) && std::abs(twipsValue) <= reach;
}

QRect whole(const QRect& frame, const QList<QRect>& screens)
{
    const QRect* nearest = nullptr;
    long long nearestDistance = 0, nearestOverlap = 0;
    for (const QRect& s : screens) {
        if (s.isEmpty())
            continue;
        const long long d = distanceSquared(frame, s), o = overlap(frame, s);
        if (!nearest || d < nearestDistance || (d == nearestDistance && o > nearestOverlap)) {
            nearest = &s;
            nearestDistance = d;
            nearestOverlap = o;
        }
    }
    if (!nearest)
        return frame;
    const QRect& area = *nearest;
    return QRect(QPoint(inside(frame.left(), frame.width(), area.left(), area.width()),
                        inside(frame.top(), frame.height(), area.top(), area.height())),
                 frame.size());
}

QRect fitted(double left, double top, double width, double height, const Desktop& desktop, const QSize& least)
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
    const QSize inner = QSize(toPixels(width), toPixels(height)).expandedTo(least);
    return reachablePlace(QRect(QPoint(toPixels(left), toPixels(top)), inner), desktop);
}

QRect reachablePlace(const QRect& place, const Desktop& desktop)
{
    const QRect frame = frameAround(place.topLeft(), place.size(), desktop.frame);
    if (desktop.screens.isEmpty() || reachable(frame, desktop.screens))
        return place;
    return QRect(whole(frame, desktop.screens).topLeft(), place.size());
}

QRect centredOver(const QSize& size, const QRect& over, const Desktop& desktop)
{
    const QRect around = over.isEmpty() ? desktop.workArea : over;
    QRect frame = frameAround(QPoint(), size, desktop.frame);
    frame.moveTo(int(around.left() + ((long long)around.width() - frame.width()) / 2),
                 int(around.top() + ((long long)around.height() - frame.height()) / 2));
    const QList<QRect> screens = desktop.screens.isEmpty() ? QList<QRect>{desktop.workArea} : desktop.screens;
    return QRect(whole(frame, screens).topLeft(), size);
}

}  // namespace windowplace
