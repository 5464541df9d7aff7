// The transfer buttons: which registrations each button takes, the proposed names and the save-as dialog
// around them, the overwrite question, refused names, and the busy window.
#include "transferfixture.h"

#include <QFile>

namespace {

QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2024, 5, 2), QTime(h, m, s));
}

}  // namespace

class TransferStartOverPty : public TransferOverPty {
protected:
    // Two events with the same number in the same minute, a low-battery entry and a histogram.
    void useCollidingEvents()
    {
        simulator->setRegistrations({
            registration(10, 5, at(10, 0, 1), sim::StatusEvent, 10),
            registration(11, 5, at(10, 0, 7), sim::StatusEvent, 12),
            registration(12, 0, at(10, 5, 0), sim::StatusLobat, 0),
            registration(13, 6, at(11, 0, 0), sim::StatusHistogram, 4),
        });
        loadRegistrations();
    }
    int memoryRequests() { return int(requests('O').size() + requests('o').size()); }
};

TEST_F(TransferStartOverPty, SameNamesAskBeforeOverwritingAndNewToPcComparesTheWholeKey)
{
    useCollidingEvents();
    // The second event proposes the first one's name: No to the question shows the dialog again.
    dialogs.answers = {{1}, {1}, {1, QStringLiteral("second")}, {1}};
    script->answers = {ui::Answer::No};
    start->transfer_butt_Click(TransferStart::AllToPc);

    ASSERT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown[0].prompt, "Save event 0005 as :");
    EXPECT_EQ(dialogs.shown[0].name, "1234_0005_2405021000");
    EXPECT_EQ(dialogs.shown[1].name, "1234_0005_2405021000") << "the seconds are not in the name";
    EXPECT_EQ(dialogs.shown[2].name, "1234_0005_2405021000") << "asked again, offering the name entered";
    EXPECT_EQ(dialogs.shown[3].prompt, "Save event 0006 as :");
    EXPECT_EQ(dialogs.shown[3].name, "1234_0006");
    EXPECT_EQ(dialogs.shown[3].extension, ".histogram");
    EXPECT_EQ(messageTexts(),
              QStringList{"The file " + dataFile("1234_0005_2405021000.tellurix") + " exists! Overwrite?"});
    EXPECT_EQ(dataFiles(), QStringList({"1234_0005_2405021000.tellurix", "1234_0006.histogram", "second.tellurix"}));
    EXPECT_TRUE(fileCodes(TestHome::readFile(dataFile("second.tellurix"))) == simulator->sampleCodes(11));

    // Every registration is saved now: nothing to ask, nothing to send.
    const int before = memoryRequests();
    start->transfer_butt_Click(TransferStart::NewToPc);
    EXPECT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(memoryRequests(), before);

    // Without the second event's file, it is new again (its seconds differ from the first one's).
    QFile::remove(dataFile("second.tellurix"));
    files->refresh_file_list();
    dialogs.answers = {{0}};
    start->transfer_butt_Click(TransferStart::NewToPc);
    ASSERT_EQ(dialogs.shown.size(), 5);
    EXPECT_EQ(dialogs.shown[4].name, "1234_0005_2405021000");
    EXPECT_EQ(memoryRequests(), before) << "\"Cancel this\" transfers nothing";
    EXPECT_GE(host.repaints, 1);

    // A serial text that is no number matches no saved file: everything counts as new.
    host.serial = QStringLiteral("12x");
    dialogs.answers = {{3}};
    start->transfer_butt_Click(TransferStart::NewToPc);
    EXPECT_EQ(dialogs.shown.size(), 6);
    EXPECT_EQ(dialogs.shown[5].name, "12x_0005_2405021000");
}

