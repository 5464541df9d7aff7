// The PPV/ZX window as a user meets it: channel boxes from the units, captions, its smallest size, the layout
// of its controls, showing it again after OK, the question before a slow collection, hovering over markers,
// the messages of a drawing, its print button, and pictures of it.
#include "diagramfixture.h"

#include "../render/drawntexts.h"

#include "platform/screenmetrics.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/diagramview.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <cmath>
#include <random>

namespace {

using namespace ppvzxtest;

const QByteArray sampleStandards = "[general]\r\nxLabels=1,2,5,10,20,50,100,200\r\nyLabels=0.5,1,2,5,10,20,50,100\r\n"
                                   "[Log]\r\nunit=mm/s\r\nxScale=log\r\nyScale=log\r\nline00=1,4,8,4,40,16,200,16\r\n"
                                   "line01=1,8,8,8,40,30,200,30\r\n"
                                   "[Inch]\r\nunit=ips\r\nline00=1,0.25,12,0.25,200,1.5\r\n"
                                   "[Linear]\r\nunit=mm/s\r\nxScale=lin\r\nyScale=lin\r\nline00=1,12,60,12,200,35\r\n";

// Half cycles of 2 to 250 samples from zero to zero (250 to 2 Hz), with peaks spread evenly on a log scale from 0.3 to
// 80 mm/s.
std::vector<float> randomCycles(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(2, 250);
    std::uniform_real_distribution<double> logPeak(std::log(0.3), std::log(80.0));
    std::vector<HalfCycle> cycles;
    for (int k = 0; k < count; ++k)
        cycles.push_back({float(std::exp(logPeak(rng))), length(rng)});
    return halfCycles(cycles);
}

class ExtraGraphTest : public DiagramTest {
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        writeStandards(sampleStandards);
    }
    // Shows the window as the main window's button does, without its modal loop: activation runs.
    extraGraph& showWindow()
    {
        extraGraph& w = Form<extraGraph>::get();
        w.show();
        QApplication::processEvents();
        return w;
    }
    int questions()
    {
        int n = 0;
        for (const ui::Message& m : script->messages)
            n += m.buttons == ui::Buttons::YesNo;
        return n;
    }
};

