// "PPVZX.ini" and "extraGraph.ini": comma lists, the standards with their units, scales and limit lines, the
// stored standard and the window geometry.
#include "viewer/settings/viewerfixture.h"

#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

class PpvzxTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ini::setLanguageFile("english.txt");
    }
    extraGraph& load()
    {
        Form<extraGraph>::unload();
        return Form<extraGraph>::get();
    }
};

TEST_F(PpvzxTest, CommaLists)
{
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
    QString rest = "a,b";
    QString element;
    EXPECT_TRUE(extraGraph_::extractCommaElem(rest, element));
    EXPECT_EQ(element, "a");
    EXPECT_EQ(rest, "b");
}

TEST_F(PpvzxTest, ReadsStandardsInFileOrderWithUnitsScalesAndLimitLines)
{
    writeFile(path("PPVZX.ini"), "[general]\r\nxLabels=1,2,5,10,20,50,100\r\n"
                                 "[DIN]\r\nxScale=Log\r\nyScale=lin\r\nline00=1,5,10,5,100\r\nline01=1,2\r\nline02=3,4\r\nline04=9,9\r\n"
                                 "[US]\r\nunit=ips\r\nline00=1,0.5\r\n"
                                 "[CH]\r\nunit=MM/S\r\nline00=2,1\r\n");
    extraGraph& w = load();
    const extraGraph_::State& s = extraGraph_::state();
    EXPECT_EQ(s.xLabelValues, (std::vector<double>{1, 2, 5, 10, 20, 50, 100}));
    EXPECT_EQ(s.yLabelValues, (std::vector<double>{1, 100}));
    ASSERT_EQ(w.ppvzxStandard->count(), 3);
    EXPECT_EQ(w.ppvzxStandard->itemText(0), "DIN");
    EXPECT_EQ(w.ppvzxStandard->itemText(2), "CH");
    EXPECT_EQ(w.ppvzxStandard->currentIndex(), 1);       // the default stored standard "US"
    EXPECT_EQ(w.yUnit->text(), "ips");

    ASSERT_EQ(s.ppvzxStandards.size(), 3u);
    const auto& din = s.ppvzxStandards[0];
    EXPECT_TRUE(din.xLogScale);
    EXPECT_FALSE(din.yLogScale);
    ASSERT_EQ(din.limitLines.size(), 3u);  // line03 is missing: line04 is never read
    ASSERT_EQ(din.limitLines[0].size(), 3u);
    EXPECT_EQ(din.limitLines[0][1].x, 10);
    EXPECT_EQ(din.limitLines[0][1].y, 5);
    EXPECT_EQ(din.limitLines[0][2].x, 100);
    EXPECT_EQ(din.limitLines[0][2].y, 0);  // a missing y reads as 0
    EXPECT_DOUBLE_EQ(s.ppvzxStandards[1].limitLines[0][0].y, 12.7);  // ips: inch per second to mm/s
    EXPECT_DOUBLE_EQ(s.ppvzxStandards[2].limitLines[0][0].y, 25.4);  // "MM/S" is not exactly "mm/s"
    EXPECT_TRUE(s.ppvzxStandards[1].xLogScale);
}

TEST_F(PpvzxTest, StoredStandardIsMatchedExactly)
{
    writeFile(path("PPVZX.ini"), "[DIN]\r\n[US]\r\n");
    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=us\r\n");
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
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = 8600 <= area.width() * 15 ? 573 : area.width();
    EXPECT_EQ(w.geometry().width(), width);
    EXPECT_EQ(w.geometry().topLeft(), QPoint(8600 <= area.width() * 15 ? 8 : 0, 8));
    w.ok_Click();  // saves the geometry, no standard name
    EXPECT_EQ(ini::iniReadFrom(path("extraGraph.ini"), "general", "standard", "none"), "none");
    EXPECT_EQ(ini::iniReadFrom(path("extraGraph.ini"), "general", "sizeLeft", ""), "120");
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(PpvzxTest, TooWideWindowTakesTheWorkAreaWidth)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    writeFile(path("extraGraph.ini"), "[general]\r\nsizeWidth=" + QByteArray::number(area.width() * 15 + 15) +
                                          "\r\nsizeLeft=3000\r\nsizeTop=450\r\nsizeHeight=3000\r\n");
    const QRect g = load().geometry();
    EXPECT_EQ(g, QRect(0, 30, area.width(), 200));
}

TEST_F(PpvzxTest, CaptionsSetTagsAndOnlyTheLastPeakChoice)
{
    extraGraph& w = load();
    EXPECT_EQ(w.yUnitLabel->property("tag").toString(), "PPV");
    EXPECT_EQ(w.xUnitLabel->property("tag").toString(), "ZX");
    EXPECT_EQ(w.nPeaks->count(), 2);
    EXPECT_EQ(w.nPeaks->itemText(0), "16");
    EXPECT_EQ(w.nPeaks->itemText(1), "all");
    EXPECT_EQ(w.nPeaks->currentIndex(), 0);
}

}  // namespace
