#include "viewer/mainwindow/timescale.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

TimeScale::TimeScale(QWidget* parent)
    : QWidget(parent)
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
    const int h = fontMetrics().height();
    const QRect r = event->rect();
    // Labels are in row order: start at the first one that can reach the exposed part.
    auto first = std::lower_bound(labels_.begin(), labels_.end(), double(r.top() - h),
                                  [](const Label& l, double row) { return l.row < row; });
    p.setPen(palette().color(QPalette::WindowText));
    for (auto it = first; it != labels_.end() && it->row - h <= r.bottom(); ++it) {
        const int top = int(std::nearbyint(it->row)) - h / 2;
        p.drawText(QRect(0, top, width(), h), Qt::AlignCenter, it->text);
    }
}
