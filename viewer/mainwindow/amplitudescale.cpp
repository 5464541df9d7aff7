#include "viewer/mainwindow/amplitudescale.h"

#include <QPainter>

AmplitudeScale::AmplitudeScale(int index, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chTxtScale(%1)").arg(index));
    setAutoFillBackground(true);
}

void AmplitudeScale::setFullScale(const QString& text)
{
    fullScale_ = text;
    update();
}

void AmplitudeScale::paintEvent(QPaintEvent*)
{
    if (fullScale_.isEmpty())
        return;
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int top = 1;
    const int h = fm.height();
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(1, top, width(), h), Qt::AlignLeft | Qt::AlignVCenter, QLatin1Char('-') + fullScale_);
    p.drawText(QRect(width() / 2 - fm.horizontalAdvance(QLatin1Char('0')) / 2, top, width(), h),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
    // The number printed with a blank in place of its sign ends one pixel from the right edge.
    const int x = width() - 1 - 1 - fm.horizontalAdvance(QLatin1Char('-') + fullScale_) + fm.horizontalAdvance(QLatin1Char('-'));
    p.drawText(QRect(x, top, width() - x, h), Qt::AlignLeft | Qt::AlignVCenter, fullScale_);
}