TEST_F(ExtraGraphTest, ChannelBoxesFollowTheUnitsTheOptionsAndTheToolbox)
{
    const struct {
        const char* name;
        std::array<std::uint8_t, 4> recorded;
        std::array<int, 4> optionsOn;
        bool toolboxShown;
        std::array<std::uint8_t, 4> toolboxUnits;
        std::array<int, 4> values;
        std::array<bool, 4> enabled;
    } cases[] = {
        {"three velocity channels and a microphone",
         {2, 2, 2, 6},
         {1, 1, 1, 1},
         false,
         {},
         {1, 1, 1, 0},
         {true, true, true, false}},
        {"inch per second plots, a channel switched off is grayed",
         {3, 2, 2, 2},
         {1, 0, 1, 1},
         false,
         {},
         {1, 2, 1, 1},
         {true, true, true, true}},
        {"grayed in the options is not ticked",
         {2, 2, 1, 2},
         {2, 1, 1, 0},
         false,
         {},
         {2, 1, 0, 2},
         {true, true, false, true}},
        {"the toolbox's units while it shows",
         {2, 2, 2, 2},
         {1, 1, 0, 1},
         true,
         {2, 6, 3, 1},
         {1, 0, 2, 0},
         {true, false, true, false}},
        {"a hidden toolbox's units do not count",
         {2, 6, 2, 2},
         {1, 1, 1, 1},
         false,
         {6, 2, 6, 6},
         {1, 0, 1, 1},
         {true, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadEvent({halfCycles({{1, 5}, {2, 5}, {1, 5}})}, c.recorded);
        for (int ch = 0; ch < 4; ++ch)
            options_::settings().channel[std::size_t(ch)].on = c.optionsOn[std::size_t(ch)];
        viewerSession().analysis().toolboxUnit = c.toolboxUnits;
        if (c.toolboxShown)
            Form<toolbox>::get().show();
        else if (Form<toolbox>::loaded())
            Form<toolbox>::get().hide();
        extraGraph& w = Form<extraGraph>::get();
        w.updateExtraGraph();
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(w.channelOn[ch]->value(), c.values[std::size_t(ch)]);
            EXPECT_EQ(w.channelOn[ch]->isEnabled(), c.enabled[std::size_t(ch)]);
        }
        // Every channel is collected whatever its box, and the diagram drawn.
        EXPECT_FALSE(w.peaksNotReady);
        EXPECT_EQ(extraGraph_::state().peaks[3].highAmps.size(), 16u);
    }
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ExtraGraphTest, ChannelBoxesOfTheSecondGroupAreCapturedFiveToEight)
{
    writeLanguage("german.txt", "[extragraph]\r\non=Ein\r\n");
    writeFile(path("zeqz.ini"), "[general]\r\nlanguage=german.txt\r\n");
    ini::setLanguageFile("german.txt");
    loadEvent({});
    Global::globalInit();  // the start-up tables, made once, begin with the first group
    eventData.channelGroup = 2;
    extraGraph& w = Form<extraGraph>::get();
    showWindow();
    EXPECT_EQ(w.channelOn[0]->text(), "5 Ein");
    EXPECT_EQ(w.channelOn[3]->text(), "8 Ein");
    eventData.channelGroup = 1;
    w.hide();
    showWindow();
    EXPECT_EQ(w.channelOn[1]->text(), "2 Ein");
}

TEST_F(ExtraGraphTest, SmallestSizeAndTheControlsPlaces)
{
    // The width of the bottom row with the layout's gaps, in pixels.
    const auto rowWidth = [](const extraGraph& w) {
        return 8 + 4 * w.channelOn[0]->width() + 8 + w.nPeaksLabel->width() + w.nPeaks->width() + 15 +
               w.Command1->width() + 15 + w.lstandard->width() + 15 + w.ppvzxStandard->width() + 15 + w.ok->width() + 7;
    };
    // 6000 x 3000 twips: back to 4245 twips high, and 8175 twips wide or as wide as the bottom row needs.
    extraGraph& w = showWindow();
    w.resize(400, 200);
    QApplication::processEvents();
    EXPECT_EQ(w.height(), 283);
    EXPECT_EQ(w.width(), std::max(545, rowWidth(w)));
    const int englishRow = rowWidth(w);

    // Shorter captions need less.
    writeLanguage("short.txt", "[extragraph]\r\non=\r\nnPeaks=n\r\nstandard=s\r\nok=OK\r\nall=a\r\n");
    ini::setLanguageFile("short.txt");
    writeStandards("[general]\r\nxLabels=1,100\r\n[S]\r\n");
    w.close();
    QApplication::processEvents();
    extraGraph& small = showWindow();
    small.resize(400, 200);
    QApplication::processEvents();
    EXPECT_LT(rowWidth(small), englishRow);
    EXPECT_EQ(small.size(), QSize(std::max(545, rowWidth(small)), 283));

    // Every layout places the controls by the window's numbers, in pixels of 15 twips.
    for (const QSize size : {QSize(545, 283), QSize(1000, 640)}) {
        SCOPED_TRACE(size.width());
        small.resize(size);
        QApplication::processEvents();
        const extraGraph& w = small;
        const int W = w.width(), H = w.height();
        EXPECT_EQ(w.ok->geometry().bottomRight(), QPoint(W - 8, H - 8));
        EXPECT_EQ(w.channelOn[0]->pos(), QPoint(8, H - w.channelOn[0]->height() - 8));
        EXPECT_EQ(w.channelOn[3]->x(), 8 + 3 * w.channelOn[0]->width());
        EXPECT_EQ(w.nPeaksLabel->pos(), QPoint(w.channelOn[3]->geometry().right() + 9, w.channelOn[0]->y() + 1));
        EXPECT_EQ(w.nPeaks->pos(), QPoint(w.nPeaksLabel->geometry().right() + 1, w.nPeaksLabel->y() - 3));
        EXPECT_EQ(w.ppvzxStandard->geometry().right(), w.ok->x() - 16);
        EXPECT_EQ(w.ppvzxFrame->geometry(), QRect(8, 8, W - 24, H - w.ok->height() - 22));
        EXPECT_EQ(w.diagram.ppvzxOuter,
                  QRectF(120, 480, (W - 24 - 16) * 15, (H - w.ok->height() - 22 - 15) * 15 - 480));
        // The diagram's plot area, and room for the y numbers left of it.
        EXPECT_EQ(w.diagram.ppvzxInner.topLeft(), QPointF(720, 240));
        EXPECT_EQ(w.diagram.ppvzxInner.size(),
                  QSizeF(w.diagram.ppvzxOuter.width() - 720 - 240, w.diagram.ppvzxOuter.height() - 240 - 315));
        // The bottom row fits the smallest window: no control covers another.
        const QWidget* row[] = {w.channelOn[0], w.channelOn[1], w.channelOn[2], w.channelOn[3],  w.nPeaksLabel,
                                w.nPeaks,       w.Command1,     w.lstandard,    w.ppvzxStandard, w.ok};
        for (std::size_t a = 0; a + 1 < std::size(row); ++a) {
            SCOPED_TRACE(row[a]->objectName().toStdString());
            EXPECT_LE(row[a]->geometry().right(), row[a + 1]->x());
            EXPECT_GE(row[a]->x(), 0);
            EXPECT_TRUE(row[a]->isVisible());
        }
        EXPECT_FALSE(w.sensFrame->isVisible());
        EXPECT_EQ(w.sens->size(), QSize(w.sensFrame->width() - 8, w.sensFrame->height() - 16));
    }
}

TEST_F(ExtraGraphTest, ShownAgainAfterOkKeepsItsChoicesAndCollectsAnew)
{
    loadEvent({halfCycles({{1, 5}, {3, 10}, {1, 5}})});
    extraGraph& w = showWindow();
    w.resize(900, 600);
    w.ppvzxStandard->setCurrentIndex(2);
    emit w.ppvzxStandard->activated(2);
    w.nPeaks->setCurrentIndex(1);
    emit w.nPeaks->activated(1);
    EXPECT_EQ(extraGraph_::state().peaks[0].highAmps, (std::vector<double>{3}));
    EXPECT_EQ(w.diagram.yUnit.text, "mm/s");

    w.ok_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.peaksNotReady);
    EXPECT_EQ(ini::iniReadFrom(path("extraGraph.ini"), "general", "standard", ""), "Linear");

    // Another event while the window is hidden: the next showing collects its peaks.
    loadEvent({halfCycles({{1, 5}, {7, 20}, {2, 4}, {1, 5}})});
    showWindow();
    EXPECT_EQ(&Form<extraGraph>::get(), &w);
    EXPECT_EQ(w.ppvzxStandard->currentText(), "Linear");
    EXPECT_EQ(w.nPeaks->currentIndex(), 1);
    EXPECT_EQ(w.size(), QSize(900, 600));
    EXPECT_EQ(extraGraph_::state().peaks[0].highAmps, (std::vector<double>{7, 2}));
    EXPECT_FALSE(w.peaksNotReady);
    EXPECT_EQ(shown(w.diagram.number[0]).size(), 2u);

    // The close box unloads without saving; the next use reads the files again.
    w.ppvzxStandard->setCurrentIndex(0);
    w.close();
    QApplication::processEvents();
    EXPECT_FALSE(Form<extraGraph>::loaded());
    EXPECT_EQ(Form<extraGraph>::get().ppvzxStandard->currentText(), "Linear");
}

