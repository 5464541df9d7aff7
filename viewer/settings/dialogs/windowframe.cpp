/*
 * Measures the connected screens and the window frame, then positions windows by them. Each
 * placement takes a new Desktop from desktop(), passes it to fitted, reachablePlace or
 * centredOver, and applies the resulting rectangle to the window. No measurement is kept between
 * calls, so a screen added or removed counts at the next placement.
 */
#include "viewer/settings/dialogs/windowframe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <optional>

namespace windowplace {

namespace {

// The frame the window system has drawn around a window on the screen; none for one not shown, or before the
// window manager has told its size.
std::optional<QMargins> drawnFrame(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible() || window.isMinimized() || window.isMaximized() ||
        window.isFullScreen())
        return std::nullopt;
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    // A frameless window also has equal rectangles; returning none lets desktop() go on to another
    // window.
    if (outer == inner)
        return std::nullopt;
    // A frame starting at x 100 around an inner area starting at 108 gives a left margin of 8.
    // Right and bottom subtract the other way round, so they come out positive too.
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

}  // namespace

Desktop desktop(const QWidget* window)
{
    Desktop d;
    const QScreen* primary = QGuiApplication::primaryScreen();
    d.workArea = primary ? primary->availableGeometry() : QRect(0, 0, 800, 600);
    for (const QScreen* screen : QGuiApplication::screens())
        d.screens.push_back(screen->availableGeometry());
    // Keeps the list from being empty, even when no screen is reported.
    if (d.screens.isEmpty())
        d.screens.push_back(d.workArea);
    std::optional<QMargins> frame = window ? drawnFrame(*window) : std::nullopt;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (frame)
            break;
        frame = drawnFrame(*other);
    }
    d.frame = frame.value_or(estimatedFrame);
    return d;
}

void placeStored(QWidget& window, double left, double top, double width, double height)
{
    place(window, fitted(left, top, width, height, desktop(&window), window.minimumSize()));
}

void keepWithinReach(QWidget& window)
{
    if (window.isMinimized() || window.isMaximized() || window.isFullScreen())
        return;
    const QRect at(window.pos(), window.size());
    const QRect kept = reachablePlace(at, desktop(&window));
    // Only the position is applied; the window keeps its size.
    if (kept != at)
        window.move(kept.topLeft());
}

const QWidget* mainWindow()
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<const QMainWindow*>(w))
            return w;
    return nullptr;
}

void moveOver(QWidget& page, const QRect& over)
{
    page.move(centredOver(page.size(), over, desktop(&page)).topLeft());
}

void moveOver(QWidget& page, const QWidget* over)
{
    const bool shown = over && over->isVisible() && !over->isMinimized();
    moveOver(page, shown ? over->frameGeometry() : QRect());
}

}  // namespace windowplace
