// Where a window opens from its stored place: the size fitted to the work area; the place kept while the title
// bar is within grasp on the screens connected now, else the whole window on the nearest screen; and a page
// opened over its window, whole on a screen.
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

// The window system's frame in these tables: a title bar of 24 pixels and borders of 4. A window of 800 x 600
// inside has a frame of 808 x 628: whole on the primary screen, its frame's position is at most 1112, 412.
const QMargins frame(4, 24, 4, 4);
const QSize size(800, 600);

windowplace::Desktop desktopOf(const QList<QRect>& screens)
{
    return {screens.front(), screens, frame};
}

QRect fittedPixels(const QRect& stored, const QList<QRect>& screens, const QSize& least = QSize(0, 0))
{
    const double t = twips::perPixel;
    return windowplace::fitted(stored.x() * t, stored.y() * t, stored.width() * t, stored.height() * t,
                               desktopOf(screens), least);
}

struct PlaceCase {
    const char* what;
    const QList<QRect>& screens;
    QPoint stored, expected;
    QSize size;
};

void expectPlaces(const PlaceCase* from, const PlaceCase* to)
{
    for (const PlaceCase* c = from; c != to; ++c) {
        SCOPED_TRACE(c->what);
        EXPECT_EQ(fittedPixels(QRect(c->stored, c->size), c->screens), QRect(c->expected, c->size));
    }
}

TEST(WindowPlace, ReachableTitleBarKeepsItsPlace)
{
    const PlaceCase cases[] = {
        {"inside", one, {100, 100}, {100, 100}, size},
        {"in the top-left corner", one, {0, 0}, {0, 0}, size},
        {"whole, against the bottom-right corner", one, {1112, 412}, {1112, 412}, size},
        // 100 pixels of the title bar on the screen are enough to take it: partly off an edge, it stays.
        {"partly off the left edge, 150 visible", one, {-658, 300}, {-658, 300}, size},
        {"partly off the left edge, 100 visible", one, {-708, 300}, {-708, 300}, size},
        {"partly off the right edge, 100 visible", one, {1820, 300}, {1820, 300}, size},
        {"partly below the task bar, its title bar above it", one, {100, 1020}, {100, 1020}, size},
        // Saved on a second screen: kept while it is connected.
        {"on the right screen", right, {2200, 100}, {2200, 100}, size},
        {"on the left screen", left, {-1000, 100}, {-1000, 100}, size},
        {"on the higher screen", higher, {2000, -150}, {2000, -150}, size},
        // Two screens side by side share a title bar: 64 pixels on each make the grip.
        {"across the boundary of two screens", right, {1856, 100}, {1856, 100}, {120, 200}},
    };
    expectPlaces(std::begin(cases), std::end(cases));
}

// What cannot be taken by its title bar opens whole on the nearest screen, at the nearest place there: a
// position saved on a screen that is gone, or off the screen by more than the grip allows.
TEST(WindowPlace, UnreachableWindowOpensWholeOnTheNearestScreen)
{
    const PlaceCase cases[] = {
        {"partly off the left edge, 50 visible", one, {-758, 300}, {0, 300}, size},
        {"partly off the right edge, 50 visible", one, {1870, 300}, {1112, 300}, size},
        {"one pixel above the top edge", one, {100, -1}, {100, 0}, size},
        {"far above the top edge", one, {100, -3000}, {100, 0}, size},
        {"title bar on the task bar", one, {100, 1030}, {100, 412}, size},
        {"below the bottom edge", one, {100, 1500}, {100, 412}, size},
        {"entirely off, below and right", one, {5000, 5000}, {1112, 412}, size},
        {"entirely off, above and left", one, {-5000, -5000}, {0, 0}, size},
        // The report's corner sliver: saved on a screen below and right of this one, which is gone.
        {"on a screen now gone, below and right", one, {1500, 1138}, {1112, 412}, size},
        // A window narrower than the grip shows its whole title bar, or goes whole onto the screen.
        {"narrow, off the left edge", one, {-10, 100}, {0, 100}, {60, 200}},
        {"narrow, off the right edge", one, {1900, 100}, {1852, 100}, {60, 200}},
        {"on the right screen, now gone", one, {2200, 100}, {1112, 100}, size},
        {"on the left screen, now gone", one, {-1000, 100}, {0, 100}, size},
        {"on the higher screen, now gone", one, {2000, -150}, {1112, 0}, size},
        // The nearest screen takes it: below the shorter right screen, up onto it, not across onto the primary.
        {"below the shorter right screen", right, {2500, 1030}, {2392, 396}, size},
        {"beyond both screens on the right", right, {4000, 300}, {2392, 300}, size},
        {"beyond the left screen", left, {-3000, 200}, {-1280, 200}, size},
        // Between the higher screen's top and the primary's, over the primary only; above both, over the higher
        // screen more than the primary.
        {"between the higher screen and the primary's top", higher, {1000, -100}, {1000, 0}, size},
        {"above both, more over the higher screen", higher, {1800, -250}, {1920, -200}, size},
    };
    expectPlaces(std::begin(cases), std::end(cases));
}

