#include "viewer/mainwindow/timescale.h"

#include <QMoveEvent>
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

QRect TimeScale::shownPart() const
{
    const QWidget* container = parentWidget();
    return container ? rect() & QRect(-pos(), container->size()) : rect();
}

void TimeScale::paintEvent(QPaintEvent*)
{
    // Placed for the whole part the strip area shows, whatever part this paint is for: a label at its top or bottom
    // edge is moved inside it or left out, never cut by the edge.
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect shown = shownPart();
    render::drawTimeLabels(p, rect(), labels_, shown.top(), shown.bottom());
}

void TimeScale::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Scrolled: the labels at the edges of the part that shows are another's.
    update();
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
