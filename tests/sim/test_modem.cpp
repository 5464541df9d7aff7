// The simulated AT modem in front of the instrument, seen from a serial port on the pty: command mode, dialling
// and its outcomes, the instrument behind it, and the ways a call ends.
#include "sim/simulator.h"
#include "platform/serialio.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

using sim::DialOutcome;

constexpr double TimeScale = 20;  // the modem's delays run twenty times faster than link time

// The limit is reached only through a fault, never by a busy machine.
bool eventually(const std::function<bool()>& condition, int ms = 120000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

class ModemLine : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void start(sim::ModemConfig modem)
    {
        port.reset();
        simulator.reset();
        sim::Config config;
        config.withLargeEvent = false;
        modem.timeScale = TimeScale;
        config.modem = modem;
        simulator = std::make_unique<sim::Simulator>(config);
        device = simulator->start();
        ASSERT_FALSE(device.isEmpty());
        open();
    }
    void open()
    {
        port = makeSerialIo();
        ASSERT_TRUE(port->open(device, 19200));
    }
    // Everything the line brings until `text` has come (or the limit of eventually() passed).
    QByteArray until(const QByteArray& text)
    {
        QByteArray in;
        eventually([&] {
            if (port->waitForReadyRead(5))
                in += port->readAll();
            return in.contains(text);
        });
        return in;
    }
    // What the line brings in a short while (for "nothing came").
    QByteArray quietly(int ms = 300)
    {
        QByteArray in;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            if (port->waitForReadyRead(5))
                in += port->readAll();
        return in;
    }
    QByteArray request(char seq) const
    {
        QByteArray f = ":" + simulator->address() + seq + "G00";
        f += QByteArray::number(sim::checksum(f), 16).toUpper().rightJustified(2, '0') + "\r\n";
        return f;
    }
    bool connectCall()
    {
        port->write("ATDT5551234\r");
        return until("CONNECT 9600\r\n").endsWith("\r\nCONNECT 9600\r\n") &&
               eventually([&] { return modem()->carrier(); });
    }
    sim::Modem* modem() const { return simulator->modem(); }

    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<SerialIo> port;
    QString device;
};

TEST_F(ModemLine, CommandModeEchoesAnswersAndRecordsEveryLine)
{
    EXPECT_TRUE(eventually([&] { return modem()->dtr(); })) << "an open port raises DTR";
    EXPECT_EQ(quietly(), "") << "nothing before a command";
    port->write("AT&F\r");
    EXPECT_EQ(until("OK\r\n"), "AT&F\r\r\nOK\r\n");
    port->write("ATE0V0\r\n");  // the line feed is no part of a command
    EXPECT_EQ(until("0\r\n"), "ATE0V0\r0\r\n") << "echoed under the old setting, answered under the new";
    port->write("ATS0=0\r");
    EXPECT_EQ(until("0\r\n"), "0\r\n");
    port->write("hello\rATV1\r");
    EXPECT_EQ(until("OK\r\n"), "\r\nOK\r\n") << "a line that is no command gets nothing";
    modem()->addRule({"+CGDCONT", sim::AtAnswer::Error, 1});
    port->write("AT+CGDCONT=1,\"IP\",\"DATA\"\r");
    EXPECT_EQ(until("ERROR\r\n"), "\r\nERROR\r\n");
    modem()->addRule({"&F", sim::AtAnswer::Silence, -1});
    port->write("AT&F\r");
    EXPECT_EQ(quietly(), "");
    port->write("ATZ\r");
    EXPECT_EQ(until("OK\r\n"), "\r\nOK\r\n");
    port->write("AT\r");
    EXPECT_EQ(until("OK\r\n"), "AT\r\r\nOK\r\n") << "ATZ brings the echo back";
    EXPECT_EQ(modem()->lines(), (QList<QByteArray>{"AT&F", "ATE0V0", "ATS0=0", "hello", "ATV1",
                                                   "AT+CGDCONT=1,\"IP\",\"DATA\"", "AT&F", "ATZ", "AT"}));
    EXPECT_FALSE(modem()->carrier());
    EXPECT_EQ(simulator->frames().size(), 0);
}

TEST_F(ModemLine, ConnectedTheInstrumentAnswersOnlyAfterItsWakeUp)
{
    ASSERT_TRUE(connectCall());
    EXPECT_EQ(modem()->dialled(), "5551234");
    EXPECT_TRUE(modem()->online());
    EXPECT_EQ(modem()->connection(), 1u);

    port->write(request('0'));
    EXPECT_EQ(quietly(), "") << "asleep until its wake-up";
    port->write("AAAAAAAAAAAA\r\n");
    ASSERT_TRUE(port->setBaudRate(9600));  // behind a modem the line rate is the PC's business
    port->write(request('1'));
    const QByteArray reply = until("\r\n");
    EXPECT_TRUE(reply.startsWith(":" + simulator->address() + "1G0006")) << reply.toStdString();
    const auto frames = simulator->frames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_FALSE(frames[0].answered);
    EXPECT_TRUE(frames[1].answered);
    EXPECT_EQ(frames[1].rate, 9600);

    // The escape hangs up at once, with no guard time; the instrument sleeps again for the next call.
    port->write("+++");
    EXPECT_EQ(until("OK\r\n"), "\r\nOK\r\n");
    EXPECT_FALSE(modem()->carrier());
    EXPECT_FALSE(modem()->online());
    ASSERT_TRUE(connectCall());
    port->write(request('2'));
    EXPECT_EQ(quietly(), "");
}

