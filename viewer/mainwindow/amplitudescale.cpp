/*
 * Keeps the full scale as ready-made text and paints from it alone; an empty text leaves just the
 * palette background, which Qt fills in before paintEvent runs because autoFillBackground is set.
 */
#include "viewer/mainwindow/amplitudescale.h"

#include <QPainter>

#include "viewer/render/channelpanel.h"

AmplitudeScale::AmplitudeScale(int index, QWidget* parent) : QWidget(parent)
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
    p.setPen(palette().color(QPalette::WindowText));
    render::drawAmplitudeScale(p, rect(), fullScale_);
}