TEST_F(ExtraGraphTest, EscapeAndEnterLeaveTheWindowAsItIs)
{
    loadEvent({halfCycles({{1, 5}, {3, 10}, {1, 5}})});
    extraGraph& w = showWindow();
    for (const QPushButton* button : {w.ok, w.Command1}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    // Escape and Enter to the window, and Enter to the OK button with the focus.
    const struct {
        QWidget* to;
        Qt::Key key;
    } presses[] = {{&w, Qt::Key_Escape}, {&w, Qt::Key_Return}, {&w, Qt::Key_Enter}, {w.ok, Qt::Key_Return}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.key);
        p.to->setFocus();
        QKeyEvent press(QEvent::KeyPress, p.key, Qt::NoModifier);
        QApplication::sendEvent(p.to, &press);
        QApplication::processEvents();
        EXPECT_TRUE(Form<extraGraph>::loaded());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.peaksNotReady);
        EXPECT_FALSE(QFile::exists(path("extraGraph.ini")));
    }
    EXPECT_TRUE(script->messages.isEmpty());
    // The ways out are OK and the close box.
    w.ok->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(path("extraGraph.ini")));
}

// The window stores and places its frame (title bar included), so it opens where it was, whatever the frame.
TEST_F(ExtraGraphTest, OpensAgainWhereItWasMoved)
{
    extraGraph& w = showWindow();
    w.move(200, 120);
    QApplication::processEvents();
    ASSERT_EQ(w.pos(), QPoint(200, 120));
    w.ok->click();
    const QByteArray saved = readFile(path("extraGraph.ini"));
    EXPECT_TRUE(saved.contains("sizeLeft=3000\r\nsizeTop=1800\r\n"));

    // Shown again, then closed by its close box: the next opening loads it afresh from the file.
    showWindow();
    EXPECT_EQ(w.pos(), QPoint(200, 120));
    w.close();
    QApplication::processEvents();
    ASSERT_FALSE(Form<extraGraph>::loaded());
    extraGraph& again = showWindow();
    EXPECT_EQ(again.pos(), QPoint(200, 120));
    again.ok->click();
    EXPECT_EQ(readFile(path("extraGraph.ini")), saved);  // saved again unmoved: it does not creep
}

