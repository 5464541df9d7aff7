#pragma once
// Global.copyWindowImage: a window's picture copied into another picture, for the picture export and the plot
// control's save button.
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <cmath>

#include "platform/screenmetrics.h"
#include "platform/twips.h"

namespace Global {

// Copies the image of the control ctl, as large as its width and height in twips make in screen pixels, into
// the target at (x, y) as it is, pixel for pixel. The control renders itself, so windows lying over it are
// not copied.
inline void copyWindowImage(QPainter& target, QWidget& ctl, int x, int y)
{
    const int w = int(std::nearbyint(double(ctl.width()) * twips::perPixel / screenmetrics::twipsPerPixelX()));
    const int h = int(std::nearbyint(double(ctl.height()) * twips::perPixel / screenmetrics::twipsPerPixelY()));
    const QPixmap image = ctl.grab(QRect(0, 0, w, h));
    target.drawPixmap(x, y, image);
}

}  // namespace Global
