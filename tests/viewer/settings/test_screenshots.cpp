// Pictures of the start screen, the options pages, the About box and the channel-group chooser, for a look
// by eye. They are written only when TELLURIX_SCREENSHOTS names a folder.
#include "viewer/settings/viewerfixture.h"

#include "viewer/mainwindow/select_channels.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/dialogs/about.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/forms.h"

#include <QTabWidget>
#include <QTest>

namespace {

using ScreenshotTest = ViewerTest;

TEST_F(ScreenshotTest, StartScreenOptionsAndAbout)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set TELLURIX_SCREENSHOTS to a folder to write the pictures";
    zeq& main = Form<zeq>::get();
    main.show();
    QTest::qWait(50);
    ASSERT_TRUE(main.grab().save(folder + "/start.png"));

    options& o = Form<options>::get();
    o.show();
    for (int page = 0; page < o.SSTab1->count(); ++page) {
        o.SSTab1->setCurrentIndex(page);
        QTest::qWait(20);
        ASSERT_TRUE(o.grab().save(folder + QString("/options%1.png").arg(page)));
    }
    About& about = Form<About>::get();
    about.show();
    QTest::qWait(20);
    ASSERT_TRUE(about.grab().save(folder + "/about.png"));

    select_channels& chooser = Form<select_channels>::get();
    chooser.show();
    QTest::qWait(20);
    ASSERT_TRUE(chooser.grab().save(folder + "/select_channels.png"));
}

}  // namespace