// Hidden by OK, the window keeps its place for the next showing; a place the screens no longer reach (its
// screen removed meanwhile: here the hidden window put beyond the one screen) opens whole on the screen.
TEST_F(ExtraGraphTest, ShownAgainWholeOnTheScreenWhenItsPlaceIsOffTheScreens)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    extraGraph& w = showWindow();
    w.ok->click();
    // Partly off the right edge, its title bar to hand: where it was.
    w.move(area.right() - 150, 100);
    showWindow();
    EXPECT_EQ(w.pos(), QPoint(area.right() - 150, 100));
    w.ok->click();
    w.move(area.right() + 400, 100);
    showWindow();
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y();
    EXPECT_EQ(w.frameGeometry().right(), area.right());
    EXPECT_EQ(w.pos().y(), 100);
}

TEST_F(ExtraGraphTest, NoToTheSlowCollectionLeavesTheDiagramAndAsksOnce)
{
    loadEvent({halfCycles({{1, 5}, {3, 10}, {1, 5}})});
    extraGraph& w = showWindow();
    w.nPeaks->setCurrentIndex(1);
    emit w.nPeaks->activated(1);
    ASSERT_EQ(shown(w.diagram.number[0]).size(), 1u);
    const QRectF marker = shown(w.diagram.number[0])[0].box;
    w.hide();

    // Now a long record: showing asks first, and No keeps what the window shows.
    std::vector<float> longRecord = halfCycles({{1, 5}, {9, 10}, {4, 10}, {1, 5}});
    longRecord.resize(150001, 0.0f);
    loadEvent({longRecord});
    script->answers = {ui::Answer::No};
    showWindow();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(script->messages.last().text, "This operation might be slow. Do you want to continue?");
    EXPECT_EQ(extraGraph_::state().peaks[0].highAmps, (std::vector<double>{3}));
    ASSERT_EQ(shown(w.diagram.number[0]).size(), 1u);
    EXPECT_EQ(shown(w.diagram.number[0])[0].box, marker);

    // The window system activating the window again after the question closed asks nothing.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    QApplication::processEvents();
    EXPECT_EQ(questions(), 1);

    // A resize redraws what there is and never collects.
    w.resize(w.width() + 50, w.height());
    QApplication::processEvents();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(extraGraph_::state().peaks[0].highAmps, (std::vector<double>{3}));

    // Yes at the next showing collects the long record.
    w.hide();
    script->answers = {ui::Answer::Yes};
    showWindow();
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(extraGraph_::state().peaks[0].highAmps, (std::vector<double>{9, 4, 1}));  // zeros end the last one
}

