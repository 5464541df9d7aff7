#pragma once
// Where a window opens from the size and position its settings file keeps (twips): the window's frame goes to
// the stored position, so its title bar is where it was when the window closed; the size is the inner size.
#include "platform/twips.h"

#include <QList>
#include <QRect>

namespace windowplace {

// How far from the screen's origin a stored position may lie, in twips: the window system keeps window
// coordinates in 16 bits. A position beyond it is no place a window was ever closed at.
constexpr double reach = 32767.0 * twips::perPixel;

// True for a finite position within reach; what is not takes the key's default.
bool withinReach(double twipsValue);

// The screens a window opens on, in pixels: the work area the size of a window is judged against (the
// primary screen's), and the available area of every screen connected now.
struct Desktop {
    QRect workArea;
    QList<QRect> screens;
};

// What of a window's title bar must lie on one screen's available area, or on screens side by side, for the
// user to grab it: a strip at the frame's top edge this wide (the whole width of a narrower window) and this
// high, about a title bar's height.
constexpr int gripWidth = 100;
constexpr int gripHeight = 20;

// The stored geometry fitted to the desktop (pixels), as the main, the spectrum and the PPV/ZX window do it.
// The size against the work area: a width larger than the work area's becomes that width at the left edge 0,
// otherwise the stored left edge applies; the height likewise with the top edge. An equal size fits. Then the
// place is kept while the title bar can be grabbed (gripWidth, gripHeight) and otherwise moved the least
// distance that makes it so: a position saved on a screen that is gone, or off every edge, opens reachable.
// The result is in pixels: the frame's position and the inner size.
QRect fitted(double left, double top, double width, double height, const Desktop& desktop);

}  // namespace windowplace
