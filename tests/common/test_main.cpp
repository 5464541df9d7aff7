// Shared main of every test binary: the offscreen platform and one QApplication, so windows are real widgets.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ui_desktop.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::useDesktopDialogs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
