#pragma once
// A link over a real pseudo-terminal: the simulated instrument on the master side, QSerialPort on the slave
// side at 57600 baud, the link state connected to it, and the link clock ten times faster than real time
// while the line is quiet (T = 1 s of silence waits 0.1 s), so time-outs stay short; while a request or its
// reply is under way it runs at real speed, so a busy machine still meets every reply time-out. Binaries
// that use it link comm/link and the simulator.
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <memory>

class PtyLinkHome : public TestHome {
protected:
    // The simulated instrument; without the large event unless a test needs it.
    virtual sim::Config simConfig() const
    {
        sim::Config config;
        config.withLargeEvent = false;
        return config;
    }

    void SetUp() override
    {
        TestHome::SetUp();
        if (HasFatalFailure())
            return;
        simulator = std::make_unique<sim::Simulator>(simConfig());
        const QString device = simulator->start();
        ASSERT_FALSE(device.isEmpty());
        port = makeSerialIo();
        ASSERT_TRUE(port->open(device, 57600)) << port->errorString().toStdString();
        prot::resetLinkState();
        prot::setPort(port.get());
        prot::state.Connected = true;
        prot::state.InstrAddress = simulator->address();
        const sim::Simulator* instrument = simulator.get();
        linkclock::setLineBusyProbe([instrument] { return instrument->lineBusy(); });
        linkclock::setRate(10);
    }

    void TearDown() override
    {
        linkclock::setRate(1);
        linkclock::setLineBusyProbe({});
        prot::setPort(nullptr);
        port.reset();
        simulator.reset();
        prot::resetLinkState();
        TestHome::TearDown();
    }

    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<SerialIo> port;
};