TEST_F(ExtraGraphTest, FirstShowingRefusedDrawsNothing)
{
    std::vector<float> longRecord = halfCycles({{1, 5}, {9, 10}, {4, 10}, {1, 5}});
    longRecord.resize(150001, 0.0f);
    loadEvent({longRecord});
    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=Log\r\n");
    extraGraph& w = Form<extraGraph>::get();
    w.nPeaks->setCurrentIndex(1);
    script->answers = {ui::Answer::No};
    showWindow();
    EXPECT_TRUE(w.peaksNotReady);
    EXPECT_TRUE(w.diagram.yLine.empty());
    EXPECT_TRUE(w.diagram.ppvzxOuter.isNull());
    // The peak choice does nothing while no peaks were collected.
    emit w.nPeaks->activated(1);
    EXPECT_EQ(questions(), 1);
}

TEST_F(ExtraGraphTest, HoverTellsTheValuesOfTheLastDrawnMarker)
{
    // Channel 1 and channel 3 have a peak at the same point; channel 2 one of 12.34 mm/s at 45.67 Hz.
    loadEvent({halfCycles({{1, 5}, {20, 25}, {1, 5}}), halfCycles({{1, 5}, {12.34f, 2}, {1, 5}}),
               halfCycles({{1, 5}, {20, 25}, {1, 5}})});
    extraGraph& w = showWindow();
    w.resize(900, 600);
    QApplication::processEvents();
    // Hand-placed values in place of the collected ones: only the drawing is under test here.
    extraGraph_::state().peaks[1] = {{12.34}, {45.67}};
    w.Form_Resize();
    const DiagramView& view = *w.diagramView;
    const auto pixelOf = [&](const extraGraph_::DiagramLabel& m) {
        const QPointF c = w.diagram.ppvzxOuter.topLeft() + w.diagram.ppvzxInner.topLeft() + m.box.center();
        return QPoint(int(c.x() / 15), int(c.y() / 15));
    };
    ASSERT_EQ(shown(w.diagram.number[2]).size(), 1u);
    const QPoint shared = pixelOf(shown(w.diagram.number[2])[0]);
    EXPECT_EQ(pixelOf(shown(w.diagram.number[0])[0]), shared);
    EXPECT_EQ(view.hoverTextAt(shared), "PPV: 20 ZX: 20");  // channel 3's marker lies over channel 1's
    EXPECT_EQ(view.hoverTextAt(pixelOf(shown(w.diagram.number[1])[0])), "PPV: 12.3 ZX: 45.7");
    EXPECT_EQ(view.hoverTextAt(QPoint(2, 2)), "");

    // Through the widget as the mouse asks.
    QHelpEvent help(QEvent::ToolTip, shared, view.mapToGlobal(shared));
    QApplication::sendEvent(w.diagramView, &help);
    EXPECT_EQ(QToolTip::text(), "PPV: 20 ZX: 20");

    // A box switched off hides its markers from the eye and the mouse.
    w.channelOn[2]->click();
    EXPECT_EQ(w.channelOn[2]->value(), 0);
    EXPECT_EQ(view.hoverTextAt(shared), "PPV: 20 ZX: 20");  // now channel 1's
    EXPECT_TRUE(shown(w.diagram.number[2]).empty());
}

