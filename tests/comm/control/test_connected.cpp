// TellurixPC connected to the simulated instrument over a real pseudo-terminal: the baud-rate hunt, what the
// window shows of the instrument, the registration list, the clocks, disconnecting, failed attempts, faulty
// replies, and the port carrying one transaction at a time.
#include "connectedhome.h"

#include "comm/control/instrument_replies.h"
#include "payloads.h"
#include "platform/serialio.h"

#include <QRegularExpression>

using sim::Fault;

namespace {

// Adds nothing but a suite name. ConnectedHome's SetUp runs before each test, so each one starts
// with its own simulator and its own unconnected window.
class ConnectedWindow : public ConnectedHome {};

// One character per frame, in the order recorded, so that a whole exchange compares as one string:
// two status requests and a goodbye read "GGR".
QByteArray letters(const QList<sim::RecordedFrame>& frames)
{
    QByteArray out;
    for (const auto& f : frames)
        out += f.letter;
    return out;
}

// The payloads in the order recorded; resends are still in unless the caller has passed the frames
// through withoutResends first.
QList<QByteArray> payloads(const QList<sim::RecordedFrame>& frames)
{
    QList<QByteArray> out;
    for (const auto& f : frames)
        out << f.payload;
    return out;
}

}  // namespace

TEST_F(ConnectedWindow, HuntFindsTheInstrumentAtEachRateAndShowsIt)
{
    EXPECT_EQ(main->session().Timer2->interval(), 700) << "the first tick after the program's first connection";
    const qint32 rates[] = {57600, 38400, 19200, 9600};
    // One window and one simulator serve all four passes, so each later pass also shows that the
    // disconnect before it left the program able to connect again.
    for (int answering = 0; answering < 4; ++answering) {
        SCOPED_TRACE(rates[answering]);
        simulator->setAnsweredRate(rates[answering]);
        simulator->clearFrames();
        ASSERT_TRUE(connectInstrument());

        // Each rate that does not answer costs the probe's two attempts, the same frame twice; the answering
        // rate one frame. A new connection starts again with sequence digit 0.
        const auto all = frames();
        // Counted on the raw frames, since the second attempt is what is being checked. With 19200
        // answering, 57600 and 38400 must show two frames each; once resends are dropped, three
        // probes remain, one for each rate tried.
        for (int i = 0; i < answering; ++i) {
            SCOPED_TRACE(rates[i]);
            const auto atRate =
                std::count_if(all.begin(), all.end(), [&](const auto& f) { return f.rate == rates[i]; });
            EXPECT_EQ(atRate, 2);
        }
        const auto meant = withoutResends(all);
        // Stops the test here if frames are missing, because the loop below indexes the list up to
        // answering.
        ASSERT_GE(meant.size(), answering + 1);
        for (int i = 0; i <= answering; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(meant[i].valid) << meant[i].problem.toStdString();
            EXPECT_EQ(meant[i].letter, 'A');
            EXPECT_EQ(meant[i].payload, "0");
            EXPECT_EQ(meant[i].rate, rates[i]);
            // A resend keeps its digit, so the digit follows the number of different frames and
            // not of attempts: when 9600 answers, its probe is the fourth and carries '3'.
            EXPECT_EQ(meant[i].sequence, char('0' + i));
        }
        // The first tick: status, calibration date, identification, the list, then every setting.
        EXPECT_EQ(letters(meant.mid(answering + 1)), "GaKNNNNGts");
        EXPECT_EQ(payloads(withoutResends(frames('N'))), (QList<QByteArray>{"FFF04", "0030A", "0010A", "0010A"}));

        EXPECT_EQ(main->windowTitle(), "Tellurix-PC: connected to instrument 1234");
        EXPECT_EQ(controls().contact_butt->text(), "Disconnect");
        EXPECT_EQ(controls().batt_volt->text(), "2.90 V");
        // The bar counts hundredths of a volt: 2.90 V is 290.
        EXPECT_EQ(controls().battery_bar->value(), 290);
        EXPECT_EQ(controls().prog_version->text(), "1_3_0");
        EXPECT_EQ(controls().cal_date->text(), "Wed 17 May 2023");
        EXPECT_EQ(controls().reg_time_combo->currentText(), "10 s");
        EXPECT_EQ(controls().samp_freq_combo->currentText(), "2000");
        EXPECT_EQ(controls().lblHertz->text(), "Hz");
        const char* thresholds[4] = {"1", "2", "1.5", "120"};  // V, T, L, Mic
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(controls().trigg_level[std::size_t(c)]->text(), thresholds[c]);
        EXPECT_TRUE(controls().time_sync_butt->isEnabled());
        EXPECT_EQ(rows(), expectedRows());
        EXPECT_TRUE(controls().transfer_butt[0]->isEnabled());
        EXPECT_FALSE(controls().cboInstruments->isEnabled()) << "the instrument cannot change while connected";
        EXPECT_EQ(main->session().Timer2->interval(), 1000);
        EXPECT_TRUE(script->messages.isEmpty());

        // Disconnecting tells the instrument: the "R" frame is on the line before the port closes.
        ASSERT_TRUE(disconnectInstrument());
        // The count was taken before the disconnect, so one frame more is the "R". The wait is
        // needed because a closed port on the window's side does not prove that the simulator has
        // already recorded the frame.
        ASSERT_TRUE(simulator->waitForFrames(int(all.size()) + 1, 120000));
        const auto last = simulator->frames().last();
        EXPECT_EQ(last.letter, 'R');
        EXPECT_TRUE(last.valid) << last.problem.toStdString();
        EXPECT_EQ(last.payload, "");
        EXPECT_EQ(main->windowTitle(), "Tellurix-PC: not connected");
        EXPECT_EQ(controls().contact_butt->text(), "Connect");
        EXPECT_EQ(controls().inst_event_list->count(), 0);
        // The cleared list keeps one entry although the list box shows no row, so an empty list
        // has size 1 here, not 0.
        EXPECT_EQ(RegistrationList.size(), 1u);
        EXPECT_EQ(controls().trigg_level[0]->text(), "---");
        EXPECT_EQ(controls().reg_time_combo->currentText(), "---");
        EXPECT_EQ(controls().batt_volt->text(), "");
        EXPECT_TRUE(controls().cboInstruments->isEnabled());
        EXPECT_FALSE(main->session().Timer2->isActive());
    }
    // Checked once after the loop, so it covers the hunts, reads and disconnects of all four
    // passes.
    EXPECT_EQ(simulator->violations(), 0);
}

