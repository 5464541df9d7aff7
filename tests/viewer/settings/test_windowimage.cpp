// A window's picture copied into another picture, as large as the window is on the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "viewer/settings/dialogs/windowimage.h"

namespace {

// A 30 x 20 control drawn at 10, 5 covers columns 10 to 39 and rows 5 to 24, so the pixels checked
// lie just inside and just outside those edges.
TEST(GlobalPictures, CopyWindowImagePlacesTheWholeControl)
{
    QLabel control;
    control.setAutoFillBackground(true);
    QPalette p = control.palette();
    p.setColor(QPalette::Window, QColor(200, 30, 40));
    control.setPalette(p);
    control.resize(30, 20);
    QImage target(100, 60, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The block ends the painter before the target's pixels are read below.
        QPainter painter(&target);
        Global::copyWindowImage(painter, control, 10, 5);
    }
    const QRgb red = QColor(200, 30, 40).rgb();
    EXPECT_EQ(target.pixel(10, 5), red);
    EXPECT_EQ(target.pixel(39, 24), red);
    EXPECT_EQ(target.pixel(40, 24), QColor(Qt::white).rgb());
    EXPECT_EQ(target.pixel(39, 25), QColor(Qt::white).rgb());
    EXPECT_EQ(target.pixel(9, 5), QColor(Qt::white).rgb());
}

}  // namespace
