// Pictures of the main window with an event, for a look by eye: the whole record, and zoomed and scrolled with
// the cursor and a reference mark. They are written only when TELLURIX_SCREENSHOTS names a folder.
#include "mainwindowfixture.h"

#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/extrainfo.h"
#include "viewer/mainwindow/select_channels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <numbers>

namespace {

using MainWindowScreenshots = MainWindowTest;

TEST_F(MainWindowScreenshots, EventAtFullViewAndZoomed)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set TELLURIX_SCREENSHOTS to a folder to write the pictures";

    const fixtures::EventFileSpec spec = dampedSinesEvent();
    zeq& main = showViewer();
    main.resize(900, 680);
    QTest::qWait(20);
    main.loadEventFile(writeEvent("harbour.tellurix", spec));
    QTest::qWait(20);
    ASSERT_TRUE(main.grab().save(folder + "/event-full.png"));

    main.zoomfaktorCombo->setCurrentIndex(2);
    emit main.zoomfaktorCombo->activated(2);
    main.VScroll1->setValue(150);
    QTest::mouseClick(main.graph[0], Qt::LeftButton, {}, QPoint(10, 120 - main.graph[0]->y()));
    QTest::keyClick(main.graph[0], Qt::Key_Insert);
    main.graph_MouseMove(0, 1, 0, 10, 200 - main.graph[0]->y());
    QTest::qWait(20);
    ASSERT_TRUE(main.grab().save(folder + "/event-zoomed.png"));

    main.resize(600, 400);  // the smallest the window gets with an event
    QTest::qWait(20);
    ASSERT_TRUE(main.grab().save(folder + "/event-smallest.png"));

    // The extra user information, and an eight-channel raw file: the group chooser as it asks, then channels 5-8.
    QTimer::singleShot(0, [&] {
        extrainfo* dialog = Form<extrainfo>::ifLoaded();
        ASSERT_TRUE(dialog);
        dialog->company->setText("Hamnbygg AB");
        dialog->free->setPlainText("Measured during the morning shift.\nWind from the west.");
        QTest::qWait(20);
        EXPECT_TRUE(dialog->grab().save(folder + "/extrainfo.png"));
        dialog->cancel->click();
    });
    main.more_client_info_button->click();
    main.resize(900, 680);
    const QString raw = path("ZEQ00123.001");
    writeFile(raw, fixtures::kind6File({}));
    QTimer::singleShot(0, [&] {
        select_channels* chooser = Form<select_channels>::ifLoaded();
        ASSERT_TRUE(chooser);
        QTest::qWait(20);
        EXPECT_TRUE(chooser->grab().save(folder + "/select_channels-asking.png"));
        chooser->c58->click();
    });
    main.loadEventFile(raw);
    QTest::qWait(20);
    ASSERT_TRUE(main.grab().save(folder + "/event-channels5-8.png"));
}

}  // namespace