TEST_F(ConnectedWindow, ClockIsReadAndSynchronised)
{
    main->set_debug(true);  // the connection dialog opens the debug log
    ASSERT_TRUE(connectInstrument());
    const QByteArray log = readFile(path("debug.tmp"));
    EXPECT_TRUE(log.startsWith("DebugDumpFile ")) << log.left(40).toStdString();
    EXPECT_TRUE(log.contains("  Send   : :90011234")) << "every frame is logged";
    // A date far from today, so that the text shown can only have come from the instrument and not
    // from the PC's clock.
    simulator->setClock(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QTest::mouseClick(controls().time_read_butt, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !controls().instrument_time->text().isEmpty() && !main->busy(); }));
    // The last digit of the seconds is left open: the clock was set to 04:05:06, and any reading
    // up to 04:05:09 passes, which allows for the time the click and the exchange take.
    EXPECT_TRUE(controls().instrument_time->text().startsWith("Sat 03 Feb 2001   04:05:0"))
        << controls().instrument_time->text().toStdString();
    const QString today = instrument_replies::dateText(QDate::currentDate());
    EXPECT_TRUE(controls().pc_time->text().startsWith(today + "   ")) << controls().pc_time->text().toStdString();

    // Synchronising sets the instrument's clock to the PC's and reads it back in the same tick.
    simulator->clearFrames();
    QTest::mouseClick(controls().time_sync_butt, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] {
        return !main->session().ClockSyncRequest && !main->session().ClockReadRequest &&
               !controls().instrument_time->text().isEmpty();
    }));
    // The letter 'A' serves both clock operations. A payload of 15 characters starting with '1'
    // sets the clock, and a bare "0" reads it, which is also what the baud-rate hunt sends as its
    // probe. Clearing the frames before the click keeps those earlier reads out of the count.
    const auto clockFrames = frames('A');
    ASSERT_EQ(clockFrames.size(), 2);
    EXPECT_EQ(clockFrames[0].payload.size(), 15);
    EXPECT_TRUE(clockFrames[0].payload.startsWith('1'));
    EXPECT_EQ(clockFrames[1].payload, "0");
    // The difference is taken without its sign, so the instrument may be up to three seconds ahead
    // or behind; whole seconds and the transfer time make an exact match impossible to demand.
    EXPECT_LE(std::abs(simulator->clock().secsTo(QDateTime::currentDateTime())), 3);
    EXPECT_TRUE(controls().instrument_time->text().startsWith(today + "   "))
        << controls().instrument_time->text().toStdString();
}

