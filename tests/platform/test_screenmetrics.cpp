// The screen's pixel in twips: 15 on the tests' 96-dpi offscreen screen.
#include <gtest/gtest.h>

#include "platform/screenmetrics.h"

namespace {

TEST(ScreenMetrics, TwipsPerPixelOfTheScreen)
{
    EXPECT_EQ(screenmetrics::twipsPerPixelX(), 15);
    EXPECT_EQ(screenmetrics::twipsPerPixelY(), 15);
}

}  // namespace
