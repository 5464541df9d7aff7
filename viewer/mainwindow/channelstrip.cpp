#include "viewer/mainwindow/channelstrip.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace {

int buttonCode(Qt::MouseButtons b)
{
    if (b & Qt::LeftButton)
        return 1;
    if (b & Qt::RightButton)
        return 2;
    if (b & Qt::MiddleButton)
        return 4;
    return 0;
}

int shiftCode(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

}  // namespace

ChannelStrip::ChannelStrip(int index, QWidget* parent)
    : QWidget(parent)
    , index_(index)
{
    setObjectName(QStringLiteral("graph(%1)").arg(index));
    setFocusPolicy(Qt::ClickFocus);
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
    const QRectF r = QRectF(line.line.p1(), line.line.p2()).normalized().adjusted(-2, -2, 2, 2);
    update(r.toAlignedRect());
}

void ChannelStrip::setLine(Line& line, const QLineF& at, bool visible)
{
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
    p.fillRect(r, background_);
    if (!picture_.isNull())
        p.drawImage(r.topLeft(), picture_, r);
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
        mouseDown(index_, buttonCode(event->button()), shiftCode(event->modifiers()), std::floor(event->position().x()),
                  std::floor(event->position().y()));
}

void ChannelStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (mouseMove)
        mouseMove(index_, buttonCode(event->buttons()), shiftCode(event->modifiers()), std::floor(event->position().x()),
                  std::floor(event->position().y()));
}

int ChannelStrip::keyCode(int key, Qt::KeyboardModifiers m)
{
    const bool keypad = m & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_0: return keypad ? 96 : 0;
    case Qt::Key_Period:
    case Qt::Key_Comma: return keypad ? 110 : 0;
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
    keyDown(index_, code, shiftCode(event->modifiers()));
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