TEST_F(ConnectedWindow, AnOlderInstrumentThatRefusesClockSetting)
{
    // The instrument is arranged before connecting because the first worker tick reads its
    // version, settings and battery, and the controls are filled from those replies.
    simulator->setFirmware("1_2_5");
    simulator->setClockLocked(true);
    simulator->setRegistrationSettings(20, 4000);
    simulator->setBattery(1400);
    ASSERT_TRUE(connectInstrument());
    EXPECT_EQ(controls().lblHertz->text(), "kHz");
    ASSERT_EQ(controls().samp_freq_combo->count(), 3);
    EXPECT_EQ(controls().samp_freq_combo->itemText(0), "1");
    // The 4000 set above appears as "4", because with this firmware the list is in kHz; the newer
    // firmware of the hunt test shows 2000 as "2000" with the unit "Hz".
    EXPECT_EQ(controls().samp_freq_combo->currentText(), "4");
    EXPECT_EQ(controls().reg_time_combo->currentText(), "20 s");
    EXPECT_EQ(controls().batt_volt->text(), "1.40 V");
    // The label follows the reading down to 1.40 V, but the bar is expected at 150 and not at 140.
    EXPECT_EQ(controls().battery_bar->value(), 150);
    EXPECT_TRUE(main->session().ClockSyncLocked);
    EXPECT_FALSE(controls().time_sync_butt->isEnabled());
    // The handler is called directly because a mouse click on a disabled button would never reach
    // it. It must refuse by itself, without raising the request or the hourglass.
    main->time_sync_butt_Click();
    EXPECT_FALSE(main->session().ClockSyncRequest);
    EXPECT_FALSE(main->busy());

    // A refusal that arrives between the click and the worker's tick drops the request and ends the
    // hourglass: the window does not stay busy.
    main->session().ClockSyncLocked = false;
    simulator->clearFrames();
    main->time_sync_butt_Click();
    ASSERT_TRUE(main->session().ClockSyncRequest);
    EXPECT_TRUE(main->busy());
    // The checks above show that the request is still pending, so raising the lock now plays the
    // part of a refusal that comes in before the worker's tick has served it.
    main->session().ClockSyncLocked = true;
    ASSERT_TRUE(waitFor([this] { return !main->session().ClockSyncRequest; }));
    EXPECT_FALSE(main->busy());
    // Clock reads with payload "0" are allowed here; just a payload starting with '1' would mean
    // that the dropped request was sent after all.
    for (const auto& f : frames('A'))
        EXPECT_FALSE(f.payload.startsWith('1')) << "no clock set was sent";
}

