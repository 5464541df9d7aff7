// The transfer through the main window, connected to the simulated instrument over a real pseudo-terminal:
// the transfer buttons make exact files in the instrument's data folder and the saved-file list shows them;
// "New to PC" then finds nothing; marked rows; a cancel in the middle; buttons that wait while the window
// works with the instrument, or run once the worker's read has ended, unless Disconnect comes first; the instrument
// that stays while connected; a registration list whose read fails.
#include "connectedhome.h"

#include "../transfer/eventfixtures.h"
#include "../transfer/saveasscript.h"
#include "../transfer/transferfiles.h"
#include "comm/link/prot.h"
#include "comm/transfer/transfering_status.h"
#include "comm/transfer/transferstart.h"
#include "platform/settingsstore.h"
#include "platform/vb.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

class ConnectedTransfer : public ConnectedHome {
protected:
    QString file(const QString& name) const { return dataFolder + "/" + name; }
    QStringList dataFiles() const { return fixtures::entries(dataFolder); }
    QStringList listRows() const
    {
        QStringList r;
        for (int i = 0; i < controls().file_event_list->count(); ++i)
            r << controls().file_event_list->item(i)->text();
        return r;
    }
    int memoryRequests() const { return int(frames('O').size() + frames('o').size()); }
    QStringList messageTexts()
    {
        QStringList texts;
        for (const ui::Message& m : script->messages)
            texts << m.text;
        return texts;
    }
    // Registration indices of the simulator's list: its two events and its histogram.
    static constexpr int OldEvent = 2, Histogram = 3, NewEvent = 4;
    // Rows of the registration list, newest first.
    static constexpr int NewEventRow = 2, HistogramRow = 3, OldEventRow = 4;

    SaveAsScript dialogs;
};

const QString eventLine1 = "1234  1    2024-03-11 08:05:09   118.1    88.7   59.2  118.8";
const QString histogramLine = "1234  2    2024-03-11 09:00:00    Histogram";
const QString eventLine3 = "1234  3    2024-03-11 10:30:00   118.1    88.7   59.2  118.8";

}  // namespace

