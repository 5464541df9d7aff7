// Pictures of the transfer windows and the saved-file list, for a look by eye: set TELLURIX_SCREENSHOTS to a
// folder.
#include "transferfixture.h"

#include <QCoreApplication>

TEST_F(TransferOverPty, Screenshots)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "TELLURIX_SCREENSHOTS not set";

    transfering_status& window = start->statusWindow();
    bool taken = false;
    QObject::connect(window.transfer_Progress, &QProgressBar::valueChanged, [&](int v) {
        if (!taken && v > window.transfer_Progress->maximum() / 2) {
            taken = true;
            window.grab().save(folder + "/transfering_status.png");
        }
    });
    dialogs.whileShown = [&] {
        if (dialogs.shown.size() == 1)
            start->saveAsWindow().grab().save(folder + "/saveas.png");
    };
    start->transfer_butt_Click(TransferStart::AllToPc);
    EXPECT_TRUE(taken);

    panel.resize(760, 360);
    panel.show();
    QCoreApplication::processEvents();
    panel.grab().save(folder + "/savedfilelist.png");
}
