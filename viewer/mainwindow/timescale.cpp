#include "viewer/mainwindow/timescale.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "viewer/render/channelpanel.h"

TimeScale::TimeScale(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scaleWin"));
    setAutoFillBackground(true);
}

void TimeScale::setLabels(std::vector<Label> labels)
{
    labels_ = std::move(labels);
    update();
}

void TimeScale::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    render::drawTimeLabels(p, rect(), labels_, event->rect().top(), event->rect().bottom());
}

void TimeScale::wheelEvent(QWheelEvent* event)
{
    if (!wheel) {
        QWidget::wheelEvent(event);
        return;
    }
    wheel(event->angleDelta().y());
    event->accept();
}
