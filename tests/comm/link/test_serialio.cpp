// The serial port layer over a real pseudo-terminal: output reaches the line at once, modem lines a pty
// cannot carry are "not supported" rather than a failed port, and COM numbers map to devices.
#include "comm/link/bytevector.h"
#include "platform/serialio.h"
#include "platform/settingsstore.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <QElapsedTimer>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

namespace {

class SerialOverPty : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        sim::Config config;
        config.withLargeEvent = false;
        config.baudRate = 0;
        simulator = std::make_unique<sim::Simulator>(config);
        device = simulator->start();
        ASSERT_FALSE(device.isEmpty());
        port = makeSerialIo();
        ASSERT_TRUE(port->open(device, 19200));
    }
    QByteArray frame(char seq, char letter) const
    {
        QByteArray f = ":" + simulator->address() + seq + letter + "00";
        f += QByteArray::number(sim::checksum(f), 16).toUpper().rightJustified(2, '0') + "\r\n";
        return f;
    }
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<SerialIo> port;
    QString device;
};

TEST_F(SerialOverPty, WriteReachesTheLineDuringABusyWait)
{
    ASSERT_TRUE(port->write(frame('1', 'G')));
    // No window events run here (a busy wait, then a wait on the simulator alone): the bytes must already be
    // on the line.
    shared_global_utils::wait_seconds(0.3f);
    ASSERT_TRUE(simulator->waitForFrames(1, 120000));
    EXPECT_EQ(simulator->frames().size(), 1);
}

TEST_F(SerialOverPty, DisconnectFrameWrittenJustBeforeCloseIsSent)
{
    ASSERT_TRUE(port->write(frame('2', 'R')));
    port->close();
    EXPECT_FALSE(port->isOpen());
    ASSERT_TRUE(simulator->waitForFrames(1, 120000));
    EXPECT_EQ(simulator->frames().first().command, 13);
}

TEST_F(SerialOverPty, RateChangesOnTheOpenPortAndRepliesArrive)
{
    ASSERT_TRUE(port->setBaudRate(38400));
    EXPECT_EQ(port->baudRate(), 38400);
    ASSERT_TRUE(port->write(frame('3', 'G')));
    ASSERT_TRUE(simulator->waitForFrames(1, 120000));
    EXPECT_EQ(simulator->frames().first().rate, 38400);
    QByteArray in;
    QElapsedTimer limit;  // reached only through a fault
    limit.start();
    while (!in.endsWith("\r\n") && limit.elapsed() < 120000)
        if (port->waitForReadyRead(10))
            in += port->readAll();
    EXPECT_EQ(in, simulator->lastReply());
}

TEST_F(SerialOverPty, ModemLinesAreNotSupportedButThePortStaysUsable)
{
    EXPECT_EQ(port->carrierDetect(), SerialIo::Line::NotSupported);
    EXPECT_EQ(port->setDtr(false), SerialIo::Line::NotSupported);
    EXPECT_TRUE(port->isOpen());
    EXPECT_TRUE(port->write(frame('4', 'G')));
    EXPECT_TRUE(simulator->waitForFrames(1, 120000));
}

TEST_F(SerialOverPty, OpeningAMissingDeviceFails)
{
    auto other = makeSerialIo();
    EXPECT_FALSE(other->open(home() + "/no-such-tty", 9600));
    EXPECT_FALSE(other->isOpen());
}

// The CPU seconds this process has used.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

TEST_F(SerialOverPty, APortWhoseOtherEndGoesAwayFailsWithItsReasonAndCloses)
{
    // Whichever call meets the dead line first: a wait, a look for input, a write.
    const struct {
        const char* first;
        std::function<void(SerialIo&)> call;
    } cases[] = {
        {"wait", [](SerialIo& p) { EXPECT_FALSE(p.waitForReadyRead(50)); }},
        {"bytes pending", [](SerialIo& p) { EXPECT_EQ(p.bytesAvailable(), 0); }},
        {"write", [this](SerialIo& p) { p.write(frame('5', 'G')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        sim::Config config;
        config.withLargeEvent = false;
        sim::Simulator instrument(config);
        ASSERT_TRUE(port->open(instrument.start(), 19200));
        EXPECT_TRUE(port->failure().isEmpty()) << "a new open starts afresh";
        instrument.stop();
        // The hang-up may need a look or two to show; a spinning wait would never end this loop early.
        for (int i = 0; i < 200 && port->failure().isEmpty(); ++i)
            c.call(*port);
        EXPECT_EQ(port->failure(), "The device hung up");
        EXPECT_FALSE(port->isOpen()) << "a failed port is closed";
        EXPECT_FALSE(port->write(frame('6', 'G')));
        EXPECT_FALSE(port->waitForReadyRead(10));
        const QString reason = port->failure();
        port->close();
        EXPECT_EQ(port->failure(), reason) << "the reason stays until the next open";
    }
}

TEST_F(SerialOverPty, ASilentLineIsNoFailureAndWaitingOnItSleeps)
{
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(port->waitForReadyRead(25));
    const double load = (cpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0);
    EXPECT_TRUE(port->failure().isEmpty());
    EXPECT_TRUE(port->isOpen());
    // A spinning wait uses a whole core when it gets one; a loaded machine only makes the share smaller.
    EXPECT_LT(load, 0.5);
}

class PortNumbers : public TestHome {};

// COM<N> opens the device the environment names for it, else the device chosen in the setup (the setting
// "ComDevice<N>"), else /dev/ttyS<N-1>.
TEST_F(PortNumbers, EnvironmentThenSettingThenTtyS)
{
    const struct {
        int port;
        const char* environment;  // TELLURIX_COM<N>; nullptr = unset
        const char* setting;      // ComDevice<N>; nullptr = never set
        const char* device;
    } cases[] = {
        {1, nullptr, nullptr, "/dev/ttyS0"},
        {9, nullptr, nullptr, "/dev/ttyS8"},
        {4, nullptr, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {5, nullptr, "  /dev/ttyACM0 ", "/dev/ttyACM0"},
        {6, nullptr, "", "/dev/ttyS5"},
        {3, "/dev/pts/77", nullptr, "/dev/pts/77"},
        {2, "/dev/pts/78", "/dev/ttyUSB1", "/dev/pts/78"},
        {7, "", "/dev/ttyUSB2", "/dev/ttyUSB2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        const QByteArray variable = "TELLURIX_COM" + QByteArray::number(c.port);
        if (c.environment)
            qputenv(variable, c.environment);
        if (c.setting) {
            ASSERT_TRUE(setSerialDeviceForPort(c.port, c.setting));
        }
        EXPECT_EQ(serialDeviceForPort(c.port), QString(c.device));
        qunsetenv(variable);
    }
    // Choosing no device gives the port its default again.
    ASSERT_TRUE(setSerialDeviceForPort(4, ""));
    EXPECT_EQ(serialDeviceForPort(4), QString("/dev/ttyS3"));
}

}  // namespace
