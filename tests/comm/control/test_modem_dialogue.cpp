// The modem dialogue of the connection dialog over the scripted port: the factory reset and the wait for "OK",
// the cleaning of registry strings, the order of the initialisation, the result codes, the wait for the carrier
// and the hang-up reset. The link clock runs forty times faster than real time: no one but the program waits.
#include "controlhome.h"

#include "comm/control/dialing.h"
#include "comm/link/bytevector.h"
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio_fake.h"

namespace modems = shared_modem_muck;

namespace {

// The fake port keeps the DTR changes in order.
class ModemFake : public FakeSerialIo {
public:
    // The change is recorded and then passed on, so the fake port's own line state stays right.
    Line setDtr(bool on) override
    {
        dtrChanges.append(on);
        return FakeSerialIo::setDtr(on);
    }
    QList<bool> dtrChanges;
};

class ModemDialogue : public ControlHome {
protected:
    // Dialing is created last, when the port, the debug log and the clock rate it works with are
    // in place. At rate 40 a wait of 4 link seconds takes about 0.1 s of real time. Every duration
    // in these tests is measured with linkclock::now() and so counts link seconds.
    void SetUp() override
    {
        ControlHome::SetUp();
        port.open("modem", 19200);
        prot::setPort(&port);
        prot::state.DebugMode = true;
        ASSERT_TRUE(debuglog::open());
        linkclock::setRate(40);
        dialing = std::make_unique<Dialing>();
    }
    // The reverse order: the dialog goes while its port and log still exist, and the global port
    // pointer is cleared before the fixture's port is destroyed.
    void TearDown() override
    {
        dialing.reset();
        linkclock::setRate(1);
        debuglog::close();
        prot::setPort(nullptr);
        ControlHome::TearDown();
    }
    // Answers each write with these chunks, one read each.
    void answerWith(const QList<QByteArray>& chunks)
    {
        // The chunks are captured by value because the responder runs later, at each write. They
        // go in through feed() to stay separate reads, and the empty return value adds nothing to
        // them.
        port.responder = [this, chunks](const QByteArray&) {
            for (const QByteArray& c : chunks)
                port.feed(c);
            return QByteArray();
        };
    }
    // Answers every AT command with "OK", except those holding `failing`, which get "ERROR".
    void answerOk(const QByteArray& failing = {})
    {
        // The test for an empty `failing` is needed: contains() is true for an empty array, so
        // without it every command would get "ERROR".
        port.responder = [failing](const QByteArray& command) -> QByteArray {
            if (!failing.isEmpty() && command.contains(failing))
                return "\r\nERROR\r\n";
            return "\r\nOK\r\n";
        };
    }
    QByteArray log() const { return readFile(debuglog::fileName()); }
    // Hands over the writes so far and empties the list, so each case compares only its own
    // commands.
    QList<QByteArray> writtenAndClear()
    {
        QList<QByteArray> w = port.written;
        port.written.clear();
        return w;
    }

    ModemFake port;
    std::unique_ptr<Dialing> dialing;
};

}  // namespace

