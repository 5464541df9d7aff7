#pragma once
// A window placed by its frame and its place read back the same way (pixels: the frame's position and the
// inner size), so a window opens where it closed, its title bar included; and the screens connected now.
#include "viewer/settings/windowplace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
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

// The screens as they are now: the primary screen's work area and every screen's available area.
inline Desktop desktop()
{
    Desktop d;
    const QScreen* primary = QGuiApplication::primaryScreen();
    d.workArea = primary ? primary->availableGeometry() : QRect(0, 0, 800, 600);
    for (const QScreen* screen : QGuiApplication::screens())
        d.screens.push_back(screen->availableGeometry());
    if (d.screens.isEmpty())
        d.screens.push_back(d.workArea);
    return d;
}

}  // namespace windowplace
