#pragma once
// The program's link connected over a pseudo-terminal to the simulated instrument (without its large event),
// at 57600 baud; the instrument's replies paced at wire speed when asked.
#include "comm/link/prot.h"
#include "platform/serialio.h"
#include "sim/simulator.h"

#include <memory>

struct SimLink {
    static constexpr qint32 Baud = 57600;

    explicit SimLink(bool paced = false)
    {
        sim::Config config;
        config.withLargeEvent = false;
        config.paceAtWireSpeed = paced;
        simulator = std::make_unique<sim::Simulator>(config);
        port = makeSerialIo();
        port->open(simulator->start(), Baud);
        prot::resetLinkState();
        prot::setPort(port.get());
        prot::state.Connected = true;
        prot::state.InstrAddress = simulator->address();
    }
    ~SimLink()
    {
        prot::setPort(nullptr);
        prot::resetLinkState();
    }
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<SerialIo> port;
};
