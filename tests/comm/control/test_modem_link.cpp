// TellurixPC on a modem link, end to end over a real pseudo-terminal: the modem from the registry store is
// initialised and dials, the instrument behind it is woken and answers the worker; the port's rate; every way a
// dial ends; and a carrier that goes away in the middle of a transfer, during the registration read or while the
// window is idle.
#include "modemhome.h"

#include "../transfer/eventfixtures.h"
#include "../transfer/saveasscript.h"

#include <QImage>

using sim::DialOutcome;

namespace {

class ModemLink : public ModemHome {
protected:
    QStringList messageTexts()
    {
        QStringList texts;
        for (const ui::Message& m : script->messages)
            texts << m.text;
        return texts;
    }
    bool windowNotConnected() const
    {
        return !main->session().ConnectedState && !prot::state.Connected && !port->isOpen() &&
               !main->session().Timer2->isActive() && controls().contact_butt->text() == "Connect";
    }
};

QByteArray letters(const QList<sim::RecordedFrame>& frames)
{
    QByteArray out;
    for (const auto& f : frames)
        out += f.letter;
    return out;
}

const QString failureLine = "\r\nconnection failed, aborting... ";

}  // namespace

TEST_F(ModemLink, DialsThroughTheModemWakesTheInstrumentAndConnects)
{
    QImage dialogPicture;
    onTick = [&] {
        Dialing* d = Dialing::current();
        if (d && dialogPicture.isNull() && modem().carrier() && d->callInfoText.contains("CONNECT"))
            dialogPicture = d->grab().toImage();
    };
    ASSERT_TRUE(modemConnect());
    onTick = nullptr;

    // The modem heard the factory reset, the registry strings cleaned (V0 answered in words), and the dial of
    // the prefix and the instrument's number, at the modem's own rate.
    EXPECT_EQ(modem().lines(), (QList<QByteArray>{"AT&F", "AT&F", "ATE0V1", "ATS7=60", "ATDT9,5551234"}));
    EXPECT_EQ(port->openRates, QList<qint32>{19200});

    // The status log: each command and the modem's answer to it without the echo, then what came while
    // dialling (read in one piece or several).
    const QString commands = "Dialing instrument S/N: 1234\r\n  \r\nAT&F\r \r\n\r\nOK\r\n \r\nATE0V1\r \r\n\r\nOK\r\n "
                             "\r\nATS7=60\r \r\n\r\nOK\r\n ";
    ASSERT_TRUE(statusLog.startsWith(commands)) << statusLog.toStdString();
    EXPECT_EQ(statusLog.mid(commands.size()).remove("\r\n").remove(' '), "CONNECT9600");

    // The wake-up once the carrier is up, and a lone line feed two seconds later.
    int w = -1;
    for (int i = 0; i < port->written.size(); ++i)
        if (port->written[i].bytes == "AAAAAAAAAAAA\r\n")
            w = i;
    ASSERT_GE(w, 0);
    ASSERT_LT(w + 1, port->written.size());
    EXPECT_EQ(port->written[w + 1].bytes, "\n");
    EXPECT_GE(port->written[w + 1].at - port->written[w].at, 2.0);

    // No baud-rate probe on a modem link: the worker's first tick is the first frame, and the instrument
    // answers every one of them.
    const auto all = frames();
    EXPECT_EQ(letters(all), "GaKNNNNGts");
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all[0].sequence, '0');
    for (const auto& f : all) {
        EXPECT_TRUE(f.valid) << f.problem.toStdString();
        EXPECT_TRUE(f.answered);
    }
    EXPECT_EQ(main->windowTitle(), "Tellurix-PC: connected to instrument 1234");
    EXPECT_EQ(controls().contact_butt->text(), "Disconnect");
    EXPECT_EQ(controls().batt_volt->text(), "2.90 V");
    EXPECT_EQ(rows(), expectedRows());

    const QByteArray log = debugLog();
    for (const QByteArray& line : {QByteArray("  Send   : AT&F\r\r\n"), QByteArray("  Recieve: AT&F\r\r\nOK\r\n\r\n"),
                                   QByteArray("  Send   : ATDT9,5551234\r\r\n"), QByteArray("  CD turned active \r\n")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    EXPECT_TRUE(readFile(path("regSearchLog.tmp")).contains("dialing-startupconnection -> init modem variables0000"));

    // Disconnecting sends the "R" frame and closes the port, which hangs the modem up.
    ASSERT_TRUE(disconnectInstrument());
    ASSERT_TRUE(simulator->waitForFrames(int(all.size()) + 1, 120000));
    EXPECT_EQ(frames().last().letter, 'R');
    EXPECT_FALSE(modem().online());
    EXPECT_FALSE(modem().carrier());
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(simulator->violations(), 0);

    const QString folder = screenshotFolder();
    if (!folder.isEmpty()) {
        ASSERT_FALSE(dialogPicture.isNull());
        dialogPicture.save(folder + "/dialing_modem_connected.png");
    }
}

TEST_F(ModemLink, PortOpensAtTheModemsRateCappedAt115200AndByTheMaximumBaud)
{
    modem().setDialOutcome(DialOutcome::Busy);  // the port is open by then; the attempt ends quickly
    const struct {
        std::uint32_t registry;
        const char* maxBaud;
        qint32 opened;
    } cases[] = {{230400, "", 115200}, {230400, "9600", 9600}, {57600, "600", 57600}, {57600, "115200", 57600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.registry) + " " + c.maxBaud);
        writeModemStore(c.registry);
        Setups::instance().MaxBaudText = c.maxBaud;
        port->openRates.clear();
        ASSERT_TRUE(attempt());
        EXPECT_EQ(port->openRates, QList<qint32>{c.opened});
        EXPECT_TRUE(windowNotConnected());
    }
}

