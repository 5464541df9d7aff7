#pragma once
// Where a window opens from the size and position its settings file keeps (twips): the window's frame goes to
// the stored position, so its title bar is where it was when the window closed; the size is the inner size.
// Where that place cannot be reached on the screens connected now, the window opens whole on the nearest one,
// as desktop programs put back a window they cannot restore; a page or dialog with no place of its own opens
// whole on a screen, over the window it belongs to.
#include "platform/twips.h"

#include <QList>
#include <QMargins>
#include <QRect>

namespace windowplace {

// How far from the screen's origin a stored position may lie, in twips: the window system keeps window
// coordinates in 16 bits. A position beyond it is no place a window was ever closed at.
constexpr double reach = 32767.0 * twips::perPixel;

// True for a finite position within reach; what is not takes the key's default.
bool withinReach(double twipsValue);

// What the window system puts around a window's inner area before it has shown one and could say: a title bar
// and borders of the common desktops' sizes. A frame guessed a little large only keeps a window a few pixels
// further in; one guessed small would cut its edge.
constexpr QMargins estimatedFrame(8, 32, 8, 8);

// The screens a window opens on, in pixels: the work area the size of a window is judged against (the
// primary screen's), the available area of every screen connected now, and the frame (title bar and borders)
// the window system draws around a window's inner area.
struct Desktop {
    QRect workArea;
    QList<QRect> screens;
    QMargins frame = estimatedFrame;
};

// What of a window's title bar must lie on one screen's available area, or on screens side by side, for the
// user to grab it: a strip at the frame's top edge this wide (the whole width of a narrower window) and this
// high, about a title bar's height.
constexpr int gripWidth = 100;
constexpr int gripHeight = 20;

// The stored geometry fitted to the desktop (pixels), as the main, the spectrum and the PPV/ZX window do it.
// The size against the work area: a width larger than the work area's becomes that width at the left edge 0,
// otherwise the stored left edge applies; the height likewise with the top edge. An equal size fits. Then the
// place is kept while the title bar can be grabbed (gripWidth, gripHeight), partly off an edge or not; a frame
// whose title bar cannot (saved on a screen that is gone, off every edge, above the top) goes whole onto the
// nearest screen, as `whole` puts it. A size below `least` (the window's minimum size, pixels) is held there, as
// the window system holds the window, and placed at it. The result is in pixels: the frame's position and the
// inner size.
QRect fitted(double left, double top, double width, double height, const Desktop& desktop,
             const QSize& least = QSize(0, 0));

// A place (pixels: the frame's position and the inner size) kept while its title bar can be grabbed, else moved
// whole onto the nearest screen: the placing of `fitted` after the size, for a window shown again.
QRect reachablePlace(const QRect& place, const Desktop& desktop);

// A frame (pixels) moved the least distance that puts it whole on the available area of the screen nearest
// to it (the one it overlaps most, where it overlaps several): the nearest place inside. Across, a frame wider
// than that area starts at the area's left edge; down, one higher than it at its top edge, so its title bar is
// on the screen. Unchanged without screens.
QRect whole(const QRect& frame, const QList<QRect>& screens);

// Where a page or dialog of this inner size opens over a window (its frame, pixels): centred on it, then
// moved whole onto a screen. With no window to open over (an empty frame), centred on the work area. The
// result is the frame's position and the inner size, as `fitted` gives it.
QRect centredOver(const QSize& size, const QRect& over, const Desktop& desktop);

}  // namespace windowplace
