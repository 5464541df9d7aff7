/*
 * Paints a strip from a stored picture with up to three lines laid over it, so that moving a
 * cursor repaints a narrow band without drawing the trace again. The setters store the new state
 * and ask for an update; paintEvent later puts it on screen. Pointer, key and wheel events are
 * turned into the program's own codes and handed to the handlers; with no handler set, keys and
 * wheel turns go on to QWidget.
 */
#include "viewer/mainwindow/channelstrip.h"

#include "platform/vbinput.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <cmath>

namespace {

// One button, the first of left, right, middle that is held.
int buttonCode(Qt::MouseButtons b)
{
    if (b & Qt::LeftButton)
        return vbbutton::Left;
    if (b & Qt::RightButton)
        return vbbutton::Right;
    if (b & Qt::MiddleButton)
        return vbbutton::Middle;
    return 0;
}

}  // namespace

ChannelStrip::ChannelStrip(int index, QWidget* parent) : QWidget(parent), index_(index)
{
    setObjectName(QStringLiteral("graph(%1)").arg(index));
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer erases the widget before painting, so paintEvent must itself cover every pixel
    // of the area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    yLabel = new QLabel(this);
    yLabel->setObjectName(QStringLiteral("yLabel(%1)").arg(index));
    yLabel->setAutoFillBackground(true);
    yLabel->setAlignment(Qt::AlignCenter);
    yLabel->hide();
}

void ChannelStrip::setPicture(QImage picture)
{
    picture_ = std::move(picture);
    update();
}

void ChannelStrip::setBackground(const QColor& colour)
{
    background_ = colour;
    update();
}

void ChannelStrip::updateLine(const Line& line)
{
    // A level or upright line has a rectangle of no height or width; two pixels on each side make
    // it an area. A level line at y = 40 repaints 38 to 42.
    const QRectF r = QRectF(line.line.p1(), line.line.p2()).normalized().adjusted(-2, -2, 2, 2);
    update(r.toAlignedRect());
}

void ChannelStrip::setLine(Line& line, const QLineF& at, bool visible)
{
    // The old place is marked before the line is overwritten; otherwise the line would stay on
    // screen where it was.
    if (line.visible)
        updateLine(line);
    line.line = at;
    line.visible = visible;
    if (visible)
        updateLine(line);
}

void ChannelStrip::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect r = event->rect();
    // The picture is opaque: only the part of the area it does not cover is filled.
    const QRect covered = r & picture_.rect();
    for (const QRect& rest : QRegion(r).subtracted(covered))
        p.fillRect(rest, background_);
    if (!covered.isEmpty())
        p.drawImage(covered.topLeft(), picture_, covered);
    render::drawMarkerLines(p, markerLines());
}

std::vector<render::MarkerLine> ChannelStrip::markerLines() const
{
    std::vector<render::MarkerLine> lines;
    for (const Line* l : {&refCursor, &xCursor, &yCursor})
        if (l->visible)
            lines.push_back({l->line, l->colour});
    return lines;
}

void ChannelStrip::mousePressEvent(QMouseEvent* event)
{
    if (mouseDown)
        mouseDown(index_, buttonCode(event->button()), vbinput::shiftMask(event->modifiers()),
                  std::floor(event->position().x()), std::floor(event->position().y()));
}

void ChannelStrip::mouseMoveEvent(QMouseEvent* event)
{
    // A move reports the buttons being held, so 0 when there are none, while a press reports the
    // button that caused it.
    if (mouseMove)
        mouseMove(index_, buttonCode(event->buttons()), vbinput::shiftMask(event->modifiers()),
                  std::floor(event->position().x()), std::floor(event->position().y()));
}

int ChannelStrip::keyCode(int key, Qt::KeyboardModifiers m)
{
    const bool keypad = m & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Insert: return vbkey::Insert;
    case Qt::Key_Delete: return vbkey::Delete;
    case Qt::Key_Up: return vbkey::Up;
    case Qt::Key_Down: return vbkey::Down;
    case Qt::Key_PageUp: return vbkey::PageUp;
    case Qt::Key_PageDown: return vbkey::PageDown;
    // The digit and the decimal key count only on the keypad; 0 means the key is not one of the
    // strip's, and keyPressEvent then passes it on.
    case Qt::Key_0: return keypad ? vbkey::Numpad0 : 0;
    case Qt::Key_Period:
    case Qt::Key_Comma: return keypad ? vbkey::NumpadDecimal : 0;
    default: return 0;
    }
}

void ChannelStrip::keyPressEvent(QKeyEvent* event)
{
    const int code = keyCode(event->key(), event->modifiers());
    if (code == 0 || !keyDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    keyDown(index_, code, vbinput::shiftMask(event->modifiers()));
}

void ChannelStrip::wheelEvent(QWheelEvent* event)
{
    if (!wheel) {
        QWidget::wheelEvent(event);
        return;
    }
    wheel(event->angleDelta().y());
    event->accept();
}
