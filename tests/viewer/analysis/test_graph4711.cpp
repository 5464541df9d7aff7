// The plot control as a widget: its members, the crosshair by mouse, repaints from the kept curve, the saved
// picture, and screenshots to look at.
#include "viewer/settings/viewerfixture.h"

#include "spectrumcurve.h"

#include "platform/atomicfile.h"
#include "viewer/analysis/bitmapsave.h"
#include "viewer/analysis/graph4711.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

// Drives one 400 by 250 plot control the way a window would: a test gives it data, lets it draw,
// then compares what it reports with values worked out independently here. Drawing comes before
// the crosshair, because a press is answered from the pixel columns that the last drawn curve left
// behind. The fixture points HOME at the test's own folder, so that pictures saved by the control
// land there.
class Graph4711Test : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", home().toLocal8Bit());
        g.resize(400, 250);
    }
    void TearDown() override
    {
        // The injector outlives a test, so it is cleared here, which also runs after a failed
        // ASSERT; left set, it would make later tests' writes fail.
        atomicfile::setFailureInjector({});
        qputenv("HOME", oldHome_);
        ViewerTest::TearDown();
    }

    // A spectrum-like curve over 0..500 Hz: a peak of 8 at 50 Hz on a floor of 1.
    void giveCurve(bool logAxes = false) { spectrumcurve::give(g, logAxes); }

    void screenshot(const QString& what)
    {
        const QString folder = screenshotFolder();
        if (!folder.isEmpty())
            g.grab().save(folder + "/graph4711-" + what + ".png");
    }

    graph4711 g;
    QByteArray oldHome_;
};

TEST_F(Graph4711Test, DataRefusedWhenTheArraysDoNotMatch)
{
    // The largest y, 9, stands at index 1, so the peak is at x = 2. The refused cases hold only
    // 1.0, so a curve wrongly taken over would move it.
    g.data(std::vector<double>{1, 2, 3}, std::vector<double>{4, 9, 2});
    EXPECT_EQ(g.peakX(), 2.0);
    const struct {
        const char* name;
        std::vector<double> x, y;
    } cases[] = {
        {"x 0..9 and y 0..8", std::vector<double>(10, 1.0), std::vector<double>(9, 1.0)},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand rather than with EXPECT_THROW, since the error's number is checked too.
        try {
            g.data(c.x, c.y);
            ADD_FAILURE() << "accepted";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 4711);
        }
        EXPECT_EQ(g.peakX(), 2.0);  // the previous curve stays
    }
    // Any numeric element type.
    g.data(std::vector<float>{0, 1}, std::vector<int>{3, 7});
    EXPECT_EQ(g.peakX(), 1.0);
}