TEST_F(ModemLink, EveryWayADialEnds)
{
    struct Case {
        QString name;
        std::function<void()> arrange;
        QString linkKind;
        bool dials;  // the attempt got as far as the dial
        std::function<void()> check;
    };
    int linesBefore = 0;      // the modem's lines before the attempt
    QList<QByteArray> heard;  // and what it heard in the attempt
    // Link seconds from the dial (or the modem's CONNECT) to the port's close.
    auto waited = [this](std::optional<double> from) {
        return from && !port->closedAt.isEmpty() ? port->closedAt.last() - *from : -1.0;
    };
    QList<Case> cases;
    const QList<std::pair<DialOutcome, QString>> resultCodes = {{DialOutcome::NoDialtone, "NO DIALTONE"},
                                                                {DialOutcome::NoDialTone, "NO DIAL TONE"},
                                                                {DialOutcome::Busy, "BUSY"},
                                                                {DialOutcome::Error, "ERROR"},
                                                                {DialOutcome::NoCarrier, "NO CARRIER"},
                                                                {DialOutcome::NoAnswer, "NO ANSWER"}};
    for (const auto& [outcome, text] : resultCodes)
        cases.append({text, [this, outcome = outcome] { modem().setDialOutcome(outcome); }, "MODEM", true,
                      [this, text = text] {
                          EXPECT_TRUE(statusLog.contains("\r\n" + text + "\r\n"));
                          EXPECT_TRUE(statusLog.endsWith(failureLine));
                          EXPECT_FALSE(debugLog().contains("Error7")) << "at once, not by a time-out";
                      }});
    cases.append({"silence", [this] { modem().setDialOutcome(DialOutcome::Silence); }, "MODEM", true,
                  [&, this] {
                      EXPECT_GE(waited(port->writeTime("ATDT")), 100.0);
                      EXPECT_GT(longestCountDown(), 55);
                      EXPECT_LE(longestCountDown(), 99);
                      EXPECT_EQ(prot::state.TimeoutTime, 100);
                      EXPECT_TRUE(debugLog().contains("Error7"));
                      EXPECT_TRUE(debugLog().contains("  ConnectError: \r\n"));
                      EXPECT_TRUE(statusLog.endsWith(failureLine));
                  }});
    cases.append({"silence on a GSM link", [this] { modem().setDialOutcome(DialOutcome::Silence); }, "GSM", true,
                  [&, this] {
                      EXPECT_GE(waited(port->writeTime("ATDT")), 55.0);
                      EXPECT_LE(longestCountDown(), 54);
                      EXPECT_GT(longestCountDown(), 30);
                      EXPECT_TRUE(surfaces.contains("Retries left:  1 \n")) << surfaces.join('|').toStdString();
                      EXPECT_EQ(prot::state.TimeoutTime, 55);
                      EXPECT_TRUE(debugLog().contains("  ConnectError: \r\n"));
                      EXPECT_TRUE(statusLog.endsWith(failureLine));
                  }});
    cases.append({"CONNECT without the carrier", [this] { modem().setDialOutcome(DialOutcome::ConnectWithoutCarrier); },
                  "MODEM", true,
                  [&, this] {
                      EXPECT_GE(waited(port->readTime("CONNECT 9600")), 30.0);
                      EXPECT_EQ(prot::state.TimeoutTime, 30) << "the wait restarted with 30 s";
                      EXPECT_TRUE(debugLog().contains("  ConnectError: \r\nCONNECT 9600\r\n\r\n"));
                      EXPECT_TRUE(statusLog.endsWith(failureLine));
                  }});
    cases.append({"AT&F unanswered: Retry, then Cancel",
                  [this] {
                      modem().addRule({"AT&F", sim::AtAnswer::Silence, 2});
                      script->answers = {ui::Answer::Retry, ui::Answer::Cancel};
                  },
                  "MODEM", false,
                  [&, this] {
                      ASSERT_EQ(script->messages.size(), 2);
                      for (const ui::Message& m : script->messages) {
                          EXPECT_EQ(m.text, "Modem or Comport not ready yet");
                          EXPECT_EQ(m.buttons, ui::Buttons::RetryCancel);
                      }
                      EXPECT_EQ(heard, (QList<QByteArray>{"AT&F", "AT&F"}));
                      EXPECT_TRUE(statusLog.endsWith("\r\nModem or Comport not ready yet \r\n  " + failureLine))
                          << statusLog.toStdString();
                  }});
    cases.append({"more modem output than the receive buffer holds",
                  [this] { modem().setDialOutcome(DialOutcome::Chatter); }, "MODEM", true,
                  [this] {
                      EXPECT_FALSE(debugLog().contains("Error7")) << "at once, not by a time-out";
                      EXPECT_TRUE(debugLog().contains("  ConnectError: ~~~"));
                      EXPECT_TRUE(statusLog.endsWith(failureLine));
                  }});
    cases.append({"CANCEL while dialling",
                  [&, this] {
                      modem().setDialOutcome(DialOutcome::Silence);
                      // Clicked once the dial's wait shows its count-down: a click between the dial's
                      // write and that wait (a busy machine lets the window's events run there) would end
                      // the attempt before the wait, without its line.
                      onTick = [&, this] {
                          Dialing* d = Dialing::current();
                          if (d && d->CANCEL->isEnabled() && modem().lines().size() == linesBefore + 5 &&
                              d->windowTitle().startsWith("Dialing, timeout in"))
                              QTest::mouseClick(d->CANCEL, Qt::LeftButton);
                      };
                  },
                  "MODEM", true,
                  [this] {
                      EXPECT_TRUE(statusLog.contains("\r\nAborting... \r\nDialing Canceled by operator "));
                      EXPECT_TRUE(debugLog().contains("  Dialing Canceled by operator \r\n"));
                      EXPECT_FALSE(debugLog().contains("Error7"));
                      EXPECT_TRUE(statusLog.endsWith(failureLine));
                  }});
    // The operator ends the attempt while the modem keeps silent about a command: CANCEL, Escape or the close
    // box, all alike. Nothing timed out, so no time-out line.
    enum class Ending { Cancel, Escape, CloseBox };
    auto endWhileUnanswered = [&, this](const QByteArray& line, Ending how) {
        modem().addRule({line, sim::AtAnswer::Silence, 1});
        onTick = [&, this, line, how, done = false]() mutable {
            Dialing* d = Dialing::current();
            if (done || !d || !d->CANCEL->isEnabled() || !modem().lines().mid(linesBefore).contains(line))
                return;
            done = true;
            if (how == Ending::Cancel)
                QTest::mouseClick(d->CANCEL, Qt::LeftButton);
            else if (how == Ending::Escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
        };
    };
    auto endedByOperator = [&, this] {
        EXPECT_TRUE(statusLog.contains("\r\nAborting... ")) << statusLog.toStdString();
        EXPECT_FALSE(statusLog.contains("Timeout,Check Modem")) << statusLog.toStdString();
        EXPECT_FALSE(debugLog().contains("Error7"));
        EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
    };
    cases.append({"CANCEL during the modem's reset", [=] { endWhileUnanswered("AT&F", Ending::Cancel); }, "MODEM",
                  false,
                  [&, endedByOperator] {
                      endedByOperator();
                      EXPECT_EQ(heard, QList<QByteArray>{"AT&F"});
                      EXPECT_FALSE(statusLog.contains("connection failed")) << "the cancel ending";
                  }});
    const struct {
        const char* name;
        Ending how;
    } initEndings[] = {{"CANCEL during the initialisation", Ending::Cancel},
                       {"Escape during the initialisation", Ending::Escape},
                       {"the close box during the initialisation", Ending::CloseBox}};
    for (const auto& e : initEndings)
        cases.append({e.name, [=, how = e.how] { endWhileUnanswered("ATS7=60", how); }, "MODEM", false,
                      [&, endedByOperator] {
                          endedByOperator();
                          ASSERT_FALSE(heard.isEmpty());
                          EXPECT_EQ(heard.last(), "ATS7=60") << "no command after the unanswered one";
                      }});
    cases.append(
        {"a port that cannot open",
         [this] {
             qputenv("TELLURIX_COM9", path("no-such-tty").toLocal8Bit());
             writeModemStore(19200, "Test 56k Modem", "COM9");
         },
         "MODEM", false,
         [&, this] {
             qunsetenv("TELLURIX_COM9");
             ASSERT_EQ(script->messages.size(), 1);
             EXPECT_TRUE(script->messages[0].text.startsWith("ComPort 9 not avalible, please check Setup menu\n( "))
                 << script->messages[0].text.toStdString();
             EXPECT_TRUE(port->openRates.isEmpty());
             EXPECT_TRUE(heard.isEmpty());
             EXPECT_TRUE(statusLog.endsWith(failureLine));
         }});
    cases.append({"a port name that is no port", [this] { writeModemStore(19200, "Test 56k Modem", "LPT1"); }, "MODEM",
                  false,
                  [&, this] {
                      EXPECT_EQ(messageTexts(), QStringList{"ComPort LPT1 not avalible, please check Setup menu\n"
                                                            "( not a COM port number or a device path )"});
                      EXPECT_TRUE(port->openRates.isEmpty());
                      EXPECT_TRUE(heard.isEmpty());
                      EXPECT_TRUE(statusLog.endsWith(failureLine));
                  }});
    cases.append({"a modem missing from the store", [] { Setups::instance().SelectedModem = 7; }, "MODEM", false,
                  [&, this] {
                      EXPECT_EQ(messageTexts(), QStringList({"Can't find modem: 0007",
                                                             "Modem error. Reselect modem in the Setup menu."}));
                      EXPECT_TRUE(port->openRates.isEmpty()) << "no port opened";
                      EXPECT_TRUE(heard.isEmpty());
                      EXPECT_FALSE(statusLog.contains("connection failed"));
                  }});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        modem().clearRules();
        modem().setDialOutcome(DialOutcome::Connect);
        writeModemStore(19200);
        Setups::instance().SelectedModem = 0;
        script->messages.clear();
        script->answers.clear();
        port->written.clear();
        port->read.clear();
        port->openRates.clear();
        statusLog.clear();
        linesBefore = int(modem().lines().size());
        c.arrange();
        ASSERT_TRUE(attempt(c.linkKind, 120000));
        onTick = nullptr;
        heard = modem().lines().mid(linesBefore);
        EXPECT_TRUE(windowNotConnected());
        EXPECT_FALSE(modem().online()) << "the port's close hung up";
        EXPECT_EQ(main->windowTitle(), "Tellurix-PC: not connected");
        if (c.dials) {
            ASSERT_EQ(heard.size(), 5);
            EXPECT_EQ(heard.last(), "ATDT9,5551234");
        }
        c.check();
    }
}