TEST_F(ExtraGraphTest, EachMessageOnceAPassAndValuesWithoutAPlaceLeftOut)
{
    // A zero first y label on a log axis, and a limit line with a negative velocity.
    writeStandards("[general]\r\nxLabels=1,10,100\r\nyLabels=0,10,100\r\n[S]\r\nline00=1,20,10,-30,100,40\r\n");
    std::vector<HalfCycle> cycles{{1, 5}};
    for (int k = 0; k < 40; ++k)
        cycles.push_back({float(1 + k), 5 + k});
    cycles.push_back({1, 5});
    loadEvent({halfCycles(cycles)});
    extraGraph& w = Form<extraGraph>::get();
    w.nPeaks->setCurrentIndex(1);
    showWindow();
    const QStringList once = {"yLog(0) error", extraGraph_::unplacedOnYAxis()};
    EXPECT_EQ(messageTexts(), once);
    EXPECT_TRUE(extraGraph_::unplacedOnXAxis().contains("\"PPVZX.ini\""));
    EXPECT_TRUE(extraGraph_::unplacedOnXAxis().contains("x axis"));
    EXPECT_TRUE(extraGraph_::unplacedOnYAxis().contains("y axis"));

    // The line breaks at the point without a place: nothing of it is drawn, since no two neighbours remain.
    EXPECT_TRUE(w.diagram.limitLines.empty());
    EXPECT_EQ(shown(w.diagram.number[0]).size(), 40u);

    // Every resize is a pass of its own, with the same messages once.
    script->messages.clear();
    w.resize(w.width() + 30, w.height());
    QApplication::processEvents();
    EXPECT_EQ(messageTexts(), once);
}

TEST_F(ExtraGraphTest, PrintButtonWithoutADefaultPrinterSaysSo)
{
    extraGraph& w = showWindow();
    EXPECT_TRUE(w.Command1->isVisible());
    EXPECT_TRUE(w.Command1->isEnabled());
    w.Command1->click();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "There is no default printer: the window was not printed.");
    EXPECT_FALSE(script->busy());
}

// Ink within a couple of pixels of a place given in twips of the diagram's frame.
bool inkNear(const QImage& picture, QPointF twips, int reach = 2)
{
    const QPoint at(int(twips.x() / 15), int(twips.y() / 15));
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = -reach; dy <= reach; ++dy) {
            const QPoint p = at + QPoint(dx, dy);
            if (picture.rect().contains(p) && qGray(picture.pixel(p)) < 128)
                return true;
        }
    return false;
}