TEST_F(ModemDialogue, FactoryResetWaitsFourSecondsForOk)
{
    // "0" is the numeric form of OK, sent by a modem set to V0. The factory reset accepts the word
    // alone, whereas sendAtWaitOk() takes either form.
    const struct {
        const char* name;
        QList<QByteArray> chunks;
        bool ok;
    } cases[] = {
        {"echo, CR, CR LF, OK and CR LF in one read", {"AT&F\r\r\nOK\r\n"}, true},
        {"OK in two reads", {"O", "K\r\n"}, true},
        {"the numeric answer is no OK here", {"0\r\n"}, false},
        {"ERROR", {"AT&F\r\r\nERROR\r\n"}, false},
        {"silence", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(debuglog::open());
        answerWith(c.chunks);
        const QString statusLog = dialing->callInfoText;
        // Starts as the opposite of the expected result, so a factoryReset() that never wrote its
        // output would fail the case.
        bool ok = !c.ok;
        const double start = linkclock::now();
        dialing->factoryReset(ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_FALSE(prot::state.ProtError) << "a missing OK is the caller's to judge";
        EXPECT_EQ(writtenAndClear(), QList<QByteArray>{"AT&F\r"});
        EXPECT_EQ(dialing->callInfoText, statusLog) << "nothing in the status log";
        if (c.ok) {
            EXPECT_TRUE(log().contains("  Send   : AT&F\r\r\n"));
            // The chunks are logged as one text: "O" and "K\r\n" give a single "OK\r\n" entry.
            EXPECT_TRUE(log().contains("  Recieve: " + c.chunks.join() + "\r\n"));
        } else {
            // A wrong answer doesn't shorten the wait: "ERROR" and "0" take the full four seconds,
            // just as silence does.
            EXPECT_GE(linkclock::now() - start, 4.0);
        }
    }
    // After a failure nothing is sent at all.
    prot::state.ProtError = true;
    // Starts as true, so the false below shows that the output is written even when the method
    // does nothing else.
    bool ok = true;
    dialing->factoryReset(ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(port.written.isEmpty());
}

TEST_F(ModemDialogue, SendAtWaitOkJudgesTheAnswer)
{
    const QByteArray command = "ATE0\r";
    const struct {
        const char* name;
        QList<QByteArray> chunks;
        bool ok;
        QString shown;  // what the status log gets after the command; empty: nothing
    } cases[] = {
        {"OK after the echo", {"ATE0\r\r\nOK\r\n"}, true, "\r\nOK\r\n"},
        {"OK in two reads", {"\r\nO", "K\r\n"}, true, "\r\nOK\r\n"},
        {"the numeric answer", {"0\r\n"}, true, "0\r\n"},
        {"ERROR, shown without the echo", {"ATE0\r\r\nERROR\r\n"}, false, "\r\nERROR\r\n"},
        {"silence", {}, false, "Timeout,Check Modem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(debuglog::open());
        // A failed case leaves the error flag set, and with it set the next wait would return at
        // once without judging its answer.
        prot::state.ProtError = false;
        answerWith(c.chunks);
        const QString statusLog = dialing->callInfoText;
        const double start = linkclock::now();
        dialing->sendAtWaitOk(command);
        EXPECT_EQ(prot::state.ReplyOk, c.ok);
        EXPECT_EQ(prot::state.ProtError, !c.ok);
        EXPECT_EQ(writtenAndClear(), QList<QByteArray>{command});
        // Each entry in the status log is CR LF, the text and a blank. The command gives
        // "\r\nATE0\r " and the answer follows in the same form. The echo is cut from the answer:
        // "ATE0\r\r\nOK\r\n" loses its first five characters and is shown as "\r\nOK\r\n".
        EXPECT_EQ(dialing->callInfoText, statusLog + "\r\nATE0\r \r\n" + c.shown + " ");
        if (std::string(c.name) == "silence") {
            EXPECT_GE(linkclock::now() - start, 4.0 + 0.5) << "half a second after the command, then 4 s";
        }
        if (std::string(c.name).starts_with("ERROR")) {
            // The debug log gets the answer without its echo too, and then a line end of its own,
            // hence the second CR LF.
            EXPECT_TRUE(log().contains("  Recieve: \r\nERROR\r\n\r\n")) << log().toStdString();
        }
    }
    // A wait after a failure returns at once: the command still goes out.
    ASSERT_TRUE(prot::state.ProtError);
    // This relies on the table ending with a failing case, which leaves the error flag set. An OK
    // is on offer, yet ReplyOk stays false because the answer is no longer waited for.
    answerWith({"ATZ\r\r\nOK\r\n"});
    dialing->sendAtWaitOk("ATZ\r");
    EXPECT_FALSE(prot::state.ReplyOk);
    EXPECT_EQ(writtenAndClear(), QList<QByteArray>{"ATZ\r"});
}

TEST_F(ModemDialogue, FixAtCommandCleansRegistryStrings)
{
    // The rules in these rows: a leading "AT" goes, the text ends at "<cr>", control characters
    // become blanks, blanks at both ends are trimmed, and the first V0 becomes V1, which makes the
    // modem answer in words. "ATE0V0<cr>" thus turns into "E0V1". The caller puts "AT" and the CR
    // back when it sends the command.
    const struct {
        QByteArray registry, command;
    } cases[] = {
        {"ATE0V0<cr>", "E0V1"},
        {"ATS0=0<cr>", "S0=0"},
        {"AT", ""},
        {"", ""},
        {"V0V0", "V1V0"},               // the first V0 only
        {"AT &C1 \t<cr> rest", "&C1"},  // control characters become blanks
        {"E0\x01V1", "E0 V1"},
        {"+CGDCONT=1,\"IP\",\"DATA\"", "+CGDCONT=1,\"IP\",\"DATA\""},  // "AT" inside the command stays
        {"&FE0+CGATT=1", "&FE0+CGATT=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registry.toStdString());
        EXPECT_EQ(Dialing::fixAtCommand(c.registry), c.command);
    }
}

TEST_F(ModemDialogue, InitialisationOrder)
{
    auto& modem = modems::modem;
    // Empty entries are skipped without sending a bare "AT". Three strings remain here and two in
    // ModemSetInit, which makes the five commands of `registry`. The last of those already ends in
    // a CR: cleaning removes it, so only one is sent.
    modem.ModemInit = {"ATE0V0<cr>", "", "AT S0=0", "&C1"};
    modem.ModemSetInit = {"", "+CGDCONT=1,\"IP\",\"DATA\"", "", "AT\\Q3\r"};
    modem.ModemForceEC = "AT\\N4<cr>";
    const QList<QByteArray> registry = {"ATE0V1\r", "ATS0=0\r", "AT&C1\r", "AT+CGDCONT=1,\"IP\",\"DATA\"\r",
                                        "AT\\Q3\r"};
    const struct {
        const char* name;
        QString alt;
        QString model;
        QString linkKind;
        // Matched anywhere in the command: "S0=0" fails "ATS0=0\r", and the three registry strings
        // after it are not sent.
        QByteArray failing;  // commands holding this get ERROR
        QList<QByteArray> sent;
    } cases[] = {
        {"registry strings: Init, then Settings\\Init", "", "V90", "MODEM", {}, registry},
        {"\"+X\" after them", "+X", "V90", "MODEM", {}, registry + QList<QByteArray>{"ATX\r"}},
        {"\"E\" on a GSM modem: forced error control",
         "E",
         "GSM MC35i",
         "MODEM",
         {},
         registry + QList<QByteArray>{"AT\\N4\r"}},
        {"\"E\" on a GSM link", "E", "V90", "GSM", {}, registry + QList<QByteArray>{"AT\\N4\r"}},
        {"\"E\" elsewhere: nothing more", "E", "V90", "MODEM", {}, registry},
        {"typed \"AT...\": that alone, with CR", "ATZ&C1", "V90", "MODEM", {}, {"ATZ&C1\r"}},
        {"a failure ends the registry strings; \"+X\" still goes out",
         "+X",
         "V90",
         "MODEM",
         "S0=0",
         {"ATE0V1\r", "ATS0=0\r", "ATX\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The alternative text is read from the setup window's shared instance, so each case sets
        // it, the empty one included, or the previous case's text would still apply.
        Setups::instance().AltModemInitText = c.alt;
        modem.ModemModel = c.model;
        prot::state.LinkKind = c.linkKind;
        // Cleared for each case, because a failure ends the registry strings and would otherwise
        // carry over into the next row.
        prot::state.ProtError = false;
        answerOk(c.failing);
        dialing->modemInit();
        EXPECT_EQ(writtenAndClear(), c.sent);
        // In the last case "ATX" is answered with OK after the failure, and the error flag still
        // stays set.
        EXPECT_EQ(prot::state.ProtError, !c.failing.isEmpty());
    }
    // "AT\N4<cr>" is stored back as "\N4". Cleaning must therefore leave a clean string alone: two
    // cases send it, and both give "AT\N4\r".
    EXPECT_EQ(modem.ModemForceEC, "\\N4") << "the cleaned string is kept";
}

TEST_F(ModemDialogue, ResultCodesFailTheDial)
{
    // The match is on whole upper-case phrases: "busy" in small letters passes. Both spellings of
    // the missing dial tone are failures. CONNECT and RING are no verdict on the dial and leave
    // the flag alone.
    const struct {
        QByteArray text;
        bool fails;
    } cases[] = {
        {"ATDT1\r\r\nNO DIALTONE\r\n", true},
        {"\r\nNO DIAL TONE\r\n", true},
        {"\r\nBUSY\r\n", true},
        {"\r\nERROR\r\n", true},
        {"\r\nNO CARRIER\r\n", true},
        {"\r\nNO ANSWER\r\n", true},
        {"\r\nCONNECT 9600\r\n", false},
        {"\r\nRING\r\n", false},
        {"\r\nbusy\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        prot::state.ProtError = false;
        // RXInput is shared, and appending adds to what it holds. Without the clearing, "NO
        // ANSWER" would still be there when "CONNECT 9600" is checked.
        bytevector::clearVector(RXInput);
        bytevector::appendString(RXInput, int(c.text.size()), c.text);
        dialing->checkResultCodes();
        EXPECT_EQ(prot::state.ProtError, c.fails);
    }
}

TEST_F(ModemDialogue, OnlyTheCarrierMakesTheConnection)
{
    const QByteArray dial = "ATDT5551234\r";
    const struct {
        const char* name;
        // NotSupported stands for a port that can't report the carrier. It counts as no carrier,
        // so even the modem's own "CARRIER" text makes no connection there.
        SerialIo::Line carrier;
        QByteArray answer;
        bool connected;
        // The time-out starts at 100. The words CONNECT or CARRIER cut it to 30, whether or not
        // the carrier is on. The carrier without any text, or a BUSY, leaves it at 100.
        double timeoutAfter;  // TimeoutTime at the end
    } cases[] = {
        {"CONNECT with the carrier", SerialIo::Line::On, "ATDT5551234\r\r\nCONNECT 9600\r\n", true, 30},
        {"the carrier alone", SerialIo::Line::On, "", true, 100},
        {"CONNECT, carrier off", SerialIo::Line::Off, "\r\nCONNECT 9600\r\n", false, 30},
        {"CARRIER, no modem lines", SerialIo::Line::NotSupported, "\r\nCARRIER 9600\r\n", false, 30},
        {"BUSY", SerialIo::Line::Off, "\r\nBUSY\r\n", false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(debuglog::open());
        prot::state.ProtError = false;
        // Set again for each case, since the one before may have left it at 30.
        prot::state.TimeoutTime = 100;
        port.carrier = c.carrier;
        answerWith(c.answer.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{c.answer});
        const double start = linkclock::now();
        dialing->sendDialWaitConnect(dial);
        const double waited = linkclock::now() - start;
        EXPECT_EQ(prot::state.ReplyOk, c.connected);
        EXPECT_EQ(prot::state.ProtError, !c.connected);
        EXPECT_EQ(prot::state.TimeoutTime, c.timeoutAfter);
        const QByteArray text = log();
        if (c.connected) {
            EXPECT_TRUE(text.contains("  CD turned active \r\n"));
            EXPECT_GE(waited, 2.0) << "half a second and a second and a half after the carrier";
        } else {
            // On failure the log gets all that the modem sent.
            EXPECT_TRUE(text.contains("  ConnectError: " + c.answer + "\r\n")) << text.toStdString();
            if (c.timeoutAfter == 30) {
                // The modem claimed a connection but no carrier came, so the attempt fails only
                // when the shortened time-out has run out: 30 link seconds, or about 0.75 s of
                // real time.
                EXPECT_GE(waited, 30.0);
            } else {
                EXPECT_FALSE(text.contains("Error7")) << "a result code ends the attempt at once";
            }
        }
        writtenAndClear();
    }
}

TEST_F(ModemDialogue, OutputBeyondTheReceiveBufferFailsTheDial)
{
    port.carrier = SerialIo::Line::Off;
    prot::state.ProtError = false;
    prot::state.TimeoutTime = 100;
    // 62 filler characters and CR LF make 64 bytes, and 150 such lines make the 9600. The total
    // must stay above ByteVector::capacity, or the buffer would never fill and the dial would end
    // by its time-out instead.
    const QByteArray line = QByteArray(62, '~') + "\r\n";
    answerWith(QList<QByteArray>(150, line));  // 9600 bytes, none of them a result code
    // While the modem's output lies unread the link clock runs at real speed: a machine with every core busy
    // still reads all of it long before the dial's time-out, so the test waits for the bytes, not for a time.
    struct Probe {
        // Takes the probe out in its destructor, so it is gone on every way out of the test,
        // before the fixture's port that it refers to.
        explicit Probe(ModemFake& port)
        {
            linkclock::setLineBusyProbe([&port] { return port.bytesAvailable() > 0; });
        }
        ~Probe() { linkclock::setLineBusyProbe({}); }
    } untilRead(port);
    dialing->sendDialWaitConnect("ATDT1\r");
    EXPECT_TRUE(prot::state.ProtError);
    EXPECT_FALSE(prot::state.ReplyOk);
    // The buffer is filled exactly to its capacity: what doesn't fit is not stored, and the dial
    // fails.
    EXPECT_EQ(RXInput.length, ByteVector::capacity);
    EXPECT_FALSE(log().contains("Error7")) << "failed at once, not by the time-out";
}

TEST_F(ModemDialogue, ResetModemEscapesPulsesDtrAndHangsUp)
{
    // Only the hang-up command is answered. The escape characters get silence, which explains the
    // empty "Receive:" entry in the log below.
    port.responder = [](const QByteArray& w) { return w == "ATH\r\n" ? QByteArray("ATH\r\r\nOK\r\n") : QByteArray(); };
    dialing->resetModem();
    // The escape goes out as three separate writes of one "+", not as a single "+++". It brings
    // the modem from data mode back to command mode, where it can take the ATH.
    EXPECT_EQ(port.written, (QList<QByteArray>{"+", "+", "+", "ATH\r\n"}));
    // Off and then on again: the line must end raised, since many modems ignore commands or stay
    // off the line while DTR is low.
    EXPECT_EQ(port.dtrChanges, (QList<bool>{false, true}));
    // Four entries of CR LF, text and blank: the heading, the empty answer to the escape, "ATH"
    // and the modem's reply. Here the echo is kept in the reply, unlike in sendAtWaitOk().
    EXPECT_TRUE(dialing->callInfoText.endsWith("\r\nReseting modem \r\n \r\nATH \r\nATH\r\r\nOK\r\n "))
        << dialing->callInfoText.toStdString();
    const QByteArray text = log();
    for (const QByteArray& line : {QByteArray("  Send: +++ to reset modem\r\n"),
                                   QByteArray("  Pulsing DTR to reset modem\r\n"), QByteArray("  Receive: \r\n"),
                                   QByteArray("  Send:  ATH\r\n\r\n"), QByteArray("  Receive: ATH\r\r\nOK\r\n\r\n")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
}

TEST_F(ModemDialogue, ModemPortsAndReplyTimeouts)
{
    // A COM name is looked up in the environment variable of the same number. The variable is
    // removed again at once, so that it can't reach other tests in this process.
    qputenv("TELLURIX_COM3", "/dev/pts/77");
    EXPECT_EQ(Dialing::modemPortDevice("COM3"), QString("/dev/pts/77"));
    qunsetenv("TELLURIX_COM3");
    EXPECT_EQ(Dialing::modemPortDevice("/dev/ttyACM0"), QString("/dev/ttyACM0"));
    // A name is accepted as "COM" with a number from 1 up, or as a path beginning with a slash.
    // The last two fail for want of that slash.
    for (const char* bad : {"", "COM", "COM0", "COMx", "LPT1", "ttyUSB0", "dev/ttyUSB0"})
        EXPECT_FALSE(Dialing::modemPortDevice(bad).has_value()) << bad;

    // A GSM modem, by link kind or by the modem chosen, takes the reply time-out from the command line.
    const struct {
        const char* linkKind;
        const char* model;
        const char* commandLine;
        // The command line counts only when "GSM" is in the link kind or in the model, and only as
        // a number above zero. In every other case the result is 5: "12" with a V90 modem gives 5,
        // and so does "0" or "x" on a GSM link.
        std::int16_t seconds;
    } cases[] = {
        {"GSM", "", "12", 12},     {"NULL", "Siemens GSM MC35i", "12", 12},
        {"MODEM", "V90", "12", 5}, {"GSM", "", "", 5},
        {"GSM", "", "0", 5},       {"GSM", "", "x", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialing::replyTimeout(c.linkKind, c.model, c.commandLine), c.seconds) << c.linkKind << c.model;
}