TEST_F(ModemLink, CarrierLostDuringAllToPcEndsTheLinkOnce)
{
    ASSERT_TRUE(modemConnect());
    const QString first = dataFolder + "/1234_0003_2403111030.tellurix";
    const QByteArray earlier = "TELLURIX  an earlier file of that name";
    writeFile(first, earlier);
    SaveAsScript dialogs;
    // Yes to replacing the earlier file.
    script->answers = {ui::Answer::Yes};
    modem().dropCarrierAfter(2, 5);  // in the middle of the first event's blocks
    QTest::mouseClick(controls().transfer_butt[0], Qt::LeftButton);

    // With the link down the transfer takes its error path at once, without asking to try again.
    EXPECT_EQ(messageTexts(), QStringList({"The file " + first + " exists! Overwrite?", "Modem has shut down!",
                                           "Transfer error, no file created.", "Transfer error, no file created.",
                                           "Transfer error, no file created."}));
    EXPECT_EQ(readFile(first), earlier);
    EXPECT_EQ(fixtures::entries(dataFolder), QStringList({"1234_0003_2403111030.tellurix"}))
        << "no partial or temporary file";
    EXPECT_TRUE(windowNotConnected());
    EXPECT_FALSE(main->busy());
    EXPECT_FALSE(modem().carrier());
    // Nothing starts the worker again while not connected.
    const int framesBefore = int(frames().size());
    QTest::qWait(1500);
    EXPECT_FALSE(main->session().Timer2->isActive());
    EXPECT_EQ(frames().size(), framesBefore);
    EXPECT_EQ(script->messages.size(), 5);
}

// The carrier goes while the registration list is read: the transaction has said so, and the read adds no message
// of its own.
TEST_F(ModemLink, CarrierLostDuringTheRegistrationReadIsSaidOnce)
{
    ASSERT_TRUE(modemConnect());
    modem().dropCarrierAfter(1, 1);  // after the list's first block
    QTest::mouseClick(controls().refresh_inst_list, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return windowNotConnected() && !main->busy(); }));
    EXPECT_EQ(messageTexts(), QStringList{"Modem has shut down!"});
}

TEST_F(ModemLink, CarrierLostWhileIdleEndsTheLinkOnce)
{
    ASSERT_TRUE(modemConnect());
    modem().dropCarrier();
    ASSERT_TRUE(waitFor([this] { return windowNotConnected() && !main->busy(); }));
    EXPECT_EQ(messageTexts(), QStringList{"Modem has shut down!"});
    QTest::qWait(1500);
    EXPECT_EQ(script->messages.size(), 1);
    EXPECT_FALSE(main->session().Timer2->isActive());
}
