#pragma once
// A window placed by its frame and its place read back the same way (pixels: the frame's position and the
// inner size), so a window opens where it closed, its title bar included; the screens connected now, with the
// frame the window system draws; and a page or dialog put over the window it belongs to, whole on a screen.
#include "viewer/settings/windowplace.h"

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

// The screens as they are now: the primary screen's work area and every screen's available area; and the
// frame around `window`: its own where the window system has drawn it, else that of another window on the
// screen (one window system draws them alike), else `estimatedFrame`.
Desktop desktop(const QWidget* window = nullptr);

// Places a window at the geometry its settings keep (twips: the frame's position, the inner size) as `fitted`
// fits it to the screens connected now, at the size the window takes: never below its minimum size.
void placeStored(QWidget& window, double left, double top, double width, double height);

// A window shown again where it was hidden: kept there while its title bar can be grabbed on the screens
// connected now, else moved whole onto the nearest one (`reachablePlace`).
void keepWithinReach(QWidget& window);

// The program's main window, where one exists.
const QWidget* mainWindow();

// Moves a page or dialog, at its size now, centred over `over` (the frame of the window it belongs to, in
// pixels; an empty one: the work area) and whole on a screen (`centredOver`).
void moveOver(QWidget& page, const QRect& over);

// The same over a window: its frame where it is on the screen, else the work area.
void moveOver(QWidget& page, const QWidget* over);

}  // namespace windowplace