TEST_F(ConnectedWindow, FailedAttemptsEndWithTheWindowIdle)
{
    // Each case breaks one thing through arrange. The rest is what must be seen afterwards: the
    // start of the message box's text, the number of raw frames that reached the instrument, and
    // the end of the dialog's log, where "" stands for a log that stayed empty.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString message;  // "" = none
        int probes;
        const char* logEnd;
    } cases[] = {
        {"silent instrument",
         [this] {
             simulator->addFault({Fault::Silence, 0, 0, -1});
         },
         "", 8, "Trying to connect at: 9600 baud \r\n  \r\nconnection failed, aborting... "},
        {"no such port", [] { qputenv("TELLURIX_COM1", "/nonexistent/ttyX"); },
         "ComPort 1 not avalible, please check Setup menu\n( ", 0, "Dialing instrument S/N: 1234\r\n  "},
        {"the device chosen for the port is gone",
         [] {
             // The variable goes first, so that the device chosen for port 1 is the one tried. A
             // failing ASSERT_ in here leaves just this lambda, not the test.
             qunsetenv("TELLURIX_COM1");
             ASSERT_TRUE(setSerialDeviceForPort(1, "/dev/ttyUSB-unplugged"));
         },
         "ComPort 1 not avalible, please check Setup menu\n( ", 0, "Dialing instrument S/N: 1234\r\n  "},
        {"relative data folder", [] { InstrDBase::instance().setDataPath("data/1234/"); },
         "Illegal data directory, change in instrument database.\nDatapath=data/1234/", 0, ""},
        {"empty data folder", [] { InstrDBase::instance().setDataPath(""); },
         "Illegal data directory, change in instrument database.\nDatapath=", 0, ""},
    };
    // Kept because two of the cases change or remove the variable; it is put back after each case.
    const QByteArray device = qgetenv("TELLURIX_COM1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simulator->clearFrames();
        script->messages.clear();
        // The log holds what was last seen in a dialog, so text left from the case before would
        // fail the cases that expect an empty one.
        statusLog.clear();
        c.arrange();
        bool sawDialog = false;
        // The dialog must have been seen once before its absence means anything: before it opens,
        // Dialing::current() is null as well, and the wait below would end at once. The lambda
        // holds a reference to sawDialog, so onTick is cleared before that variable goes out of
        // scope.
        onTick = [&] { sawDialog = sawDialog || Dialing::current(); };
        QTest::mouseClick(controls().contact_butt, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return sawDialog && !Dialing::current(); }));
        // Gives whatever follows the closing of the dialog a moment to run before the state is
        // read.
        QTest::qWait(50);

        // The raw count: a silent instrument gets four rates with two attempts each, 8 frames. A
        // count of 0 shows that the attempt ended before anything went out on the line.
        EXPECT_EQ(frames().size(), c.probes);
        if (*c.logEnd) {
            EXPECT_TRUE(statusLog.endsWith(c.logEnd)) << statusLog.toStdString();
        } else {
            EXPECT_TRUE(statusLog.isEmpty()) << "nothing was tried: " << statusLog.toStdString();
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script->messages.isEmpty());
        } else {
            ASSERT_EQ(script->messages.size(), 1);
            // Just the beginning is compared, since the port message goes on after its opening
            // bracket.
            EXPECT_TRUE(script->messages[0].text.startsWith(c.message)) << script->messages[0].text.toStdString();
        }
        EXPECT_FALSE(main->session().ConnectedState);
        EXPECT_FALSE(prot::state.Connected);
        EXPECT_FALSE(main->session().MSComm1->isOpen());
        EXPECT_FALSE(main->session().Timer2->isActive());
        EXPECT_FALSE(main->busy());
        EXPECT_EQ(controls().contact_butt->text(), "Connect");
        EXPECT_EQ(main->windowTitle(), "Tellurix-PC: not connected");

        // Everything a case may have changed is put back whichever case ran, so the cases do not
        // depend on their order and the final attempt finds a working setup.
        onTick = nullptr;
        simulator->clearFaults();
        qputenv("TELLURIX_COM1", device);
        ASSERT_TRUE(setSerialDeviceForPort(1, ""));
        InstrDBase::instance().setDataPath(dataFolder + "/");
    }
    // And the next attempt connects.
    simulator->clearFrames();
    // The failed attempts must leave nothing behind: the sequence digit starts at '0' again
    // although the silent case had used up several.
    ASSERT_TRUE(connectInstrument());
    EXPECT_EQ(frames().first().sequence, '0');
    EXPECT_EQ(rows(), expectedRows());
}

TEST_F(ConnectedWindow, CancelDuringTheBaudHuntEndsWithoutTheFailureLine)
{
    // Without an answer at any rate the hunt goes on, which leaves time for the cancel to arrive
    // in the middle of it.
    simulator->addFault({Fault::Silence, 0, 0, -1});
    bool sawDialog = false;
    onTick = [&] {
        Dialing* d = Dialing::current();
        sawDialog = sawDialog || d;
        // At the second rate's probe.
        if (d && d->CANCEL->isEnabled() && frames().size() >= 3)
            QTest::mouseClick(d->CANCEL, Qt::LeftButton);
    };
    QTest::mouseClick(controls().contact_butt, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sawDialog && !Dialing::current() && !main->busy(); }));
    onTick = nullptr;
    EXPECT_TRUE(statusLog.contains("\r\nAborting... ")) << statusLog.toStdString();
    EXPECT_FALSE(statusLog.contains("connection failed")) << statusLog.toStdString();
    EXPECT_FALSE(statusLog.contains("9600 baud")) << "the hunt stopped at the cancel";
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(main->session().ConnectedState);
    EXPECT_FALSE(main->session().MSComm1->isOpen());
    EXPECT_EQ(main->windowTitle(), "Tellurix-PC: not connected");
}

