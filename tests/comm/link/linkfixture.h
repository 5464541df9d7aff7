#pragma once
// A link over a real pseudo-terminal: the simulator on the master side, QSerialPort on the slave side,
// the link state connected to it, debug log open, and the link clock ten times faster than real time
// (T = 1 s waits 0.1 s), so time-outs stay short.
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <memory>

class LinkOverPty : public TestHome {
protected:
    void SetUp() override {
        TestHome::SetUp();
        sim::Config config;
        config.withLargeEvent = false;
        simulator = std::make_unique<sim::Simulator>(config);
        const QString device = simulator->start();
        ASSERT_FALSE(device.isEmpty());
        port = makeSerialIo();
        ASSERT_TRUE(port->open(device, 57600)) << port->errorString().toStdString();
        prot::resetLinkState();
        prot::setPort(port.get());
        prot::state.Connected = true;
        prot::state.InstrAddress = simulator->address();
        prot::state.ProtTimeoutSecs = 1;
        prot::state.DebugMode = true;
        ASSERT_TRUE(debuglog::open());
        linkclock::setRate(10);
    }
    void TearDown() override {
        linkclock::setRate(1);
        debuglog::close();
        prot::setPort(nullptr);
        port.reset();
        simulator.reset();
        prot::resetLinkState();
        TestHome::TearDown();
    }
    QByteArray log() const { return readFile(debuglog::fileName()); }
    // The requests the simulator has seen, once `count` are in (and a moment for stragglers).
    QList<sim::RecordedFrame> requests(int count) const {
        simulator->waitForFrames(count, 2000);
        simulator->waitForFrames(count + 1, 30);
        return simulator->frames();
    }

    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<SerialIo> port;
};
