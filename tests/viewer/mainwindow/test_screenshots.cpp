// Pictures of the main window with an event, for a look by eye: the whole record, and zoomed and scrolled with
// the cursor and a reference mark. They are written only when TELLURIX_SCREENSHOTS names a folder.
#include "mainwindowfixture.h"

#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/extrainfo.h"
#include "viewer/mainwindow/select_channels.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

using MainWindowScreenshots = MainWindowTest;

TEST_F(MainWindowScreenshots, EventAtFullViewAndZoomed)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set TELLURIX_SCREENSHOTS to a folder to write the pictures";

    fixtures::EventFileSpec spec = dampedSines();
    spec.info[0] = "Harbour works";
    spec.info[1] = "Piling";
    spec.info[2] = "Quay 4, north corner";
    spec.info[3] = "J. Berg";
    spec.info[4] = "Sheet pile 12 of 40";
    zeq& main = showViewer();
    main.resize(900, 680);
    QTest::qWait(20);
    main.loadEventFile(writeEvent("harbour.tellurix", spec));
    QTest::qWait(20);
    ASSERT_TRUE(main.grab().save(folder + "/event-full.png"));

    main.zoomfaktorCombo->setCurrentIndex(2);
    emit main.zoomfaktorCombo->activated(2);
    // Fifteen notches of the wheel down the record: fifteen small steps of the scroll bar.
    QWheelEvent wheel(QPointF(10, 10), main.graph[1]->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -15 * 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(main.graph[1], &wheel);
    ASSERT_EQ(main.VScroll1->value(), 150);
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
