#pragma once
// Where a window opens from the size and position its settings file keeps (twips): the window's frame goes to
// the stored position, so its title bar is where it was when the window closed; the size is the inner size.
#include "platform/twips.h"

#include <QRect>

namespace windowplace {

// How far from the screen's origin a stored position may lie, in twips: the window system keeps window
// coordinates in 16 bits. A position beyond it is no place a window was ever closed at.
constexpr double reach = 32767.0 * twips::perPixel;

// True for a finite position within reach; what is not takes the key's default.
bool withinReach(double twipsValue);

// The stored geometry fitted to the work area (pixels), as the main and the spectrum window do it: a width
// larger than the work area's becomes that width at the left edge 0, otherwise the stored left edge applies;
// the height likewise with the top edge. An equal size fits. The result is in pixels: the frame's position
// and the inner size.
QRect fitted(double left, double top, double width, double height, const QRect& workArea);

}  // namespace windowplace