TEST_F(ConnectedTransfer, AllToPcMakesExactFilesInTheInstrumentsFolderThenNewToPcFindsNothing)
{
    // Another folder before connecting; the connection moves the list to the instrument's data folder.
    main->set_dir_path(userHome());
    ASSERT_EQ(main->Dir1Path(), userHome());
    ASSERT_TRUE(connectInstrument());
    EXPECT_EQ(main->Dir1Path(), dataFolder);
    EXPECT_EQ(SettingsStore().get("DataPath", ""), dataFolder) << "the scan remembers the folder it lists";
    EXPECT_EQ(controls().file_event_list->count(), 0);

    struct Seen {
        bool busy, workerTimer, transferBusy;
    };
    QList<Seen> whileAsking;
    dialogs.whileShown = [&] {
        whileAsking.append({main->busy(), main->session().Timer2->isActive(), main->transfer->TransferBusy});
    };
    ASSERT_FALSE(main->busy());
    QTest::mouseClick(controls().transfer_butt[0], Qt::LeftButton);

    // One question per event and histogram, in the order of the list, with the window's texts.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].prompt, "Save event 0003 as :");
    EXPECT_EQ(dialogs.shown[0].name, "1234_0003_2403111030");
    EXPECT_EQ(dialogs.shown[1].name, "1234_0002");
    EXPECT_EQ(dialogs.shown[1].extension, ".histogram");
    EXPECT_EQ(dialogs.shown[2].name, "1234_0001_2403110805");
    for (const Seen& s : whileAsking) {
        EXPECT_TRUE(s.busy && s.transferBusy) << "the hourglass shows for the whole batch";
        EXPECT_FALSE(s.workerTimer) << "the worker sends nothing meanwhile";
    }
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();

    EXPECT_EQ(dataFiles(),
              QStringList({"1234_0001_2403110805.tellurix", "1234_0002.histogram", "1234_0003_2403111030.tellurix"}));
    EXPECT_TRUE(fileCodes(readFile(file("1234_0001_2403110805.tellurix"))) == simulator->sampleCodes(OldEvent))
        << "samples equal the instrument's memory";
    EXPECT_TRUE(histogramCodes(readFile(file("1234_0002.histogram"))) == simulator->sampleCodes(Histogram));
    EXPECT_TRUE(fileCodes(readFile(file("1234_0003_2403111030.tellurix"))) == simulator->sampleCodes(NewEvent));

    // The list is rebuilt with the new files, the last row selected; the window is back at work.
    EXPECT_EQ(listRows(), QStringList({eventLine1, histogramLine, eventLine3}));
    EXPECT_EQ(controls().file_event_list->currentRow(), 2);
    EXPECT_TRUE(controls().ascii_butt->isEnabled());
    EXPECT_TRUE(controls().print_list_butt->isEnabled());
    EXPECT_FALSE(main->busy());
    EXPECT_FALSE(main->transfer->TransferBusy);
    EXPECT_TRUE(main->session().Timer2->isActive());
    EXPECT_FALSE(main->transfer->statusWindow().isVisible());

    // Everything is on the PC now: no question, no memory request, the list stays as it is.
    controls().file_event_list->setCurrentRow(0);
    const int requestsBefore = memoryRequests();
    QTest::mouseClick(controls().transfer_butt[1], Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(memoryRequests(), requestsBefore);
    EXPECT_EQ(controls().file_event_list->currentRow(), 0);
    EXPECT_FALSE(main->busy());
    EXPECT_EQ(simulator->violations(), 0);
}

TEST_F(ConnectedTransfer, MarkedRowsAreTransferredAndACancelLeavesTheEarlierFile)
{
    ASSERT_TRUE(connectInstrument());
    controls().inst_event_list->item(NewEventRow)->setSelected(true);
    controls().inst_event_list->item(HistogramRow)->setSelected(true);
    controls().inst_event_list->item(HistogramRow + 2)->setSelected(true);  // REG ON: not transferable
    ASSERT_TRUE(controls().transfer_butt[2]->isEnabled());
    QTest::mouseClick(controls().transfer_butt[2], Qt::LeftButton);
    EXPECT_EQ(dataFiles(), QStringList({"1234_0002.histogram", "1234_0003_2403111030.tellurix"}));
    EXPECT_TRUE(histogramCodes(readFile(file("1234_0002.histogram"))) == simulator->sampleCodes(Histogram));
    EXPECT_TRUE(fileCodes(readFile(file("1234_0003_2403111030.tellurix"))) == simulator->sampleCodes(NewEvent));
    EXPECT_EQ(listRows(), QStringList({histogramLine, eventLine3}));

    // The older event over an earlier file of its name: Yes to the overwrite question, then Cancel a third of
    // the way through. The earlier file stays byte for byte, and no partial file is left beside it.
    const QByteArray earlier = "TELLURIX  an earlier file of that name";
    writeFile(file("1234_0001_2403110805.tellurix"), earlier);
    controls().inst_event_list->clearSelection();
    controls().inst_event_list->item(OldEventRow)->setSelected(true);
    transfering_status& window = main->transfer->statusWindow();
    int progressAtCancel = 0;
    const auto midway = QObject::connect(window.transfer_Progress, &QProgressBar::valueChanged, [&](int v) {
        if (!progressAtCancel && v > window.transfer_Progress->maximum() / 3) {
            progressAtCancel = v;
            QTest::mouseClick(window.transfer_cancel, Qt::LeftButton);
        }
    });
    script->messages.clear();
    script->answers = {ui::Answer::Yes};
    QTest::mouseClick(controls().transfer_butt[2], Qt::LeftButton);
    QObject::disconnect(midway);

    EXPECT_GT(progressAtCancel, 0);
    EXPECT_EQ(messageTexts(), QStringList({"The file " + file("1234_0001_2403110805.tellurix") + " exists! Overwrite?",
                                           "Transfer canceled by user, no file created."}));
    EXPECT_EQ(readFile(file("1234_0001_2403110805.tellurix")), earlier);
    EXPECT_EQ(dataFiles(),
              QStringList({"1234_0001_2403110805.tellurix", "1234_0002.histogram", "1234_0003_2403111030.tellurix"}));
    EXPECT_EQ(listRows(), QStringList({histogramLine, eventLine3})) << "the earlier file is no event file";
    EXPECT_FALSE(main->busy());
    EXPECT_TRUE(main->session().Timer2->isActive());
}

TEST_F(ConnectedTransfer, TransferButtonsWaitForTheInstrumentAndTheInstrumentStaysWhileConnected)
{
    ASSERT_TRUE(connectInstrument());

    // The choice of instrument and folder is closed while connected: files would land in another
    // instrument's folder under this one's serial number.
    EXPECT_FALSE(controls().btnEditInstruments->isEnabled());
    EXPECT_FALSE(controls().cboInstruments->isEnabled());
    EXPECT_FALSE(controls().Dir1->isEnabled());
    QString opened;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = w->objectName();
            w->close();
        }
    });
    main->savedFiles->btnEditInstruments_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, "") << "no instrument database while connected";

    // A transfer click while the hourglass of a clock read shows is ignored.
    const struct {
        const char* when;
        std::function<void()> arrange;
        std::function<bool()> clickNow;  // asked every few milliseconds, inside the program's waits too
    } cases[] = {
        {"a clock read is asked for", [this] { QTest::mouseClick(controls().time_read_butt, Qt::LeftButton); },
         [this] { return main->session().ClockReadRequest; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ASSERT_TRUE(waitFor([this] { return !main->busy() && main->session().SettingsReadMask == 2; }));
        simulator->clearFaults();
        simulator->clearFrames();
        dialogs.shown.clear();
        bool clicked = false;
        onTick = [&] {
            if (!clicked && c.clickNow()) {
                clicked = true;
                QTest::mouseClick(controls().transfer_butt[0], Qt::LeftButton);
            }
        };
        c.arrange();
        ASSERT_TRUE(waitFor([&] { return clicked && frames('s').size() >= 1 && !main->busy(); }));
        onTick = nullptr;
        EXPECT_TRUE(dialogs.shown.isEmpty());
        EXPECT_EQ(memoryRequests(), 0);
        EXPECT_FALSE(main->transfer->TransferBusy);
    }

    ASSERT_TRUE(disconnectInstrument());
    EXPECT_TRUE(controls().btnEditInstruments->isEnabled());
    EXPECT_TRUE(controls().cboInstruments->isEnabled());
    EXPECT_TRUE(controls().Dir1->isEnabled());
}

// The worker's cyclic read shows no hourglass, yet its transaction waits for the instrument while window events
// run. "All to PC" clicked then shows the hourglass at once and runs once that transaction has ended, never inside
// it; the clicks that come meanwhile add nothing. With the cable out the read fails, and so does the transfer, with
// its own message.
TEST_F(ConnectedTransfer, AClickWhileTheWorkerReadsRunsOnceThatReadHasEnded)
{
    ASSERT_TRUE(connectInstrument());
    const struct {
        const char* when;
        char read;  // the letter of the worker's read the click comes in
        std::function<void()> arrange;
        bool cableOut;
    } cases[] = {
        {"the status reply comes late", 'G',
         [this] { simulator->addFault({.fault = sim::Fault::Delay, .command = 9, .delayMs = 100}); }, false},
        {"the thresholds read's first request goes unanswered", 't',
         [this] { simulator->addFault({.fault = sim::Fault::Silence, .command = 8}); }, false},
        {"the cable is out", 'G', [this] { simulator->pullCable(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ASSERT_TRUE(waitFor([this] { return !main->busy(); }));
        for (const QString& name : dataFiles())
            QFile::remove(file(name));
        simulator->clearFaults();
        simulator->clearFrames();
        dialogs.shown.clear();
        script->messages.clear();
        const QByteArray read(1, c.read);
        auto workerReads = [this](const QByteArray& letter, bool is) {
            return !main->busy() && prot::transactionsRunning() > 0 && (prot::state.CmdLetter == letter) == is;
        };
        bool clicked = false, hourglassAtOnce = false, listRead = false, workerMovedOn = false;
        QList<int> transactionsAtDialog;
        dialogs.whileShown = [&] { transactionsAtDialog << prot::transactionsRunning(); };
        onTick = [&] {
            listRead = listRead || main->session().ReadingRegistrations;
            if (!clicked && workerReads(read, true)) {
                clicked = true;
                QTest::mouseClick(controls().transfer_butt[0], Qt::LeftButton);
                hourglassAtOnce = main->busy();
                QTest::mouseClick(controls().transfer_butt[0], Qt::LeftButton);
                QTest::mouseClick(controls().refresh_inst_list, Qt::LeftButton);
            }
            workerMovedOn = workerMovedOn || (clicked && workerReads(read, false));
        };
        c.arrange();
        ASSERT_TRUE(waitFor([&] { return workerMovedOn; }));
        onTick = nullptr;
        dialogs.whileShown = nullptr;

        EXPECT_TRUE(hourglassAtOnce);
        ASSERT_EQ(dialogs.shown.size(), 3) << "one batch";
        EXPECT_EQ(transactionsAtDialog, QList<int>(3, 0)) << "the batch runs outside the worker's transaction";
        EXPECT_FALSE(listRead) << "the clicks that came meanwhile add nothing";
        if (c.cableOut) {
            EXPECT_EQ(messageTexts(), QStringList(3, "Transfer error, no file created."));
            EXPECT_TRUE(dataFiles().isEmpty());
            simulator->plugCable();
            continue;
        }
        // The first memory request follows the read's answer.
        const QList<sim::RecordedFrame> all = frames();
        const auto firstBlock = std::find_if(all.begin(), all.end(), [](const auto& f) { return f.letter == 'O'; });
        ASSERT_NE(firstBlock, all.end());
        ASSERT_NE(firstBlock, all.begin());
        const sim::RecordedFrame& before = *(firstBlock - 1);
        EXPECT_EQ(before.letter, c.read);
        EXPECT_TRUE(before.answered);
        EXPECT_LE(before.replyDone, firstBlock->time);
        EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(fileCodes(readFile(file("1234_0001_2403110805.tellurix"))) == simulator->sampleCodes(OldEvent));
        EXPECT_TRUE(histogramCodes(readFile(file("1234_0002.histogram"))) == simulator->sampleCodes(Histogram));
        EXPECT_TRUE(fileCodes(readFile(file("1234_0003_2403111030.tellurix"))) == simulator->sampleCodes(NewEvent));
    }
    EXPECT_EQ(simulator->violations(), 0);
}

// A held click has not started its work: Disconnect clicked while it waits drops it and disconnects, as it did before
// clicks were held. With the cable out the worker's read would run its attempts, then the held command its own, and
// Disconnect would do nothing all that while.
TEST_F(ConnectedTransfer, DisconnectDropsAClickHeldForTheWorkersRead)
{
    // The letter of every frame the program puts on the line, seen through the window's own hook: with the cable out
    // the instrument hears none of them.
    QByteArray sent;
    prot::LinkHooks hooks = prot::hooks();
    hooks.showLastFrame = [&sent, shown = hooks.showLastFrame](const QByteArray& frame) {
        sent += frame.mid(10, 1);
        if (shown)
            shown(frame);
    };
    prot::setHooks(hooks);
    const struct {
        const char* name;
        QPushButton* button;
    } cases[] = {{"Refresh", controls().refresh_inst_list}, {"All to PC", controls().transfer_butt[0]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(connectInstrument());
        dialogs.shown.clear();
        script->messages.clear();
        bool clicked = false, held = false;
        qsizetype sentAtDisconnect = -1;
        onTick = [&] {
            // In the middle of the worker's read, which shows no hourglass.
            if (!clicked && !main->busy() && prot::transactionsRunning() > 0 && main->session().tickRunning()) {
                clicked = true;
                QTest::mouseClick(c.button, Qt::LeftButton);
                held = main->busy();
                sentAtDisconnect = sent.size();
                QTest::mouseClick(controls().contact_butt, Qt::LeftButton);
            }
        };
        simulator->pullCable();
        // Until the window has disconnected, or the held command has started its own requests.
        ASSERT_TRUE(waitFor([&] {
            return clicked && ((!main->session().ConnectedState && !main->busy()) ||
                               sent.mid(sentAtDisconnect).contains('N') || !dialogs.shown.isEmpty());
        }));
        onTick = nullptr;
        EXPECT_TRUE(held) << "the click was held for the worker's read";
        const QByteArray after = sent.mid(sentAtDisconnect);
        EXPECT_FALSE(after.contains('N') || after.contains('O')) << after.constData() << ": the held command ran";
        EXPECT_TRUE(dialogs.shown.isEmpty());
        EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
        EXPECT_FALSE(main->transfer->TransferBusy);
        ASSERT_FALSE(main->session().ConnectedState);
        EXPECT_FALSE(main->session().MSComm1->isOpen());
        EXPECT_EQ(controls().contact_butt->text(), "Connect");
        simulator->plugCable();
    }
}

// A registration list whose read fails says so, keeps the rows it has listed, and leaves the transfer buttons as
// those rows set them: an empty list must not read as an instrument without registrations, with "All to PC" still
// enabled by the read before. Once the line is good again the list is whole and transfers as usual.
TEST_F(ConnectedTransfer, AFailedListReadSaysSoAndTheTransferButtonsFollowItsRows)
{
    const QString readError = "Error reading file list. To view the complete list click the refresh button.";
    ASSERT_TRUE(connectInstrument());
    const auto buttons = controls().transfer_butt;
    const struct {
        const char* name;
        std::function<void()> arrange;
        int rows;  // listed before the failure
    } cases[] = {
        {"the cable is out", [this] { simulator->pullCable(); }, 0},
        // The first block holds the four newest: an event and the histogram among them.
        {"the instrument refuses the second block",
         [this] { simulator->addFault({.fault = sim::Fault::ErrorReply, .command = 1, .skip = 1}); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitFor([this] { return !main->busy(); }));
        script->messages.clear();
        // A marked event: all three buttons enabled by the read before.
        controls().inst_event_list->clearSelection();
        controls().inst_event_list->item(OldEventRow)->setSelected(true);
        ASSERT_TRUE(buttons[0]->isEnabled() && buttons[1]->isEnabled() && buttons[2]->isEnabled());
        c.arrange();
        QTest::mouseClick(controls().refresh_inst_list, Qt::LeftButton);

        EXPECT_EQ(messageTexts(), QStringList{readError});
        EXPECT_EQ(rows(), expectedRows().mid(0, c.rows));
        EXPECT_EQ(buttons[0]->isEnabled(), c.rows > 0);
        EXPECT_EQ(buttons[1]->isEnabled(), c.rows > 0);
        EXPECT_FALSE(buttons[2]->isEnabled()) << "no row is marked";
        EXPECT_FALSE(main->busy());

        // The line is good again: the whole list, and "All to PC" makes every file from the instrument's memory.
        simulator->plugCable();
        simulator->clearFaults();
        script->messages.clear();
        QTest::mouseClick(controls().refresh_inst_list, Qt::LeftButton);
        EXPECT_EQ(rows(), expectedRows());
        EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
        ASSERT_TRUE(buttons[0]->isEnabled());
        for (const QString& name : dataFiles())
            QFile::remove(file(name));
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(dataFiles(), QStringList({"1234_0001_2403110805.tellurix", "1234_0002.histogram",
                                            "1234_0003_2403111030.tellurix"}));
        EXPECT_TRUE(fileCodes(readFile(file("1234_0001_2403110805.tellurix"))) == simulator->sampleCodes(OldEvent));
        EXPECT_TRUE(histogramCodes(readFile(file("1234_0002.histogram"))) == simulator->sampleCodes(Histogram));
        EXPECT_TRUE(fileCodes(readFile(file("1234_0003_2403111030.tellurix"))) == simulator->sampleCodes(NewEvent));
    }
}

// Pictures of the connected window with its saved-file list filled, and of the transfer window while it
// works, for a look by eye: set TELLURIX_SCREENSHOTS to a folder.
TEST_F(ConnectedTransfer, Screenshots)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "TELLURIX_SCREENSHOTS not set";
    ASSERT_TRUE(connectInstrument());
    transfering_status& window = main->transfer->statusWindow();
    bool taken = false;
    QObject::connect(window.transfer_Progress, &QProgressBar::valueChanged, [&](int v) {
        if (!taken && v > window.transfer_Progress->maximum() / 2) {
            taken = true;
            window.grab().save(folder + "/transfering_status_connected.png");
        }
    });
    QTest::mouseClick(controls().transfer_butt[0], Qt::LeftButton);
    EXPECT_TRUE(taken);
    controls().inst_event_list->item(NewEventRow)->setSelected(true);
    QCoreApplication::processEvents();
    main->grab().save(folder + "/mainform_saved_files.png");
}

namespace {

// The simulated instrument with its own registrations, the large event included, as tellurix-sim serves them.
class BuiltInRegistrations : public ConnectedTransfer {
protected:
    void SetUp() override
    {
        ConnectedTransfer::SetUp();
        if (HasFatalFailure())
            return;
        simulator->setRegistrations(sim::defaultRegistrations(simulator->headerInfo(), true));
    }
};

float f32At(const QByteArray& b, int offset)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | quint8(b[offset + i]);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

// An instrument lists the maxima of what it recorded: each event's row in the registration list gives the peak
// of the samples its file receives, in the file's units (mm/s for V, L, T; Pa for the microphone).
TEST_F(BuiltInRegistrations, ListedMaximaAreThePeaksOfTheTransferredFiles)
{
    ASSERT_TRUE(connectInstrument());
    QTest::mouseClick(controls().transfer_butt[0], Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !main->busy() && !main->transfer->TransferBusy; }));
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();

    int events = 0;
    for (std::size_t k = 1; k < RegistrationList.size(); ++k) {
        const RegistrationEntry& entry = RegistrationList[k];
        if (entry.status != 0)
            continue;
        ++events;
        const QString name = QStringLiteral("1234_%1_%2.tellurix")
                                 .arg(entry.eventNumber, 4, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(entry.dateTime.mid(2, 10)));
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readFile(file(name));
        ASSERT_GT(bytes.size(), 170);
        const std::vector<std::int16_t> codes = fileCodes(bytes);
        for (std::size_t c = 0; c < 4; ++c) {
            SCOPED_TRACE(c);
            int peakCode = 0;
            for (std::size_t i = c; i < codes.size(); i += 4)
                peakCode = std::max(peakCode, std::abs(int(codes[i])));
            // Channel and sensor sensitivity as the file holds them.
            const float peak = float(peakCode) * f32At(bytes, 62 + 4 * int(c)) / f32At(bytes, 78 + 4 * int(c));
            EXPECT_FLOAT_EQ(entry.maxima[c], peak);
        }
        // The row shows them with one decimal.
        const QString row = controls().inst_event_list->item(int(k) - 1)->text();
        EXPECT_TRUE(row.endsWith(vb::formatSingle(entry.maxima[3], "0.0"))) << row.toStdString();
    }
    EXPECT_EQ(events, 3);
}
