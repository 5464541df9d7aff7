#pragma once
// The link over a real pseudo-terminal to the simulated instrument, with a 1 s reply time-out and the debug
// log open.
#include "comm/link/debuglog.h"
#include "common/ptylink.h"

class LinkOverPty : public PtyLinkHome {
protected:
    void SetUp() override
    {
        PtyLinkHome::SetUp();
        if (HasFatalFailure())
            return;
        prot::state.ProtTimeoutSecs = 1;
        prot::state.DebugMode = true;
        ASSERT_TRUE(debuglog::open());
    }
    void TearDown() override
    {
        debuglog::close();
        PtyLinkHome::TearDown();
    }
    QByteArray log() const { return readFile(debuglog::fileName()); }
    // The requests the simulator has seen, once `count` are in (and a moment for stragglers). The limit is
    // reached only through a fault, never by a busy machine.
    QList<sim::RecordedFrame> requests(int count) const
    {
        simulator->waitForFrames(count, 120000);
        simulator->waitForFrames(count + 1, 30);
        return simulator->frames();
    }
};
