#pragma once
// A window placed by its frame and its place read back the same way (pixels: the frame's position and the
// inner size), so a window opens where it closed, its title bar included.
#include <QRect>
#include <QWidget>

namespace windowplace {

inline void place(QWidget& window, const QRect& place)
{
    window.resize(place.size());
    window.move(place.topLeft());
}

inline QRect current(const QWidget& window)
{
    if (!window.isMinimized())
        return QRect(window.pos(), window.size());
    // A minimised window reports where it will be shown again, not where the task bar keeps it.
    const QRect normal = window.normalGeometry();
    return QRect(normal.topLeft() - (window.geometry().topLeft() - window.pos()), normal.size());
}

}  // namespace windowplace