TEST_F(ModemLine, EachDialOutcome)
{
    const struct {
        DialOutcome outcome;
        QByteArray text;  // what the modem says
        bool online, carrier;
    } cases[] = {
        {DialOutcome::Connect, "\r\nCONNECT 9600\r\n", true, true},
        {DialOutcome::Carrier, "\r\nCARRIER 9600\r\n", true, true},
        {DialOutcome::ConnectWithoutCarrier, "\r\nCONNECT 9600\r\n", true, false},
        {DialOutcome::NoDialtone, "\r\nNO DIALTONE\r\n", false, false},
        {DialOutcome::NoDialTone, "\r\nNO DIAL TONE\r\n", false, false},
        {DialOutcome::Busy, "\r\nBUSY\r\n", false, false},
        {DialOutcome::Error, "\r\nERROR\r\n", false, false},
        {DialOutcome::NoCarrier, "\r\nNO CARRIER\r\n", false, false},
        {DialOutcome::NoAnswer, "\r\nNO ANSWER\r\n", false, false},
        {DialOutcome::Silence, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        modem()->setDtr(false);  // a DTR pulse ends the last call
        modem()->setDtr(true);
        modem()->setDialOutcome(c.outcome);
        port->write("ATDT123\r");
        QByteArray said = until(c.text.isEmpty() ? QByteArray("ATDT123\r") : c.text);
        if (c.text.isEmpty())
            said += quietly();
        EXPECT_EQ(said, "ATDT123\r" + c.text);
        // The carrier comes a moment after the message, or never.
        EXPECT_EQ(eventually([&] { return modem()->carrier(); }, c.carrier ? 120000 : 200), c.carrier);
        EXPECT_EQ(modem()->online(), c.online);
    }
    // Chatter: more text than a receive buffer holds, none of it a result code.
    modem()->setDtr(false);
    modem()->setDtr(true);
    modem()->setDialOutcome(DialOutcome::Chatter);
    port->write("ATDT1\r");
    QByteArray noise;
    eventually([&] {
        if (port->waitForReadyRead(5))
            noise += port->readAll();
        return noise.size() >= 9000 + 6;
    });
    EXPECT_EQ(noise.size(), 9000 + 6);
    EXPECT_FALSE(noise.contains("CONNECT"));
    EXPECT_FALSE(modem()->carrier());
}

TEST_F(ModemLine, ACallEnds)
{
    // ATH in command mode, the far end's hang-up after the n-th reply, DTR off, and the port's close.
    const struct {
        const char* name;
        std::function<void()> end;
        QByteArray said;  // what the modem says about it
    } cases[] = {
        {"ATH", [this] { port->write("+++ATH\r"); }, "\r\nOK\r\nATH\r\r\nOK\r\n"},
        {"the far end, after the second status reply",
         [this] {
             modem()->dropCarrierAfter(9, 2);
             port->write("AAAA" + request('1') + request('2'));
         },
         "\r\nNO CARRIER\r\n"},
        {"DTR off", [this] { modem()->setDtr(false); }, ""},
        {"the port's close",
         [this] {
             port->close();  // the closed port leaves the line at rate 0
             EXPECT_TRUE(eventually([&] { return !modem()->online(); }));
             open();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modem()->setDtr(true);
        ASSERT_TRUE(connectCall());
        c.end();
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(until(c.said).endsWith(c.said));
        }
        EXPECT_TRUE(eventually([&] { return !modem()->carrier() && !modem()->online(); }));
        // Back in command mode.
        port->readAll();
        port->write("AT\r");
        EXPECT_TRUE(until("OK\r\n").endsWith("AT\r\r\nOK\r\n"));
    }
    EXPECT_EQ(simulator->frames().size(), 2);
}

TEST(ModemProgram, DialsWithTheOutcomeItWasGiven)
{
    QProcess program;
    program.start(QStringLiteral(TELLURIX_BIN_DIR "/tellurix-sim"), {"--modem", "--dial", "busy"});
    ASSERT_TRUE(program.waitForStarted(5000));
    ASSERT_TRUE(program.waitForReadyRead(5000)) << program.readAllStandardError().toStdString();
    const QString device = QString::fromLocal8Bit(program.readLine().trimmed());
    auto port = makeSerialIo();
    ASSERT_TRUE(port->open(device, 19200));
    port->write("ATDT1\r");
    QByteArray in;
    eventually([&] {
        if (port->waitForReadyRead(5))
            in += port->readAll();
        return in.contains("BUSY\r\n");
    });
    EXPECT_EQ(in, "ATDT1\r\r\nBUSY\r\n");
    port.reset();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(5000));
}

}  // namespace
