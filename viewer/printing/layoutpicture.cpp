/*
 * Paints one layout sketch over the widget's whole area, switching the pen to the palette's
 * disabled text colour while the widget is disabled.
 */
#include "viewer/printing/layoutpicture.h"

#include <QPainter>

LayoutPicture::LayoutPicture(render::LayoutSketch kind, QWidget* parent) : QFrame(parent), kind_(kind) {}

void LayoutPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    render::drawLayoutSketch(painter, QRectF(rect()), kind_);
}