TEST_F(TransferStartOverPty, OkToAllCancelAllAndNoAfterOkToAll)
{
    // "Ok to All" in the first dialog: the other registrations go without asking.
    dialogs.answers = {{2}};
    start->transfer_butt_Click(TransferStart::AllToPc);
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dataFiles(),
              QStringList({"1234_0001_2403110805.tellurix", "1234_0002.histogram", "1234_0003_2403111030.tellurix"}));

    // Again, into the same names: No to the first question shows the dialog again, Ok to All or not.
    dialogs.answers = {{2}, {3}};
    script->answers = {ui::Answer::No};
    const int before = memoryRequests();
    start->transfer_butt_Click(TransferStart::AllToPc);
    EXPECT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(script->messages.size(), 1);
    EXPECT_EQ(memoryRequests(), before);

    // "Cancel All" in the first dialog transfers nothing, yet the list is read again.
    QFile::copy(dataFile("1234_0001_2403110805.tellurix"), dataFile("copy.tellurix"));
    ASSERT_EQ(panel.controls.file_event_list->count(), 3);
    dialogs.answers = {{3}};
    start->transfer_butt_Click(TransferStart::AllToPc);
    EXPECT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(memoryRequests(), before);
    EXPECT_EQ(panel.controls.file_event_list->count(), 4);
}

TEST_F(TransferStartOverPty, TheButtonsWaitWhileTheWindowIsBusy)
{
    // The worker is in the middle of a transaction (hourglass): the click is ignored.
    host.busy = true;
    start->transfer_butt_Click(TransferStart::AllToPc);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(host.workerTimer);
    EXPECT_TRUE(host.busy);
    EXPECT_EQ(memoryRequests(), 0);
    host.busy = false;

    // During a batch: timer off, hourglass, and a second click does not start a batch inside it.
    struct Seen {
        bool workerTimer, busy, transferBusy;
    };
    QList<Seen> seen;
    dialogs.whileShown = [&] {
        seen.append({host.workerTimer, host.busy, start->TransferBusy});
        start->transfer_butt_Click(TransferStart::NewToPc);
    };
    dialogs.answers = {{1}, {3}};
    start->transfer_butt_Click(TransferStart::AllToPc);
    ASSERT_EQ(seen.size(), 2) << "only the outer batch's dialogs";
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.workerTimer);
        EXPECT_TRUE(s.busy);
        EXPECT_TRUE(s.transferBusy);
    }
    EXPECT_EQ(dataFiles(), QStringList{"1234_0001_2403110805.tellurix"});
    EXPECT_TRUE(host.workerTimer);
    EXPECT_FALSE(host.busy);
    EXPECT_FALSE(start->TransferBusy);
}

TEST_F(TransferStartOverPty, NamesThatLeaveTheFolderOrAreEmptyAreRefused)
{
    QTemporaryDir outside;
    const QString up = QDir(data.path()).relativeFilePath(outside.filePath("up"));
    dialogs.answers = {{1, QString()},
                       {1, QStringLiteral("   ")},
                       {1, up},
                       {1, QStringLiteral("sub/x")},
                       {1, QStringLiteral("a\\b")},
                       {1, QStringLiteral("kept")}};
    host.selectedRows = {1};
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    ASSERT_EQ(dialogs.shown.size(), 6);
    EXPECT_EQ(dialogs.shown[3].name, up) << "the refused name is offered for mending";
    EXPECT_EQ(script->messages.size(), 5);
    for (const ui::Message& m : script->messages)
        EXPECT_EQ(m.text, start->saveAsWindow().eFileName);
    EXPECT_EQ(dataFiles(), QStringList{"kept.tellurix"});
    EXPECT_TRUE(QDir(outside.path()).isEmpty());

    // A proposed name that is not plain (a serial number with a separator) is refused under "Ok to All" too.
    script->messages.clear();
    host.serial = QStringLiteral("12/34");
    dialogs.answers = {{2}, {1, QStringLiteral("plain")}};
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    EXPECT_EQ(dialogs.shown.size(), 8);
    EXPECT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(dataFile("plain.tellurix")));
}
