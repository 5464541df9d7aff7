// A failed transaction on a modem link whose carrier is gone ends the link through the window's hook; a port
// without modem lines, a carrier still up, the null-modem cable or a transaction that succeeded do not.
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio_fake.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <gtest/gtest.h>

namespace {

class ModemDown : public TestHome {
protected:
    void SetUp() override
    {
        // The test home comes first and is taken down last, so the link state is set up and reset
        // inside it.
        TestHome::SetUp();
        prot::resetLinkState();
        port.open("modem", 9600);
        prot::setPort(&port);
        prot::state.InstrAddress = "90011234";
        prot::state.ProtTimeoutSecs = 1;
        // The link clock runs 40 times as fast, so a 1 s time-out costs about 25 ms.
        linkclock::setRate(40);
        // The fourth hook is the one called when the link is down; the test counts its calls.
        prot::setHooks({{}, {}, {}, [this] { ++downs; }, {}});
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and the link one to its port, so both are let
        // go before the fixture is destroyed.
        prot::setHooks({});
        linkclock::setRate(1);
        prot::setPort(nullptr);
        prot::resetLinkState();
        TestHome::TearDown();
    }
    FakeSerialIo port;
    int downs = 0;
};

TEST_F(ModemDown, OnlyALostCarrierOnAModemLinkEndsTheLink)
{
    using Line = SerialIo::Line;
    const struct {
        const char* name;
        const char* linkKind;
        Line carrier;
        bool connected;
        bool answered;
        int downs;
    } cases[] = {
        {"no reply, carrier off", "MODEM", Line::Off, true, false, 1},
        {"no reply, carrier off, GSM", "GSM", Line::Off, true, false, 1},
        {"no reply, port without modem lines", "MODEM", Line::NotSupported, true, false, 0},
        {"no reply, carrier on", "MODEM", Line::On, true, false, 0},
        {"no reply on the null-modem cable", "NULL", Line::Off, true, false, 0},
        {"no reply, not connected", "MODEM", Line::Off, false, false, 0},
        {"answered, carrier off", "MODEM", Line::Off, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted afresh for each case; one failed transaction must call the hook once, however
        // many attempts it made.
        downs = 0;
        prot::state.LinkKind = c.linkKind;
        prot::state.Connected = c.connected;
        port.carrier = c.carrier;
        port.responder = [&c](const QByteArray& request) {
            // The reply echoes the request's digit, as one with another digit would be dropped as
            // late. Empty bytes mean silence, which lets the transaction fail by time-out.
            return c.answered ? sim::Simulator::replyFrame("90011234", request[9], 'G', "000B54") : QByteArray();
        };
        EXPECT_EQ(bool(prot::transact(9, "")), c.answered);
        EXPECT_EQ(downs, c.downs);
    }
}

}  // namespace
