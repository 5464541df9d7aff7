/*
 * Shows its colour as the frame's background and reports colour changes and left clicks as
 * signals, leaving the choice of a new colour to the receiver.
 */
#include "viewer/settings/dialogs/colorswatch.h"

#include "platform/colour.h"

#include <QMouseEvent>

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFixedSize(34, 20);
    setCursor(Qt::PointingHandCursor);
    // colour_ is already 0, so this only paints the box black and emits nothing.
    setColour(0);
}

void ColorSwatch::setColour(int bgr)
{
    const bool changed = bgr != colour_;
    colour_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour::fromBgr(bgr));
    setPalette(p);
    // Emitted last, so a receiver that asks for colour() gets the new one.
    if (changed)
        emit colourChanged(bgr);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A button released after being dragged off the box is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}