// A window larger than the nearest screen's area starts at its left edge, or its top edge, or both: its title
// bar on the screen. The size is the one the work area allows; a smaller second screen does not shrink it.
TEST(WindowPlace, WindowLargerThanTheNearestScreenStartsAtItsTopLeft)
{
    const struct {
        const char* what;
        const QList<QRect>& screens;
        QRect stored;
        QPoint expected;
    } cases[] = {
        {"larger both ways", left, {-3500, 100, 1900, 1000}, {-1280, 0}},
        {"wider only", left, {-3000, 100, 1400, 600}, {-1280, 100}},
        {"higher only", left, {-1000, 1500, 700, 1010}, {-1000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fittedPixels(c.stored, c.screens), QRect(c.expected, c.stored.size()));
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

// A window never smaller than its minimum size is placed at that size: whole on the screen at it.
TEST(WindowPlace, SizeBelowTheWindowsMinimumIsPlacedAtTheMinimum)
{
    EXPECT_EQ(fittedPixels({100, 100, 300, 200}, one, {600, 400}), QRect(100, 100, 600, 400));
    EXPECT_EQ(fittedPixels({2200, 100, 300, 200}, one, {600, 400}), QRect(1312, 100, 600, 400));
    // Reachable at its stored size and at its minimum alike: it stays.
    EXPECT_EQ(fittedPixels({1800, 100, 300, 200}, one, {600, 400}), QRect(1800, 100, 600, 400));
}

// Positions far beyond any screen, as a damaged settings file holds them, come back onto the screen without
// overflowing the pixel sums on the way.
TEST(WindowPlace, PositionsFarBeyondTheScreensComeBackOntoThem)
{
    const windowplace::Desktop desktop = desktopOf(one);
    const double far = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(windowplace::fitted(far, far, 12000, 9000, desktop), QRect(1112, 412, 800, 600));
    EXPECT_EQ(windowplace::fitted(-far, -far, 12000, 9000, desktop), QRect(0, 0, 800, 600));
    EXPECT_EQ(windowplace::fitted(nan, nan, 12000, 9000, desktop), QRect(0, 0, 800, 600));
}

// Before a window system has drawn a frame, the estimate keeps a window whole: an unreachable one is moved in
// by the estimated frame, and a reachable one stays.
TEST(WindowPlace, EstimatedFrameWhereNoneIsKnown)
{
    const windowplace::Desktop desktop{primary, one};
    const QMargins e = windowplace::estimatedFrame;
    EXPECT_EQ(desktop.frame, e);
    const double t = twips::perPixel;
    EXPECT_EQ(windowplace::fitted(3000 * t, 100 * t, 800 * t, 600 * t, desktop),
              QRect(1920 - 800 - e.left() - e.right(), 100, 800, 600));
    EXPECT_EQ(windowplace::fitted(100 * t, 2000 * t, 800 * t, 600 * t, desktop),
              QRect(100, 1040 - 600 - e.top() - e.bottom(), 800, 600));
    EXPECT_EQ(windowplace::fitted(1800 * t, 100 * t, 800 * t, 600 * t, desktop), QRect(1800, 100, 800, 600));
}

// A window shown again where it was hidden: the same rule on its place as it stands (pixels).
TEST(WindowPlace, PlaceOfAWindowShownAgain)
{
    EXPECT_EQ(windowplace::reachablePlace({1820, 300, 800, 600}, desktopOf(one)), QRect(1820, 300, 800, 600));
    EXPECT_EQ(windowplace::reachablePlace({2200, 100, 800, 600}, desktopOf(right)), QRect(2200, 100, 800, 600));
    EXPECT_EQ(windowplace::reachablePlace({2200, 100, 800, 600}, desktopOf(one)), QRect(1112, 100, 800, 600));
    // With no screen at all there is nowhere better.
    EXPECT_EQ(windowplace::reachablePlace({5000, 5000, 800, 600}, {primary, {}, frame}), QRect(5000, 5000, 800, 600));
}

// A page with no place of its own (the spectrum set-up page, the About box) opens centred over its window and
// whole on a screen.
TEST(WindowPlace, PageOpensCentredOverItsWindowAndWholeOnAScreen)
{
    const QSize page(238, 163);  // a frame of 246 x 191
    const struct {
        const char* what;
        const QList<QRect>& screens;
        QRect over;
        QPoint expected;
        QSize size;
    } cases[] = {
        {"over a window inside the screen", one, {100, 100, 808, 628}, {381, 318}, page},
        {"over a window off the right edge", one, {1700, 100, 808, 628}, {1674, 318}, page},
        {"over a window off the bottom edge", one, {100, 900, 808, 628}, {381, 849}, page},
        {"over a window above the top", one, {100, -600, 808, 628}, {381, 0}, page},
        {"over a window on the right screen", right, {2200, 100, 808, 628}, {2481, 318}, page},
        // Centred over a window across two screens, on the screen it overlaps more.
        {"over a window across two screens", right, {1700, 100, 808, 628}, {1981, 318}, page},
        {"over a window across two screens, more on the first", right, {1400, 100, 808, 628}, {1674, 318}, page},
        // No window to open over: the middle of the work area.
        {"over nothing", one, {}, {837, 424}, page},
        // A page larger than the screen starts at its top-left.
        {"larger than the screen", one, {100, 100, 808, 628}, {0, 0}, {2000, 1100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(windowplace::centredOver(c.size, c.over, desktopOf(c.screens)), QRect(c.expected, c.size));
    }
}

}  // namespace
