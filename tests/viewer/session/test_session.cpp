// The session without a window: its layout hold, its notifications and a reset to a program just started.
#include "viewer/eventdata/eventdata.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/mainglobals.h"

#include <gtest/gtest.h>

#include <QObject>
#include <vector>

TEST(ViewerSession, LayoutHoldsNestAndEndWithTheirScope)
{
    ViewerSession& session = viewerSession();
    // The session is shared by the whole process, so a hold left over from an earlier test would
    // already fail here.
    EXPECT_FALSE(session.layoutHeld());
    {
        // The hold needs a name: an unnamed temporary would be destroyed at the end of its
        // statement and hold nothing for the block.
        const ViewerSession::LayoutHold outer;
        {
            const ViewerSession::LayoutHold inner;
            EXPECT_TRUE(session.layoutHeld());
        }
        EXPECT_TRUE(session.layoutHeld());  // the inner hold's end does not release the outer one
    }
    EXPECT_FALSE(session.layoutHeld());
}

TEST(ViewerSession, EachChangeReachesItsOwnSubscribersOnly)
{
    ViewerSession& session = viewerSession();
    std::vector<const char*> heard;
    // Declared after the list, so it is destroyed first and its connections end before the list
    // their lambdas write to is gone.
    QObject listener;
    QObject::connect(&session, &ViewerSession::samplesChanged, &listener, [&] { heard.push_back("samples"); });
    QObject::connect(&session, &ViewerSession::lookChanged, &listener, [&] { heard.push_back("look"); });
    // Sent in the reverse of the connecting order, so the order heard comes from these calls.
    session.lookHasChanged();
    session.samplesHaveChanged();
    EXPECT_EQ(heard, (std::vector<const char*>{"look", "samples"}));
}

TEST(ViewerSession, ResetGivesTheStateOfAProgramJustStarted)
{
    ViewerSession& session = viewerSession();
    // Each value set differs from the one expected after the reset, such as zoom 8 against 1, so a
    // part left out of it would show.
    session.event().dataLoaded = true;
    session.event().nSamplesPerChannel = 1000;
    session.setZoom(8);
    session.userInfo().client = QStringLiteral("client");
    session.reset();
    EXPECT_FALSE(session.event().dataLoaded);
    EXPECT_EQ(session.event().nSamplesPerChannel, 0);
    EXPECT_EQ(session.view().zoomFactor, 1);
    EXPECT_TRUE(session.userInfo().client.isEmpty());
}
