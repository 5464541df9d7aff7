// "PPVZX.ini" and "extraGraph.ini": comma lists, the standards with their units, scales and limit lines, the
// stored standard and the window geometry.
#include "viewer/settings/viewerfixture.h"

#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/ppvzxfile.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/windowplace.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <functional>

namespace {

// Tests write ini text to files, open the window on them and compare three views of the result:
// the parsed data, the shared extraGraph_::state() and the window's own controls. Some call
// readPpvzxFile() directly, which yields the same parsed data without a window. The window reads
// its files while loading, so a test has to write them before it calls load(). The state outlives
// a single window, so it is cleared before each test. Saving goes the other way: ok_Click() writes
// the geometry and the chosen standard, and the next load() must find them again.
class PpvzxTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // The caption tests compare English words such as "all", so the language is fixed before a
        // window is built.
        ini::setLanguageFile("english.txt");
        extraGraph_::state() = {};
    }
    // Opens the window afresh. Without the unload, get() could hand back the window already open,
    // which has read the earlier files. After a second call use only the new reference, as the
    // earlier one belongs to the unloaded window.
    extraGraph& load()
    {
        Form<extraGraph>::unload();
        return Form<extraGraph>::get();
    }
};

TEST_F(PpvzxTest, CommaLists)
{
    // An element is read as far as it is a number: "4x" gives 4 and "abc" gives 0. An empty
    // element ends the list only after the first place. An empty list still gives one value, 0, so
    // callers get at least one number in each of these cases.
    const struct {
        const char* list;
        std::vector<double> values;
    } cases[] = {
        {"1,2,5,10,20,50,100", {1, 2, 5, 10, 20, 50, 100}},
        {"1,100", {1, 100}},
        {"1,,100", {1}},  // the empty element ends the list
        {"", {0}},
        {"abc,2.5", {0, 2.5}},
        {" 3,4x", {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(extraGraph_::commaListNumbers(c.list), c.values);
    }
    // The element is cut off the front of rest itself, so repeated calls walk through a list:
    // "a,b" leaves "b" for the next call.
    QString rest = "a,b";
    QString element;
    EXPECT_TRUE(extraGraph_::extractCommaElem(rest, element));
    EXPECT_EQ(element, "a");
    EXPECT_EQ(rest, "b");
}

TEST_F(PpvzxTest, ReadsStandardsInFileOrderWithUnitsScalesAndLimitLines)
{
    // DIN has no unit and so keeps mm/s, US names ips, and CH has the right unit in the wrong
    // case. Between them they cover both outcomes of the scaling. The gap between line02 and
    // line04 tests where reading of the lines stops.
    writeFile(path("PPVZX.ini"),
              "[general]\r\nxLabels=1,2,5,10,20,50,100\r\n"
              "[DIN]\r\nxScale=Log\r\nyScale=lin\r\nline00=1,5,10,5,100\r\nline01=1,2\r\nline02=3,4\r\nline04=9,9\r\n"
              "[US]\r\nunit=ips\r\nline00=1,0.5\r\n"
              "[CH]\r\nunit=MM/S\r\nline00=2,1\r\n");
    extraGraph& w = load();
    const extraGraph_::State& s = extraGraph_::state();
    EXPECT_EQ(s.xLabelValues, (std::vector<double>{1, 2, 5, 10, 20, 50, 100}));
    // The file has no yLabels key, so the y axis takes the default pair while the x axis takes its
    // seven values from the file.
    EXPECT_EQ(s.yLabelValues, (std::vector<double>{1, 100}));
    ASSERT_EQ(w.ppvzxStandard->count(), 3);
    EXPECT_EQ(w.ppvzxStandard->itemText(0), "DIN");
    EXPECT_EQ(w.ppvzxStandard->itemText(2), "CH");
    EXPECT_EQ(w.ppvzxStandard->currentIndex(), 1);  // the default stored standard "US"
    EXPECT_EQ(w.diagram.yUnit.text, "ips");

    ASSERT_EQ(s.ppvzxStandards.size(), 3u);
    const auto& din = s.ppvzxStandards[0];
    // Scale words are compared without regard to case: "Log" counts as log. "lin" turns log off,
    // and a missing key leaves it on, as the US standard shows below.
    EXPECT_TRUE(din.xLogScale);
    EXPECT_FALSE(din.yLogScale);
    ASSERT_EQ(din.limitLines.size(), 3u);  // line03 is missing: line04 is never read
    // The five numbers 1,5,10,5,100 pair up as (1,5), (10,5) and (100,0), so an odd count still
    // gives a last point.
    ASSERT_EQ(din.limitLines[0].size(), 3u);
    EXPECT_EQ(din.limitLines[0][1].x, 10);
    EXPECT_EQ(din.limitLines[0][1].y, 5);
    EXPECT_EQ(din.limitLines[0][2].x, 100);
    EXPECT_EQ(din.limitLines[0][2].y, 0);                            // a missing y reads as 0
    // Limits are held in mm/s whatever unit the file uses, so 0.5 ips becomes 0.5 * 25.4 = 12.7.
    // The unit text itself stays "ips" for display.
    EXPECT_DOUBLE_EQ(s.ppvzxStandards[1].limitLines[0][0].y, 12.7);  // ips: inch per second to mm/s
    EXPECT_DOUBLE_EQ(s.ppvzxStandards[2].limitLines[0][0].y, 25.4);  // "MM/S" is not exactly "mm/s"
    EXPECT_TRUE(s.ppvzxStandards[1].xLogScale);
}

TEST_F(PpvzxTest, StoredStandardIsMatchedExactly)
{
    writeFile(path("PPVZX.ini"), "[DIN]\r\n[US]\r\n");
    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=us\r\n");
    // Index 0 is the fallback to the first standard, not a match: "us" differs from "US" in case.
    // With the exact name the second load selects index 1.
    EXPECT_EQ(load().ppvzxStandard->currentIndex(), 0);
    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=US\r\n");
    EXPECT_EQ(load().ppvzxStandard->currentIndex(), 1);
    // Only "general" exactly is not a standard.
    writeFile(path("PPVZX.ini"), "[General]\r\n[US]\r\n");
    EXPECT_EQ(load().ppvzxStandard->count(), 2);
}

TEST_F(PpvzxTest, WithoutFilesTheDefaultsHoldAndNothingIsSelected)
{
    extraGraph& w = load();
    EXPECT_EQ(extraGraph_::state().xLabelValues, (std::vector<double>{1, 100}));
    EXPECT_EQ(w.ppvzxStandard->count(), 0);
    EXPECT_EQ(w.ppvzxStandard->currentIndex(), -1);
    // Nothing to select: the diagram works with the neutral standard.
    EXPECT_EQ(extraGraph_::state().selectedStandard, -1);
    // The addresses are compared, not the contents: with index -1 selectedStandard() must return
    // the one neutral object and must not index the empty list.
    EXPECT_EQ(&extraGraph_::selectedStandard(), &extraGraph_::neutralStandard());
    EXPECT_EQ(w.diagram.yUnit.text, "mm/s");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Stored geometry is in twips, 15 to the pixel. The default width of 8600 twips is 573 whole
    // pixels. On a work area narrower than that, the window takes the full width and moves to the
    // left edge.
    const int width = 8600 <= area.width() * 15 ? 573 : area.width();
    EXPECT_EQ(w.geometry().width(), std::max(width, w.minimumWidth()));  // never narrower than its bottom row
    EXPECT_EQ(w.geometry().topLeft(), QPoint(8600 <= area.width() * 15 ? 8 : 0, 8));
    w.ok_Click();  // saves the geometry, no standard name
    // "none" is the fallback handed to the read, so getting it back shows that the key was not
    // written. An empty name in the file would be returned as such and fail here.
    EXPECT_EQ(ini::iniReadFrom(path("extraGraph.ini"), "general", "standard", "none"), "none");
    // The default left edge of 8 pixels goes back to the file as 8 * 15 = 120 twips.
    EXPECT_EQ(ini::iniReadFrom(path("extraGraph.ini"), "general", "sizeLeft", ""), "120");
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(PpvzxTest, TooWideWindowTakesTheWorkAreaWidth)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The extra 15 twips make the width exactly one pixel more than the work area. The stored left
    // edge, 3000 / 15 = 200 pixels, then has to give way to 0, while the top, 450 / 15 = 30, is
    // kept.
    writeFile(path("extraGraph.ini"), "[general]\r\nsizeWidth=" + QByteArray::number(area.width() * 15 + 15) +
                                          "\r\nsizeLeft=3000\r\nsizeTop=450\r\nsizeHeight=3000\r\n");
    const QRect g = load().geometry();
    EXPECT_EQ(g, QRect(0, 30, area.width(), 283));  // 3000 twips high is below the window's smallest height
}

TEST_F(PpvzxTest, OkWritesTheKeysInOrderAndTheWindowReopensWhereItWas)
{
    writeFile(path("PPVZX.ini"), "[DIN]\r\n[US]\r\n[CH]\r\n");
    extraGraph& w = load();
    // Size and place are whole pixels, so they turn into twips without rounding: 780 and 500
    // become 11700 and 7500, 300 and 150 become 4500 and 2250.
    w.resize(780, 500);
    w.move(300, 150);  // the frame's position
    w.ppvzxStandard->setCurrentIndex(2);
    w.ok_Click();
    const QByteArray saved = "[general]\r\nstandard=CH\r\nsizeLeft=4500\r\nsizeTop=2250\r\nsizeWidth=11700\r\n"
                             "sizeHeight=7500\r\n";
    // The whole file is compared, so the order of the keys and the line ends count too. The
    // standard is stored by name, which stays valid when the order of sections in the standards
    // file changes.
    EXPECT_EQ(readFile(path("extraGraph.ini")), saved);

    // The next load opens the window where it was; saved again unmoved, nothing creeps.
    extraGraph& again = load();
    // pos() includes the window frame and geometry() does not. Saving one and restoring it as the
    // other would shift the window by the frame's thickness each time it is opened.
    EXPECT_EQ(again.pos(), QPoint(300, 150));
    EXPECT_EQ(again.size(), QSize(780, 500));
    EXPECT_EQ(again.ppvzxStandard->currentText(), "CH");
    again.ok_Click();
    EXPECT_EQ(readFile(path("extraGraph.ini")), saved);
}

TEST_F(PpvzxTest, GeometryThatIsNoNumberWithinReachTakesItsDefaultAndOneOffTheScreensIsMovedOnto)
{
    // The expected rectangles are built from the default one, so they keep its size on whatever
    // screen the test runs. The shifts below count from its corner at (8, 8), which is why that is
    // asserted first.
    const QRect defaults = load().geometry();  // no "extraGraph.ini"
    ASSERT_EQ(defaults.topLeft(), QPoint(8, 8));
    // 3000 and 450 twips are 200 and 30 pixels, that is 192 and 22 beyond the default corner.
    // 11700 by 6000 twips are 780 by 400 pixels.
    const QRect moved = defaults.translated(192, 22), larger(defaults.topLeft(), QSize(780, 400));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Whole on the screen against its right or bottom edge, the frame (not drawn yet: the estimate) included.
    const QMargins frame = windowplace::estimatedFrame;
    // QRect::right() and bottom() give the last pixel inside the area, so 1 is added to get its
    // edge. Taking off the window and both sides of its frame leaves the furthest place at which
    // all of it still fits.
    const int offRight = area.right() + 1 - defaults.width() - frame.left() - frame.right(),
              offBottom = area.bottom() + 1 - defaults.height() - frame.top() - frame.bottom();
    // Text that is no number, and values as far out as 1e12, take the default for that key alone.
    // 150000 twips, 10000 pixels, is still a usable number, so that window is moved back to the
    // nearest edge. -15 twips is one pixel off the screen: allowed at the left, but raised to 0 at
    // the top.
    const struct {
        const char* line;
        QRect geometry;
    } cases[] = {
        {"sizeLeft=3000\r\nsizeTop=450", moved},
        {"sizeWidth=11700\r\nsizeHeight=6000", larger},
        {"sizeLeft=abc", defaults},
        {"sizeLeft=1e12", defaults},
        {"sizeLeft=-1e12", defaults},
        {"sizeLeft=1e400", defaults},
        // A frame a pixel off the screen keeps its place: its title bar is still to hand. One off the screens
        // altogether, or above the top edge, opens whole on the screen at the nearest place.
        {"sizeLeft=-15", defaults.translated(-9, 0)},
        {"sizeTop=-15", defaults.translated(0, -8)},
        {"sizeLeft=150000", defaults.translated(offRight - defaults.x(), 0)},
        {"sizeLeft=-150000\r\nsizeTop=150000", QRect(QPoint(area.left(), offBottom), defaults.size())},
        {"sizeTop=-1e12", defaults},
        {"sizeTop=nan", defaults},
        {"sizeWidth=-1e12", defaults},
        {"sizeWidth=0", defaults},
        {"sizeWidth=x8600", defaults},
        {"sizeHeight=-1e12", defaults},
        {"sizeHeight=inf", defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case rewrites the whole file, so keys it does not name are missing and take their
        // defaults.
        writeFile(path("extraGraph.ini"), QByteArray("[general]\r\n") + c.line + "\r\n");
        EXPECT_EQ(load().geometry(), c.geometry);
    }
    // A width far beyond the work area is fitted to it, as a merely too wide one is.
    writeFile(path("extraGraph.ini"), "[general]\r\nsizeWidth=1e12\r\nsizeLeft=3000\r\n");
    // Width differs from position here: 1e12 as a left edge falls back to the default, but as a
    // width it is cut to the work area. The left edge again becomes 0 in spite of the stored 3000.
    EXPECT_EQ(load().geometry(), QRect(0, 8, area.width(), defaults.height()));
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(PpvzxTest, CaptionsSetTagsAndOnlyTheLastPeakChoice)
{
    extraGraph& w = load();
    EXPECT_EQ(w.diagram.yUnitLabel.tag, "PPV");
    EXPECT_EQ(w.diagram.xUnitLabel.tag, "ZX");
    // The first entry is read as a number, while the last one means every peak by its position and
    // not by its text. A new count therefore has to go before "all".
    EXPECT_EQ(w.nPeaks->count(), 2);
    EXPECT_EQ(w.nPeaks->itemText(0), "16");
    EXPECT_EQ(w.nPeaks->itemText(1), "all");
    EXPECT_EQ(w.nPeaks->currentIndex(), 0);
}

}  // namespace

namespace {

using extraGraph_::PpvzxFile;
using extraGraph_::PpvzxPoint;

// Turns points into pairs, which have their own ==, so a whole limit line can be compared in one
// check. The comparison is exact, without a tolerance.
std::vector<std::pair<double, double>> points(const std::vector<PpvzxPoint>& line)
{
    std::vector<std::pair<double, double>> out;
    for (const PpvzxPoint& p : line)
        out.emplace_back(p.x, p.y);
    return out;
}

// "x,y,x,y,..." of count points, point k at (k + 1, k + 0.5), and the points themselves.
QByteArray longLine(int count)
{
    QByteArray line;
    // A count of 3 gives "1,0.5,2,1.5,3,2.5". QByteArray::number() writes a double with six
    // significant digits, so 9999.5 survives exactly, but from 100000.5 on the text would be
    // rounded and no longer match.
    for (int k = 0; k < count; ++k)
        line += (k ? "," : "") + QByteArray::number(k + 1) + "," + QByteArray::number(k + 0.5);
    return line;
}

TEST_F(PpvzxTest, FileReadsWithoutWindowAndFollowsSelection)
{
    writeFile(path("PPVZX.ini"),
              "[general]\r\nyLabels=0.5,1,100\r\n[A]\r\nline00=1,2,3,4\r\n[B]\r\nunit=ips\r\nyScale=lin\r\n");
    // The result is a value of its own and no window has been opened yet, so these checks depend
    // on the parser alone.
    const PpvzxFile file = extraGraph_::readPpvzxFile(path("PPVZX.ini"));
    EXPECT_EQ(file.xLabelValues, (std::vector<double>{1, 100}));
    EXPECT_EQ(file.yLabelValues, (std::vector<double>{0.5, 1, 100}));
    ASSERT_EQ(file.ppvzxStandards.size(), 2u);
    EXPECT_EQ(points(file.ppvzxStandards[0].limitLines.at(0)),
              (std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}));
    EXPECT_FALSE(file.ppvzxStandards[1].yLogScale);

    // Only "B" leads to index 1. A name in the wrong case, an empty one and an unknown one all
    // fall back to the first standard, and with no standards at all the index is -1.
    const struct {
        const char* stored;
        int index;
    } stored[] = {{"B", 1}, {"A", 0}, {"b", 0}, {"", 0}, {"C", 0}};
    for (const auto& c : stored) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(extraGraph_::storedStandardIndex(file.ppvzxStandards, c.stored), c.index);
    }
    EXPECT_EQ(extraGraph_::storedStandardIndex({}, "A"), -1);

    // The window's list and the model's selection move together.
    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=B\r\n");
    extraGraph& w = load();
    EXPECT_EQ(extraGraph_::state().selectedStandard, 1);
    EXPECT_EQ(extraGraph_::selectedStandard().unit, "ips");
    // Choosing an entry in the list must also move the selection in the state, because
    // selectedStandard() goes by the state and not by the window.
    w.ppvzxStandard->setCurrentIndex(0);
    EXPECT_EQ(extraGraph_::selectedStandard().name, "A");
}

// Files the program may meet: each gives what the rules say, never a crash, and the window still loads.
TEST_F(PpvzxTest, HostileFilesReadByTheRules)
{
    // The bytes come from a formula, so each run reads the same file. The k / 13 term shifts the
    // pattern slowly; without it the bytes would repeat every 256.
    QByteArray binary;
    for (int k = 0; k < 3000; ++k)
        binary += char((k * 7919 + k / 13) & 0xff);
    // Numbers are padded to two digits, so 7 is written as line07, while 100 to 129 keep three
    // digits. The y value equals the line number, which shows which line was read last.
    QByteArray manyLines = "[MANY]\r\n";
    for (int j = 0; j < 130; ++j)
        manyLines += "line" + QByteArray::number(j).rightJustified(2, '0') + "=1," + QByteArray::number(j) + "\r\n";

    const struct {
        const char* name;
        QByteArray text;
        int questions;  // "error reading inifile" values met through the ini layer
        std::function<void(const PpvzxFile&)> check;
    } cases[] = {
        {"no standard sections", "[general]\r\nxLabels=2,20\r\n", 0,
         [](const PpvzxFile& f) {
             // A missing section of standards is no error: the labels are still read and the list
             // of standards is just empty.
             EXPECT_EQ(f.xLabelValues, (std::vector<double>{2, 20}));
             EXPECT_TRUE(f.ppvzxStandards.empty());
         }},
        {"no general section", "[S]\r\nline00=1,1,10,10\r\n", 0,
         [](const PpvzxFile& f) {
             EXPECT_EQ(f.yLabelValues, (std::vector<double>{1, 100}));
             ASSERT_EQ(f.ppvzxStandards.size(), 1u);
             EXPECT_EQ(f.ppvzxStandards[0].limitLines.size(), 1u);
         }},
        {"non-numeric values", "[general]\r\nxLabels=abc,def\r\n[S]\r\nxScale=123\r\nyScale=\r\nline00=a,b,c\r\n", 0,
         [](const PpvzxFile& f) {
             // Both elements count though neither is a number, so the list keeps its length with 0
             // in each place.
             EXPECT_EQ(f.xLabelValues, (std::vector<double>{0, 0}));
             const auto& s = f.ppvzxStandards.at(0);
             // A key that is present but is not "log" means linear, even when its value is empty.
             // Only a missing key gives the log default.
             EXPECT_FALSE(s.xLogScale);
             EXPECT_FALSE(s.yLogScale);  // present and empty: not "log"
             // "a,b,c" makes two points: (a,b), and c with a missing y. Each part reads as 0.
             EXPECT_EQ(points(s.limitLines.at(0)), (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}}));
         }},
        {"zero and negative first labels", "[general]\r\nxLabels=-5,10\r\nyLabels=0,10,100\r\n[S]\r\n", 0,
         [](const PpvzxFile& f) {
             // The reader passes labels on as they stand, including zero and negative ones that
             // have no logarithm. Code that draws a log axis cannot rely on the file for positive
             // ends.
             EXPECT_EQ(f.xLabelValues, (std::vector<double>{-5, 10}));
             EXPECT_EQ(f.yLabelValues, (std::vector<double>{0, 10, 100}));
         }},
        {"one element and a gap", "[general]\r\nxLabels=50\r\nyLabels=1,,100\r\n", 0,
         [](const PpvzxFile& f) {
             // A single label is kept alone. The default pair is used only when the key is
             // missing, not to fill up a short list.
             EXPECT_EQ(f.xLabelValues, (std::vector<double>{50}));
             EXPECT_EQ(f.yLabelValues, (std::vector<double>{1}));
         }},
        {"a line of 10,000 points", "[S]\r\nline00=" + longLine(10000) + "\r\nline01=1,2\r\n", 0,
         [](const PpvzxFile& f) {
             const auto& lines = f.ppvzxStandards.at(0).limitLines;
             ASSERT_EQ(lines.size(), 2u);
             ASSERT_EQ(lines[0].size(), 10000u);
             EXPECT_EQ(lines[0].back().x, 10000);
             EXPECT_EQ(lines[0].back().y, 9999.5);
         }},
        {"more than 100 lines", manyLines, 0,
         [](const PpvzxFile& f) {
             const auto& lines = f.ppvzxStandards.at(0).limitLines;
             ASSERT_EQ(lines.size(), 100u);  // line00 to line99
             EXPECT_EQ(lines.back().at(0).y, 99);
         }},
        {"the ini layer's error text", "[S]\r\nunit=error reading inifile\r\nline00=error reading inifile\r\n", 1,
         [](const PpvzxFile& f) {
             const auto& s = f.ppvzxStandards.at(0);
             // Both keys hold the error text but only one question is expected: the unit goes
             // through the ini layer that asks, the limit lines do not. As a limit line the text
             // has no comma and no number, which leaves the single point (0,0).
             EXPECT_EQ(s.unit, "error reading inifile");  // Yes hands the text on
             EXPECT_EQ(points(s.limitLines.at(0)), (std::vector<std::pair<double, double>>{{0, 0}}));
         }},
        {"sections and keys without regard to case, the first of each",
         "[general]\r\nXLABELS=2,20\r\nxlabels=3,30\r\n[DIN]\r\nunit=ips\r\nUnit=mm/s\r\n"
         "[din]\r\nline00=1,1\r\n[ DIN ]\r\nxScale=lin\r\n",
         0,
         [](const PpvzxFile& f) {
             EXPECT_EQ(f.xLabelValues, (std::vector<double>{2, 20}));
             ASSERT_EQ(f.ppvzxStandards.size(), 1u);
             const auto& s = f.ppvzxStandards[0];
             // The first spelling of the name is kept. Since the later sections are ignored,
             // neither the limit line in [din] nor the linear scale in [ DIN ] reaches this
             // standard.
             EXPECT_EQ(s.name, "DIN");
             EXPECT_EQ(s.unit, "ips");
             EXPECT_TRUE(s.xLogScale);  // a later section of the same name counts for nothing
             EXPECT_TRUE(s.limitLines.empty());
         }},
        {"keys before the first section, comments, quotes and blanks",
         "unit=MM/S\r\n[S]\r\nunit=\"ips\"\r\n; line00=9,9\r\n  line00 = 1,2  \r\n", 0,
         [](const PpvzxFile& f) {
             const auto& s = f.ppvzxStandards.at(0);
             // The MM/S ahead of the first section belongs to no standard. Quotes round a value
             // and blanks round a key are dropped, and a line starting with a semicolon is
             // skipped, so the point is (1,2) with y scaled to 50.8.
             EXPECT_EQ(s.unit, "ips");
             EXPECT_EQ(points(s.limitLines.at(0)), (std::vector<std::pair<double, double>>{{1, 2 * 25.4}}));
         }},
        {"a unit longer than the ini layer hands over", "[S]\r\nunit=" + QByteArray(1200, 'u') + "\r\n", 0,
         [](const PpvzxFile& f) { EXPECT_EQ(f.ppvzxStandards.at(0).unit, QString(999, 'u')); }},
        {"binary bytes", binary, -1, [](const PpvzxFile& f) { EXPECT_FALSE(f.xLabelValues.empty()); }},
        {"binary bytes after a standard", "[S]\r\nline00=1,2\r\n" + binary, -1,
         [](const PpvzxFile& f) { EXPECT_FALSE(f.ppvzxStandards.empty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Questions are counted per case, so those left by the window load of the case before must
        // go first.
        script->messages.clear();
        writeFile(path("PPVZX.ini"), c.text);
        const PpvzxFile file = extraGraph_::readPpvzxFile(path("PPVZX.ini"));
        // A failed ASSERT inside a check leaves only that lambda, so the window below is still
        // tried with the same file.
        c.check(file);
        // A count of -1 marks the binary files, where the number of questions is not checked. The
        // count is taken before load(), which reads the file again and could ask again.
        if (c.questions >= 0) {
            EXPECT_EQ(script->messages.size(), c.questions);
        }

        extraGraph& w = load();
        EXPECT_EQ(w.ppvzxStandard->count(), int(file.ppvzxStandards.size()));
        EXPECT_EQ(extraGraph_::state().ppvzxStandards.size(), file.ppvzxStandards.size());
        // Even a file without standards must leave a unit on the axis, which then comes from the
        // neutral standard.
        EXPECT_FALSE(w.diagram.yUnit.text.isEmpty());
    }
}

// The file is parsed once and each key looked up in it: a file of 20,000 empty sections opens the window in
// time that grows with its length, not with its square.
TEST_F(PpvzxTest, TwentyThousandEmptySectionsAreTwentyThousandStandards)
{
    QByteArray text = "[general]\r\nxLabels=1,10,100\r\n";
    for (int k = 0; k < 20000; ++k)
        text += "[" + QByteArray::number(k) + "]\r\n";
    // The one section with content comes last, so its values are right only if lookups still find
    // the proper section after 20,000 others.
    text += "[last]\r\nunit=ips\r\nxScale=lin\r\nline00=1,2\r\n";
    writeFile(path("PPVZX.ini"), text);

    const PpvzxFile file = extraGraph_::readPpvzxFile(path("PPVZX.ini"));
    EXPECT_EQ(file.xLabelValues, (std::vector<double>{1, 10, 100}));
    ASSERT_EQ(file.ppvzxStandards.size(), 20001u);
    // ASSERT is used inside the loop so that the first wrong standard ends the test instead of
    // reporting thousands of failures.
    for (std::size_t k = 0; k < 20000; ++k) {
        const auto& s = file.ppvzxStandards[k];
        ASSERT_EQ(s.name, QString::number(k));
        ASSERT_TRUE(s.unit == "mm/s" && s.xLogScale && s.yLogScale && s.limitLines.empty());
    }
    const auto& last = file.ppvzxStandards.back();
    EXPECT_EQ(last.unit, "ips");
    EXPECT_FALSE(last.xLogScale);
    EXPECT_EQ(points(last.limitLines.at(0)), (std::vector<std::pair<double, double>>{{1, 2 * 25.4}}));

    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=last\r\n");
    extraGraph& w = load();
    EXPECT_EQ(w.ppvzxStandard->count(), 20001);
    // The sections named 0 to 19999 take the indices of the same number, so "last" is at 20000.
    EXPECT_EQ(w.ppvzxStandard->currentIndex(), 20000);
    EXPECT_EQ(w.diagram.yUnit.text, "ips");
}

TEST_F(PpvzxTest, LimitLineLongerThanTheOldBufferKeepsItsLastPoint)
{
    // 150 points make a value of about 1,260 characters; a cut at 999 would fall inside a number.
    const QByteArray line = longLine(150);
    // Guards the test itself: a line of 999 characters or fewer would pass without testing long
    // values.
    ASSERT_GT(line.size(), 999);
    writeFile(path("PPVZX.ini"), "[S]\r\nline00=" + line + "\r\nline01=" + longLine(3) + "\r\n");
    const PpvzxFile file = extraGraph_::readPpvzxFile(path("PPVZX.ini"));
    const auto& lines = file.ppvzxStandards.at(0).limitLines;
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 150u);
    EXPECT_EQ(lines[0].back().x, 150);
    EXPECT_EQ(lines[0].back().y, 149.5);
    EXPECT_EQ(lines[0][121].y, 121.5);  // the old cut ended the value at "122,121"
    // The line after the long one must come out whole, which shows that reading goes on at the
    // right place.
    EXPECT_EQ(points(lines[1]), (std::vector<std::pair<double, double>>{{1, 0.5}, {2, 1.5}, {3, 2.5}}));
}

TEST_F(PpvzxTest, ShippedSampleHasThreeStandardsAndSitsBesideTheProgram)
{
    const QString sample = QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini");
    // The copy next to the program must equal the source file byte for byte, so changing the
    // sample means renewing that copy as well.
    EXPECT_EQ(readFile(QStringLiteral(TELLURIX_BIN_DIR "/PPVZX.ini")), readFile(sample));
    EXPECT_TRUE(readFile(sample).startsWith("; Sample"));
    writeFile(path("PPVZX.ini"), readFile(sample));
    extraGraph& w = load();
    const auto& standards = extraGraph_::state().ppvzxStandards;
    ASSERT_EQ(standards.size(), 3u);
    EXPECT_EQ(w.ppvzxStandard->itemText(0), "Sample log");
    EXPECT_EQ(w.ppvzxStandard->currentIndex(), 0);  // no stored standard "US" in the sample

    const auto& log = standards[0];
    EXPECT_EQ(log.unit, "mm/s");
    EXPECT_TRUE(log.xLogScale && log.yLogScale);
    EXPECT_EQ(log.limitLines.size(), 3u);
    // This standard is in mm/s, so its values are taken unscaled, unlike the ips limits below,
    // where 0.25 becomes 6.35 and 3 becomes 76.2.
    EXPECT_EQ(log.limitLines[0].back().y, 16);

    const auto& ips = standards[1];
    EXPECT_EQ(ips.unit, "ips");
    EXPECT_TRUE(ips.xLogScale && ips.yLogScale);
    ASSERT_EQ(ips.limitLines.size(), 2u);
    EXPECT_DOUBLE_EQ(ips.limitLines[0][0].y, 0.25 * 25.4);
    EXPECT_DOUBLE_EQ(ips.limitLines[1][1].y, 3 * 25.4);

    const auto& linear = standards[2];
    // The sample covers both scale kinds, so this standard must name both axes as linear; leaving
    // out either key would make that axis log.
    EXPECT_FALSE(linear.xLogScale || linear.yLogScale);
    EXPECT_EQ(linear.limitLines.size(), 1u);
    // The axis ends suit log axes: first label above zero, ends apart.
    const auto& s = extraGraph_::state();
    EXPECT_GT(s.xLabelValues.front(), 0);
    EXPECT_GT(s.yLabelValues.front(), 0);
    EXPECT_LT(s.xLabelValues.front(), s.xLabelValues.back());
    EXPECT_LT(s.yLabelValues.front(), s.yLabelValues.back());
}

}  // namespace