// The diagram as the window shows it: the plot area's frame, each tick of both axes, each number and each marker
// inked where the diagram's items place them. Returns the markers seen.
int expectDiagramShown(extraGraph& w)
{
    const DiagramView* view = w.findChild<DiagramView*>();
    EXPECT_NE(view, nullptr);
    if (!view)
        return 0;
    const QImage picture = const_cast<DiagramView*>(view)->grab().toImage();
    const extraGraph_::PpvzxDiagram& d = w.diagram;
    EXPECT_EQ(picture.size(), view->size());
    const QPointF outer = d.ppvzxOuter.topLeft(), inner = outer + d.ppvzxInner.topLeft();
    const QRectF border = d.ppvzxInnerBorder.translated(inner);
    for (const QPointF side :
         {QPointF(border.left(), border.center().y()), QPointF(border.right() - 15, border.center().y()),
          QPointF(border.center().x(), border.top()), QPointF(border.center().x(), border.bottom() - 15)})
        EXPECT_TRUE(inkNear(picture, side, 1)) << "frame at " << side.x() << ", " << side.y();
    for (const auto* ticks : {&d.yLine, &d.xLine})
        for (const extraGraph_::DiagramLine& t : *ticks)
            if (t.visible) {
                EXPECT_TRUE(inkNear(picture, outer + t.line.center(), 1))
                    << "tick at " << t.line.x1() << ", " << t.line.y1();
            }
    for (const auto* numbers : {&d.yLabel, &d.xLabel})
        for (const extraGraph_::DiagramLabel& n : *numbers)
            if (n.visible) {
                EXPECT_TRUE(inkNear(picture, outer + n.box.center(), 4)) << n.text.toStdString();
            }
    int markers = 0;
    for (const auto& channel : d.number)
        for (const extraGraph_::DiagramMarker& m : channel)
            // Every one inside the plot area: a peak beyond the axes stands at its edge.
            if (m.visible) {
                EXPECT_TRUE(QRectF(QPointF(0, 0), d.ppvzxInner.size()).contains(m.box.center()))
                    << m.hover.toStdString();
                EXPECT_TRUE(inkNear(picture, inner + m.box.center(), 3)) << m.hover.toStdString();
                ++markers;
            }
    return markers;
}

// The window at its stored size, with a log/log, a linear and an inch standard, and at its smallest size: the
// window and its picture as large as the layout says, and every item of the diagram on it. The pictures go to
// TELLURIX_SCREENSHOTS when it is set.
TEST_F(ExtraGraphTest, PicturesOfTheWindowShowTheDiagramsItems)
{
    loadEvent({randomCycles(1, 400), randomCycles(2, 300), randomCycles(3, 200), randomCycles(4, 300)}, {2, 2, 3, 6});
    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=Log\r\nsizeWidth=12000\r\nsizeHeight=8000\r\n");
    extraGraph& w = Form<extraGraph>::get();
    w.nPeaks->setCurrentIndex(1);
    showWindow();
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(12000 / 15, 8000 / 15));
    // Three velocity channels of all their peaks, those beyond the axes at the plot area's edge.
    const int logMarkers = expectDiagramShown(w);
    EXPECT_GT(logMarkers, 100);
    keepWindow(w, "log");

    w.ppvzxStandard->setCurrentIndex(2);
    emit w.ppvzxStandard->activated(2);
    QApplication::processEvents();
    EXPECT_GT(expectDiagramShown(w), 100);
    keepWindow(w, "linear");

    w.ppvzxStandard->setCurrentIndex(1);
    emit w.ppvzxStandard->activated(1);
    w.nPeaks->setCurrentIndex(0);
    emit w.nPeaks->activated(0);
    w.resize(545, 283);
    QApplication::processEvents();
    // Snapped back to the smallest size (its controls may ask a little more width).
    EXPECT_GE(w.width() * 15, 8175);
    EXPECT_EQ(w.height() * 15, 4245);
    // 16 peaks of each of three channels at most.
    const int smallest = expectDiagramShown(w);
    EXPECT_GT(smallest, 0);
    EXPECT_LE(smallest, 48);
    keepWindow(w, "inch-smallest");
}