TEST_F(Graph4711Test, PeakIsTheFirstLargestWhateverItsSign)
{
    // The x values are 0 to 3, so peakX is also the index found. In the negative case a search by
    // magnitude would pick -3 at x = 0 instead of -1.5 at x = 1.
    const struct {
        const char* name;
        std::vector<double> y;
        double peakX;
    } cases[] = {
        {"two equal highest: the first", {1, 5, 3, 5}, 1},
        {"all below zero (log values)", {-3, -1.5, -2, -1.5}, 1},
        {"all zero: the first", {0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.data(std::vector<double>{0, 1, 2, 3}, c.y);
        EXPECT_EQ(g.peakX(), c.peakX);
    }
}

TEST_F(Graph4711Test, SmallControlKeepsTenPixelsAndTicksWaitForBothLists)
{
    // The margins alone need more than 60 by 30 pixels, so both outer sizes are held at 10. The
    // picture inside is 8 wide, one pixel less on each side for the border.
    g.resize(60, 30);
    g.data(std::vector<double>{0, 1}, std::vector<double>{0, 1});
    g.xLabel(std::vector<double>{0, 1}, 0);
    g.invalidate();  // no y ticks yet: no error, no curve
    EXPECT_EQ(g.plotLayout().Wo, 10);
    EXPECT_EQ(g.plotLayout().Ho, 10);
    EXPECT_EQ(g.bg->width(), 8);
    EXPECT_EQ(g.curveBuilds(), 0);
    EXPECT_TRUE(g.columnPoint().empty());
}

TEST_F(Graph4711Test, RepaintsDrawFromTheKeptCurve)
{
    giveCurve();
    // Giving the curve has already drawn it once, so the repaints below must leave the count at 1.
    EXPECT_EQ(g.curveBuilds(), 1);
    const QImage first = g.picture();
    g.invalidate();
    g.invalidate();
    EXPECT_EQ(g.curveBuilds(), 1);
    EXPECT_EQ(g.picture(), first);
    // Another width means other pixel columns, so the kept curve no longer fits and is built anew.
    g.resize(500, 250);
    g.invalidate();
    EXPECT_EQ(g.curveBuilds(), 2);
    EXPECT_EQ(g.columnPoint().size(), std::size_t(g.plotLayout().W));
}

TEST_F(Graph4711Test, CrosshairByPressAndDrag)
{
    giveCurve();
    screenshot("linear");
    EXPECT_FALSE(g.xl->isVisible());
    // The bounds go in as xmin, ymax, xmax, ymin. Across 306 inner columns one column covers about
    // 1.6 Hz, while the points lie 500/1024, about 0.49 Hz, apart, so some three share a column.
    const plot::PlotMapping map{{0, 10, 500, 0}, g.plotLayout().W, g.plotLayout().H};
    const int column = map.xToPixel(50);
    // The highest point of a pixel column, the first of equals.
    const spectrumcurve::Points curve = spectrumcurve::points(false);
    auto highestIn = [&](int col) {
        // The size stands for "none found yet", and is returned if no point falls in the column.
        // The strict comparison keeps the first of equal points.
        std::size_t best = curve.x.size();
        for (std::size_t i = 0; i < curve.x.size(); ++i)
            if (map.xToPixel(curve.x[i]) == col && (best == curve.x.size() || curve.y[i] > curve.y[best]))
                best = i;
        return best;
    };
    QTest::mousePress(g.bg, Qt::LeftButton, {}, QPoint(column, 20));
    EXPECT_TRUE(g.crosshairVisible());
    EXPECT_EQ(g.vCursorColumn(), column);
    // Several points share the column: the crosshair takes the highest.
    EXPECT_EQ(std::size_t(g.columnPoint()[std::size_t(column)]), highestIn(column));
    EXPECT_NEAR(g.crossX(), 50, 500.0 / 1024);
    EXPECT_GT(g.crossY(), 7.5);
    // The row follows the curve's value at that column, not the row 20 that was pressed.
    EXPECT_EQ(g.hCursorRow(), map.yToPixel(g.crossY()));
    EXPECT_EQ(g.xl->text(), "x:" + plot::formatAxisValue(g.crossX()));
    EXPECT_EQ(g.yl->text(), "y:" + plot::formatAxisValue(g.crossY()));
    EXPECT_EQ(g.xl->x(), g.width() - 50);
    screenshot("crosshair");

    // The button is still down from the press, so this move counts as a drag.
    QTest::mouseMove(g.bg, QPoint(map.xToPixel(300), 30));
    EXPECT_EQ(g.vCursorColumn(), map.xToPixel(300));
    const std::size_t shown = highestIn(map.xToPixel(300));
    EXPECT_EQ(g.crossX(), curve.x[shown]);
    EXPECT_EQ(g.crossY(), curve.y[shown]);
    // A column is about 1.6 Hz wide, so its highest point may lie that far from 300.
    EXPECT_NEAR(g.crossX(), 300, 2);
    QTest::mouseRelease(g.bg, Qt::LeftButton, {}, QPoint(map.xToPixel(300), 30));

    // Right button, or outside the control: nothing moves.
    const double before = g.crossX();
    // Column 10 is near 16 Hz, far from the crosshair at 300, so any call that was obeyed would
    // change crossX. The two moves carry the left button, which leaves only their position as the
    // reason to ignore them.
    g.bg_MouseDown(2, 0, 10, 10);
    g.bg_MouseMove(1, 0, -1, 10);
    g.bg_MouseMove(1, 0, 10, g.height());
    EXPECT_EQ(g.crossX(), before);
}

TEST_F(Graph4711Test, ReadoutsOnLogAxesShowTheRealValues)
{
    giveCurve(true);
    screenshot("log");
    // On log axes the bounds and the crosshair are in log10 units: x runs from 1 to 500 Hz, y from
    // 0.1 to 10. Only the readouts are turned back with a power of ten.
    const plot::PlotMapping map{{0, 1, std::log10(500.0), -1}, g.plotLayout().W, g.plotLayout().H};
    g.bg_MouseDown(1, 0, map.xToPixel(2), 50);  // 100 Hz
    EXPECT_EQ(g.xl->text(), "x:" + plot::formatAxisValue(std::pow(10.0, g.crossX())));
    // One column spans 2.7/306 of a decade, about 2 percent, hence 2 Hz at 100 Hz.
    EXPECT_NEAR(std::pow(10.0, g.crossX()), 100, 2);
    EXPECT_EQ(g.yl->text(), "y:" + plot::formatAxisValue(std::pow(10.0, g.crossY())));
}

TEST_F(Graph4711Test, CrosshairIgnoredBeforeData)
{
    g.bg_MouseDown(1, 0, 10, 10);
    EXPECT_FALSE(g.crosshairVisible());
    g.data(std::vector<double>{0, 1}, std::vector<double>{0, 1});  // data, but nothing drawn yet
    g.bg_MouseDown(1, 0, 10, 10);
    EXPECT_FALSE(g.crosshairVisible());
}

TEST_F(Graph4711Test, SaveWritesTheControlsPictureToTheHomeFolder)
{
    giveCurve();
    EXPECT_EQ(bitmapsave::mollisPath(), home() + "/mollis.bmp");
    QTest::mouseClick(g.save, Qt::LeftButton);
    QImage saved(home() + "/mollis.bmp", "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), g.size());
    // Both pictures are brought to one format, since QImage's comparison also looks at the format
    // and the file need not come back in the one grabbed.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), g.grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(Graph4711Test, SaveThatFailsSaysSoAndKeepsTheOlderPicture)
{
    giveCurve();
    const QString path = home() + "/mollis.bmp";
    writeFile(path, "older picture");
    // Returning true makes every atomic write fail, whatever the path.
    atomicfile::setFailureInjector([](const QString&) { return true; });
    g.save_Click();
    EXPECT_EQ(readFile(path), "older picture");
    // The failed write must not leave a partial file beside the older picture either.
    EXPECT_EQ(QDir(home()).entryList({"mollis*"}, QDir::Files), QStringList{"mollis.bmp"});
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("The picture could not be saved:\r\n" + path + " - ")) << shown[0].toStdString();

    // A folder where the file should be: the reason is the system's.
    atomicfile::setFailureInjector({});
    // The file has to go first, as a folder cannot be made under a name already in use.
    QFile::remove(path);
    QDir(home()).mkdir("mollis.bmp");
    g.save_Click();
    // The messages add up over the test: one from the injected failure, one from this save.
    EXPECT_EQ(messageTexts().size(), 2);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace
