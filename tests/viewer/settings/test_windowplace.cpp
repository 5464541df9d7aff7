// Where a window opens from its stored place: the size fitted to the work area, the title bar within grasp on
// the screens connected now, moved the least distance when it is not.
#include "viewer/settings/windowplace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Screens by their available areas, in pixels; the first is the primary one, whose work area sizes a window.
// One screen of 1920 x 1080 with a task bar of 40 pixels at the bottom; a second one to its right, shorter,
// or above it, or to its left.
const QRect primary(0, 0, 1920, 1040);
const QList<QRect> one = {primary};
const QList<QRect> right = {primary, QRect(1920, 0, 1280, 1024)};
const QList<QRect> higher = {primary, QRect(1920, -200, 1280, 1024)};
const QList<QRect> left = {primary, QRect(-1280, 0, 1280, 1024)};

QRect fittedPixels(const QRect& stored, const QList<QRect>& screens)
{
    const double t = twips::perPixel;
    return windowplace::fitted(stored.x() * t, stored.y() * t, stored.width() * t, stored.height() * t,
                               {screens.front(), screens});
}

TEST(WindowPlace, TitleBarStaysWithinGraspOnTheScreensConnectedNow)
{
    const QSize size(800, 600);
    const struct {
        const char* what;
        const QList<QRect>& screens;
        QPoint stored, expected;
        QSize size;
    } cases[] = {
        {"inside", one, {100, 100}, {100, 100}, size},
        {"in the top-left corner", one, {0, 0}, {0, 0}, size},
        // 100 pixels of the title bar on the screen are enough; fewer are moved onto it, no further.
        {"partly off the left edge, 150 visible", one, {-650, 300}, {-650, 300}, size},
        {"partly off the left edge, 50 visible", one, {-750, 300}, {-700, 300}, size},
        {"partly off the right edge, 100 visible", one, {1820, 300}, {1820, 300}, size},
        {"partly off the right edge, 50 visible", one, {1870, 300}, {1820, 300}, size},
        // The title bar's top edge above the screen cannot be grasped, nor one so low it is under the task bar.
        {"one pixel above the top edge", one, {100, -1}, {100, 0}, size},
        {"far above the top edge", one, {100, -3000}, {100, 0}, size},
        {"title bar just above the task bar", one, {100, 1020}, {100, 1020}, size},
        {"title bar on the task bar", one, {100, 1030}, {100, 1020}, size},
        {"below the bottom edge", one, {100, 1500}, {100, 1020}, size},
        {"entirely off, below and right", one, {5000, 5000}, {1820, 1020}, size},
        {"entirely off, above and left", one, {-5000, -5000}, {-700, 0}, size},
        // A window narrower than the grip shows its whole title bar.
        {"narrow, off the left edge", one, {-10, 100}, {0, 100}, {60, 200}},
        {"narrow, off the right edge", one, {1900, 100}, {1860, 100}, {60, 200}},
        // Saved on a second screen: kept while it is connected, brought back to the nearest place when not.
        {"on the right screen", right, {2200, 100}, {2200, 100}, size},
        {"on the right screen, now gone", one, {2200, 100}, {1820, 100}, size},
        {"on the left screen", left, {-1000, 100}, {-1000, 100}, size},
        {"on the left screen, now gone", one, {-1000, 100}, {-700, 100}, size},
        {"on the higher screen", higher, {2000, -150}, {2000, -150}, size},
        {"on the higher screen, now gone", one, {2000, -150}, {1820, 0}, size},
        // Two screens side by side share a title bar: 60 pixels on each make the grip.
        {"across the boundary of two screens", right, {1860, 100}, {1860, 100}, {120, 200}},
        // Below the shorter screen there is no screen: up onto it is nearer than across onto the primary one.
        {"below the shorter right screen", right, {2500, 1030}, {2500, 1004}, size},
        {"beyond both screens on the right", right, {4000, 300}, {3100, 300}, size},
        {"between the higher screen and the primary's top", higher, {1000, -100}, {1000, 0}, size},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fittedPixels(QRect(c.stored, c.size), c.screens), QRect(c.expected, c.size));
    }
}

TEST(WindowPlace, TooLargeASizeTakesTheWorkAreaFromItsEdgeAndTheRestStays)
{
    const struct {
        const char* what;
        const QList<QRect>& screens;
        QRect stored, expected;
    } cases[] = {
        {"as wide as the work area", one, {50, 60, 1920, 600}, {50, 60, 1920, 600}},
        {"too wide", one, {50, 60, 1921, 600}, {0, 60, 1920, 600}},
        {"too high", one, {50, 60, 800, 1041}, {50, 0, 800, 1040}},
        // The primary screen's work area sizes it, and the place is then kept or moved as any other.
        {"too wide, on the right screen", right, {2000, 60, 2500, 600}, {0, 60, 1920, 600}},
        {"too high, on the higher screen", higher, {2000, -100, 800, 1100}, {2000, 0, 800, 1040}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fittedPixels(c.stored, c.screens), c.expected);
    }
}

// Positions far beyond any screen, as a damaged settings file holds them, come back onto the screen without
// overflowing the pixel sums on the way.
TEST(WindowPlace, PositionsFarBeyondTheScreensComeBackOntoThem)
{
    const windowplace::Desktop desktop{primary, one};
    const double far = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(windowplace::fitted(far, far, 12000, 9000, desktop), QRect(1820, 1020, 800, 600));
    EXPECT_EQ(windowplace::fitted(-far, -far, 12000, 9000, desktop), QRect(-700, 0, 800, 600));
    EXPECT_EQ(windowplace::fitted(nan, nan, 12000, 9000, desktop), QRect(0, 0, 800, 600));
}

}  // namespace
