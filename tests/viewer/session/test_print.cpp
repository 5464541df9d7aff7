// The session's print choices without a window: what the print-options dialog asks of a printout is kept in the
// session, read by every printout the same, and gone with a reset, so no choice of one run reaches the next.
#include "viewer/session/viewersession.h"

#include <gtest/gtest.h>

TEST(ViewerSessionPrint, ChoicesKeptInTheSessionUntilAReset)
{
    ViewerSession& session = viewerSession();
    session.reset();
    EXPECT_EQ(printChoices(), PrintChoices{});

    printChoices().layout = PageLayout::only_ppv_zx;
    printChoices().channelOn = {1, 2, 0, 1};
    printChoices().printzoom = true;
    EXPECT_EQ(session.printChoices().layout, PageLayout::only_ppv_zx);
    EXPECT_TRUE(session.printChoices().printzoom);
    // Only a checked box prints its channel; a greyed one does not.
    const struct {
        int ch;
        bool printed;
    } channels[] = {{0, true}, {1, false}, {2, false}, {3, true}, {-1, false}, {4, false}};
    for (const auto& c : channels)
        EXPECT_EQ(session.printChoices().isChannelSelected(c.ch), c.printed) << c.ch;

    session.reset();
    EXPECT_EQ(session.printChoices(), PrintChoices{});
}
