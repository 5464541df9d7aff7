#pragma once
// A test home whose tests may change the viewer's global event: the globals are set up fresh and the event
// as it was is put back afterwards, so no test sees another's record.
#include "common/testhome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"

class EventDataHome : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        Global::globalInit();
        saved_ = eventData;
    }
    void TearDown() override
    {
        eventData = saved_;
        TestHome::TearDown();
    }

    EventData saved_;  // the event as it was before the test
};