TEST_F(ConnectedWindow, FaultyRepliesStillGiveTheWholeList)
{
    // The faults are laid before connecting because the list is read in the first worker tick.
    simulator->addFault({Fault::BadChecksum, 1, 0, 1});
    simulator->addFault({Fault::Split, 1, 1, 2, 4, 10});
    simulator->addFault({Fault::ExtraBytes, 1, 3, 1});
    ASSERT_TRUE(connectInstrument());
    EXPECT_EQ(rows(), expectedRows());
    // The damaged replies were asked for again (the same frame), the others once, in list order.
    EXPECT_EQ(payloads(withoutResends(frames('N'))), (QList<QByteArray>{"FFF04", "0030A", "0010A", "0010A"}));
    // Four different requests plus at least two repeats for damaged replies make 6. It is a lower
    // bound because a slow machine may add resends of its own.
    EXPECT_GE(frames('N').size(), 6);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ConnectedWindow, ThePortCarriesOneTransactionAtATime)
{
    ASSERT_TRUE(connectInstrument());

    // Refresh clicked while the worker waits for a thresholds reply: the list is read once that transaction has
    // ended, not inside it.
    simulator->addFault({Fault::Silence, 8, 0, 1});
    simulator->clearFrames();
    bool clicked = false;
    // The tick also runs inside the program's waits. Exactly one 't' frame means the request is
    // out and its reply is being waited for, so the click lands in the middle of the transaction;
    // the flag keeps it to a single click.
    onTick = [&] {
        if (!clicked && frames('t').size() == 1) {
            clicked = true;
            QTest::mouseClick(controls().refresh_inst_list, Qt::LeftButton);
        }
    };
    // The 's' frame belongs to the part after the list, so once it is there the list frames before
    // it are complete.
    ASSERT_TRUE(waitFor([&] { return frames('s').size() >= 1; }));
    EXPECT_TRUE(clicked);
    // "ttNNNNs" matches. "tNNNNts" would not: there the list would have been read between the two
    // attempts of the thresholds request. N+ leaves room for resends within the list.
    EXPECT_TRUE(QRegularExpression("^ttN+s").match(QString::fromLatin1(letters(frames()))).hasMatch())
        << letters(frames()).constData() << ": the thresholds read, its second attempt, the list, then the next part";
    EXPECT_EQ(rows(), expectedRows());

    // Disconnect clicked while the worker waits for a status reply: the transaction gives up first (its
    // remaining attempt fails at once), then the "R" frame goes out and the port closes.
    simulator->clearFaults();
    simulator->addFault({Fault::Silence, 9, 0, 1});
    simulator->clearFrames();
    clicked = false;
    // The same trick with the status request: the click comes after its first frame and before its
    // second.
    onTick = [&] {
        if (!clicked && frames('G').size() == 1) {
            clicked = true;
            QTest::mouseClick(controls().contact_butt, Qt::LeftButton);
        }
    };
    ASSERT_TRUE(waitFor([this] { return !main->session().ConnectedState && !main->session().MSComm1->isOpen(); }));
    ASSERT_TRUE(simulator->waitForFrames(3, 120000));
    // "GRG" or a lone "GR" would mean that the disconnect cut into the open transaction instead of
    // waiting for it to end.
    EXPECT_EQ(letters(frames()), "GGR");
    EXPECT_EQ(controls().inst_event_list->count(), 0);
}

