// The PPV/ZX diagram on paper drawn from data: without the window it takes the standard stored in
// "extraGraph.ini", the channels the window's boxes would show and the window's first peak count, and draws
// what the window would; with the window loaded it follows the window's choices and leaves its diagram alone.
#include "diagramfixture.h"

#include "viewer/ppvzx/paperdiagram.h"

#include <QComboBox>

namespace {

using namespace ppvzxtest;

class PaperDiagramTest : public DiagramTest {
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        writeStandards("[general]\r\nxLabels=1,10,100\r\nyLabels=1,10,100\r\n"
                       "[MM]\r\nunit=mm/s\r\nline00=1,5,100,5\r\n"
                       "[IPS]\r\nunit=ips\r\nline00=1,0.2,100,0.2\r\nline01=1,0.4,100,0.4\r\n");
        writeFile(path("extraGraph.ini"), "[general]\r\nstandard=IPS\r\n");
        // Twenty half cycles of 2 to 21 mm/s at 50 Hz on every channel; the second is not a velocity channel.
        std::vector<HalfCycle> cycles{{1, 10}};
        for (int k = 0; k < 20; ++k)
            cycles.push_back({float(2 + k), 10});
        cycles.push_back({1, 10});
        const std::vector<float> x = halfCycles(cycles);
        loadEvent({x, x, x, x}, {2, 1, 3, 2});
        paper.measure = &measure;
    }
    QStringList print()
    {
        LoggedDevice device;
        extraGraph_::printDiagram(*device, area, paper);
        return device.calls();
    }

    const QRectF area{1000, 2000, 9000, 6000};
    PrintDevice measure;
    extraGraph_::DiagramPaper paper;
};

TEST_F(PaperDiagramTest, WithoutTheWindowTheStoredStandardAndTheWindowsFirstChoices)
{
    const QStringList fromData = print();
    EXPECT_EQ(Form<extraGraph>::ifLoaded(), nullptr);
    const extraGraph_::PpvzxDiagram& d = extraGraph_::printedDiagram();
    EXPECT_EQ(d.ppvzxOuter, area);
    EXPECT_EQ(d.yUnit.text, "ips");
    EXPECT_EQ(d.yUnitLabel.text, "Peak particle velocity");
    EXPECT_EQ(d.xUnitLabel.text, "Frequency");
    EXPECT_EQ(d.limitLines.size(), 2u);
    EXPECT_EQ(shown(d.number[0]).size(), 16u);  // the sixteen largest of twenty
    EXPECT_TRUE(shown(d.number[1]).empty());    // not in mm/s or ips
    EXPECT_EQ(shown(d.number[2]).size(), 16u);  // ips: held in mm/s, drawn too

    // The window, loaded with the same files, draws the same on paper.
    extraGraph& window = load();
    window.updateExtraGraph();
    window.diagram.ppvzxOuter = area;
    LoggedDevice device;
    extraGraph_::drawPPVZX(true, device.get(), paper);
    EXPECT_EQ(device.calls().join('\n').toStdString(), fromData.join('\n').toStdString());
}

TEST_F(PaperDiagramTest, WithTheWindowLoadedItsChoicesAndItsOwnDiagramStay)
{
    extraGraph& window = load();
    window.show();
    window.ppvzxStandard->setCurrentIndex(0);  // "MM", not yet saved
    emit window.ppvzxStandard->activated(0);
    const extraGraph_::PpvzxDiagram onScreen = window.diagram;
    print();
    const extraGraph_::PpvzxDiagram& d = extraGraph_::printedDiagram();
    EXPECT_EQ(d.yUnit.text, "mm/s");
    EXPECT_EQ(d.limitLines.size(), 1u);
    EXPECT_EQ(shown(d.number[0]).size(), 16u);
    EXPECT_EQ(window.diagram.ppvzxOuter, onScreen.ppvzxOuter);
    EXPECT_EQ(window.diagram.ppvzxInner, onScreen.ppvzxInner);
}

}  // namespace
