/*
 * Turns the primary screen's logical dots per inch into whole twips per pixel, one axis at a time,
 * asking for the screen anew on each call.
 */
#include "platform/screenmetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/twips.h"

namespace screenmetrics {

namespace {

const QScreen* primaryScreen()
{
    // Without a QGuiApplication there is no screen to ask for, so the callers use the default.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

std::int32_t twipsPerPixel(qreal dpi)
{
    if (dpi <= 0)
        return twips::perPixel;
    // Rounds to the nearest whole twip: 120 dpi gives 12, 144 dpi gives 10.
    return std::int32_t(std::nearbyint(1440.0 / dpi));
}

}  // namespace

std::int32_t twipsPerPixelX()
{
    const QScreen* screen = primaryScreen();
    return screen ? twipsPerPixel(screen->logicalDotsPerInchX()) : twips::perPixel;
}

std::int32_t twipsPerPixelY()
{
    const QScreen* screen = primaryScreen();
    return screen ? twipsPerPixel(screen->logicalDotsPerInchY()) : twips::perPixel;
}

}  // namespace screenmetrics