TEST_F(ConnectedWindow, SettingsEditsAreWrittenOnceTheyRest)
{
    ASSERT_TRUE(connectInstrument());
    // The program only reads the settings: the controls stay disabled. The edit handlers still work.
    EXPECT_FALSE(controls().reg_time_combo->isEnabled());
    EXPECT_FALSE(controls().trigg_level[0]->isEnabled());
    EXPECT_FALSE(controls().trigg_level_updown[0]->isEnabled());
    simulator->clearFrames();
    // Setting the index from code stands in for the user's choice, which the disabled combo box
    // would not take; the change handler is then called by hand.
    controls().reg_time_combo->setCurrentIndex(4);  // "4 s"
    main->reg_time_combo_Change();
    main->trigg_level_updown_UpClick(0);  // V: 1 -> 2
    EXPECT_EQ(controls().trigg_level[0]->text(), "2");
    // The worker waits while the edits rest (in link time), so that no tick of it reads the settings in
    // between, however slowly the machine runs; then its first tick writes them.
    main->session().Timer2->stop();
    const double edited = linkclock::now();
    ASSERT_TRUE(waitFor([&] { return linkclock::now() - edited > 2; }));
    // Both edits are long past their rest by now, so the flags still being up shows that the
    // writing is done by Timer2's tick and not by the edit handlers.
    EXPECT_TRUE(main->session().RegParamsChanged && main->session().ThresholdsChanged)
        << "nothing is written without the worker";
    main->session().Timer2->start();
    ASSERT_TRUE(waitFor([this] { return !main->session().RegParamsChanged && !main->session().ThresholdsChanged; }));
    // The list requests come after "G", "a" and "K", so once four of them are recorded the part of
    // the exchange compared below is complete.
    ASSERT_TRUE(waitFor([this] { return withoutResends(frames('N')).size() >= 4 && !main->busy(); }))
        << "a status refresh follows";

    const auto writes = withoutResends(frames());
    ASSERT_GE(writes.size(), 2);
    EXPECT_EQ(writes[0].letter, 's');
    // The leading '1' marks a write, as it does in the clock-set payload and in the thresholds
    // payload below.
    EXPECT_EQ(writes[0].payload, "10403") << "4 s, and the code of the 2000 Hz item";
    EXPECT_EQ(writes[1].letter, 't');
    // All four thresholds go out together although just V was edited: V is now 2, and T 2, L 1.5
    // and Mic 120 are sent back as they were read. Each takes eight digits, lowest byte first, so
    // 2 is "00000040" and 1.5 is "0000C03F".
    EXPECT_EQ(writes[1].payload, "1" + floatHex(2) + floatHex(2) + floatHex(1.5) + floatHex(120));
    EXPECT_EQ(letters(writes.mid(2, 3)), "GaK");
    // The first 't' frame is the write and the second the read. Waiting for it makes the last
    // check meaningful: the "2" must survive a fresh reading from the instrument and not just be
    // left over from the edit.
    ASSERT_TRUE(waitFor([this] { return withoutResends(frames('t')).size() >= 2; })) << "the thresholds are read again";
    ASSERT_TRUE(waitFor([this] { return !main->busy(); }));
    EXPECT_EQ(controls().trigg_level[0]->text(), "2");
}

// A picture of the connected window, for a look by eye: set TELLURIX_SCREENSHOTS to a folder.
TEST_F(ConnectedWindow, Screenshot)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "TELLURIX_SCREENSHOTS not set";
    // The connection dialog while it hunts, and the list dialog while it reads.
    simulator->setAnsweredRate(38400);
    // Each flag takes the result of save(), so a picture is taken once, and a save that fails is
    // tried again at the next tick.
    bool dialing = false, reading = false;
    onTick = [&] {
        // The 57600 probes go unanswered first, so the dialog stays up long enough to be caught
        // once its log names 38400.
        if (Dialing* d = Dialing::current(); d && !dialing && d->callInfoText.contains("38400")) {
            dialing = d->grab().save(folder + "/dialing.png");
        }
        // Looked up by name at each tick, because the list dialog need not exist or be visible
        // yet.
        if (auto* r = main->findChild<QDialog*>("dlgReadRegs"); r && r->isVisible() && !reading)
            reading = r->grab().save(folder + "/dlgreadregs.png");
    };
    ASSERT_TRUE(connectInstrument());
    onTick = nullptr;
    // Just the connection dialog's picture is required; the list dialog's is saved if a tick finds
    // it on screen.
    EXPECT_TRUE(dialing);
    QTest::mouseClick(controls().time_read_butt, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !controls().instrument_time->text().isEmpty() && !main->busy(); }));
    // Row 2 is the event of 10:30:00 with its four channel maxima, so the picture shows a selected
    // event and not a mere on or off entry.
    controls().inst_event_list->item(2)->setSelected(true);
    main->grab().save(folder + "/mainform_connected.png");
}