// The shipped "Sample linear" standard puts the ticks of the small values a few pixels apart: the window draws each
// axis number whole inside the diagram area, the first and the last of each axis among them, and none over another
// number or an axis title, leaving out those that would crowd, as paper does.
TEST_F(ExtraGraphTest, AxisNumbersOfTheShippedLinearStandardStandApart)
{
    QFile::remove(path("PPVZX.ini"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini")));
    writeFile(path("extraGraph.ini"), "[general]\r\nstandard=Sample linear\r\n");
    loadEvent({randomCycles(1, 60), randomCycles(2, 60), randomCycles(3, 60), {}});
    extraGraph& w = showWindow();
    ASSERT_EQ(w.ppvzxStandard->currentText(), "Sample linear");
    keepWindow(w, "sample-linear");

    const extraGraph_::PpvzxDiagram& d = w.diagram;
    const double px = screenmetrics::twipsPerPixelX(), py = screenmetrics::twipsPerPixelY();
    const QRectF outer(d.ppvzxOuter.left() / px, d.ppvzxOuter.top() / py, d.ppvzxOuter.width() / px,
                       d.ppvzxOuter.height() / py);
    const QRectF inner(outer.left() + d.ppvzxInner.left() / px, outer.top() + d.ppvzxInner.top() / py,
                       d.ppvzxInner.width() / px, d.ppvzxInner.height() / py);
    const QStringList titles{d.xUnitLabel.text, d.xUnit.text, d.yUnitLabel.text, d.yUnit.text};
    QList<DrawnText> numbers, numbersAndTitles;
    QStringList shown;
    for (const DrawnText& t : drawnTexts(*w.diagramView)) {
        if (inner.contains(t.ink.center()))
            continue;  // the peaks' markers, which may stand on one another
        numbersAndTitles << t;
        if (!titles.contains(t.text)) {
            numbers << t;
            shown << t.text;
        }
    }
    for (const char* text : {"1", "200", "0.5", "100"})
        EXPECT_TRUE(shown.contains(text)) << text;
    const QStringList outside = wholeAndApart(numbers, outer);
    EXPECT_TRUE(outside.isEmpty()) << outside.join('\n').toStdString();
    const QStringList over = wholeAndApart(numbersAndTitles, QRectF(w.diagramView->rect()));
    EXPECT_TRUE(over.isEmpty()) << over.join('\n').toStdString();
}

// Chains that jam at their resultants put the recording back with its own units: the channel boxes offer the
// velocity channels again and not the microphone, though the half run had changed their units.
TEST_F(ExtraGraphTest, ChannelBoxesAfterChainsThatCannotBeSynchronisedFollowTheRecording)
{
    const QStringList jam0{"6 s 1", "6 s 2"}, jam1{"6 s 2", "6 s 1"};  // two groups in opposite orders
    const struct {
        const char* name;
        std::array<QStringList, 4> chains;
        std::array<int, 4> inCh;  // 0-based entries of the source lists
    } cases[] = {
        {"a velocity channel integrated first", {QStringList{"0"} + jam0, jam1, {}, {}}, {0, 1, 2, 3}},
        {"the microphone's chain fed by a velocity channel", {jam0, jam1, {}, {}}, {0, 1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->messages.clear();
        Form<toolbox>::unload();
        loadEvent({halfCycles({{1, 5}, {2, 5}, {1, 5}}), halfCycles({{1, 5}, {3, 5}, {1, 5}}),
                   halfCycles({{1, 5}, {4, 5}, {1, 5}}), halfCycles({{1, 5}, {5, 5}, {1, 5}})},
                  {2, 2, 2, 6});
        const std::vector<float> recording = eventData.samples;
        toolbox& t = Form<toolbox>::get();
        t.show();
        QApplication::processEvents();
        for (std::size_t ch = 0; ch < 4; ++ch) {
            t.inCh[ch]->setCurrentIndex(c.inCh[ch]);
            for (const QString& token : c.chains[ch])
                viewerSession().analysis().chains.chains[ch].entries.push_back({token, token});
        }
        t.showButt->click();
        ASSERT_EQ(messageTexts(), QStringList{toolbox_::toolboxText("cannotSync")});
        EXPECT_EQ(eventData.samples, recording);

        extraGraph& w = Form<extraGraph>::get();
        w.updateExtraGraph();
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(w.channelOn[ch]->isEnabled(), ch != 3);
            if (ch == 3) {
                EXPECT_EQ(w.channelOn[ch]->value(), 0);
            }
        }
        EXPECT_FALSE(w.peaksNotReady);
    }
}

}  // namespace
