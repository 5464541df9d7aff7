// The time axis of long events on the screen: the labels left of the strips and the grid lines stand at least as
// far apart as at 16 s, run to the last step inside the record, and the sample text's "s/div" follows the step.
// Pictures of a 150 s and a 250 s event go to TELLURIX_SCREENSHOTS as event-150s.png, event-150s-zoom4.png and
// event-250s.png when it is set.
#include "mainwindowfixture.h"

#include "../render/drawntexts.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/timescale.h"
#include "viewer/session/viewersession.h"

#include <QComboBox>
#include <QScrollBar>
#include <QStringList>

namespace {

using LongEventTimeAxis = MainWindowTest;

// An event of the given seconds at 200 Hz, no pretrigger, a slow sine on each channel.
fixtures::EventFileSpec longEvent(int seconds)
{
    fixtures::EventFileSpec spec = MainWindowTest::event(seconds * 200, 200, [](int ch, int i) -> std::int16_t {
        return std::int16_t(std::lround(800 * std::sin(i * (0.002 + 0.001 * ch))));
    });
    spec.seconds = std::int16_t(seconds);
    spec.pretrigSamples = 0;
    return spec;
}

QStringList texts(const std::vector<render::TimeLabel>& labels)
{
    QStringList out;
    for (const render::TimeLabel& l : labels)
        out << l.text;
    return out;
}

// The labels as the time scale paints them, one row per pixel: no two of them on one another.
void expectLabelsApart(const zeq& main)
{
    const std::vector<render::TimeLabel>& labels = main.scaleWin->labels();
    const int h = main.scaleWin->fontMetrics().height();
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GE(labels[i].row - labels[i - 1].row, 2 * h) << labels[i].text.toStdString();
}

TEST_F(LongEventTimeAxis, LabelsAndGridLinesOfLongEventsStandApart)
{
    zeq& main = showViewer();
    main.resize(900, 680);
    QTest::qWait(20);
    main.loadEventFile(writeEvent("long150.tellurix", longEvent(150)));
    QTest::qWait(20);
    const MainView& view = viewerSession().view();

    // 150 s: every 20 s up to the last step inside the record, 140 s, not 75 labels 2 s apart.
    EXPECT_EQ(view.timeAxisStep, 20);
    EXPECT_EQ(view.timeAxisFormat, "#0");
    EXPECT_EQ(texts(main.scaleWin->labels()), QStringList({"0", "20", "40", "60", "80", "100", "120", "140"}));
    EXPECT_EQ(view.gridRows.size(), main.scaleWin->labels().size());
    EXPECT_TRUE(main.sampleTextValue->text().endsWith("\r\n20 s/div")) << main.sampleTextValue->text().toStdString();
    expectLabelsApart(main);
    // A grid line at each label's row.
    for (std::size_t i = 0; i < view.gridRows.size(); ++i)
        EXPECT_EQ(view.gridRows[i], int(std::nearbyint(main.scaleWin->labels()[i].row)));
    if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
        ASSERT_TRUE(main.grab().save(folder + "/event-150s.png"));
    }

    // Zoom 4: a strip height shows 37.5 s, every 5 s; the labels run down the stretched strips.
    main.zoomfaktorCombo->setCurrentIndex(2);
    emit main.zoomfaktorCombo->activated(2);
    QTest::qWait(20);
    EXPECT_EQ(view.timeAxisStep, 5);
    EXPECT_EQ(main.scaleWin->labels().size(), 30u);
    EXPECT_EQ(main.scaleWin->labels().back().text, "145");
    expectLabelsApart(main);
    EXPECT_TRUE(main.sampleTextValue->text().endsWith("\r\n5 s/div"));
    if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
        ASSERT_TRUE(main.grab().save(folder + "/event-150s-zoom4.png"));
    }

    // 65 s (the simulator's large event's length) and 600 s at zoom 1.
    main.zoomfaktorCombo->setCurrentIndex(0);
    emit main.zoomfaktorCombo->activated(0);
    main.loadEventFile(writeEvent("long65.tellurix", longEvent(65)));
    QTest::qWait(20);
    EXPECT_EQ(view.timeAxisStep, 10);
    EXPECT_EQ(texts(main.scaleWin->labels()), QStringList({"0", "10", "20", "30", "40", "50", "60"}));
    expectLabelsApart(main);
    // 250 s: every minute, the last 10 s before the end; the grid line of 240 s with its label.
    main.loadEventFile(writeEvent("long250.tellurix", longEvent(250)));
    QTest::qWait(20);
    EXPECT_EQ(view.timeAxisStep, 60);
    EXPECT_EQ(texts(main.scaleWin->labels()), QStringList({"0", "60", "120", "180", "240"}));
    ASSERT_EQ(view.gridRows.size(), 5u);
    EXPECT_EQ(view.gridRows.back(), int(std::nearbyint(240 / eventData.rsDt)));
    expectLabelsApart(main);
    if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
        ASSERT_TRUE(main.grab().save(folder + "/event-250s.png"));
    }
    main.loadEventFile(writeEvent("long600.tellurix", longEvent(600)));
    QTest::qWait(20);
    EXPECT_EQ(view.timeAxisStep, 120);
    EXPECT_EQ(texts(main.scaleWin->labels()), QStringList({"0", "120", "240", "360", "480"}));
    EXPECT_TRUE(main.sampleTextValue->text().endsWith("\r\n120 s/div"));
    expectLabelsApart(main);
}

// A zoomed view shows one page of the stretched strips at a time: the time labels at the page's top and bottom
// edges are drawn whole inside the strip area, or left out, and none over another; read from what the strip
// area draws.
TEST_F(LongEventTimeAxis, LabelsOfAZoomedPageAreWholeInsideIt)
{
    fixtures::EventFileSpec pretriggered = event(2000, 2000, [](int ch, int i) -> std::int16_t {
        return std::int16_t(std::lround(800 * std::sin(i * (0.02 + 0.01 * ch))));
    });
    pretriggered.pretrigSamples = 250;  // 0.125 s before the trigger
    const struct {
        const char* what;
        fixtures::EventFileSpec spec;
        int zoomIndex;
        int pages;         // scroll positions from the start, in pages
        const char* seen;  // a label the page shows
    } cases[] = {
        {"1 s, 0.125 s before the trigger, zoom 8, first page (-0.125 to 0 s)", pretriggered, 3, 0, "-0.12"},
        {"600 s, zoom 4, second page (150 to 300 s)", longEvent(600), 2, 1, "200"},
    };
    zeq& main = showViewer();
    main.resize(900, 680);
    QTest::qWait(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main.loadEventFile(writeEvent("zoomed.tellurix", c.spec));
        main.zoomfaktorCombo->setCurrentIndex(c.zoomIndex);
        emit main.zoomfaktorCombo->activated(c.zoomIndex);
        main.VScroll1->setValue(c.pages * main.VScroll1->pageStep());
        QTest::qWait(20);
        ASSERT_GT(main.scaleWin->height(), main.Win->height());

        QList<DrawnText> labels;
        QStringList texts;
        for (const DrawnText& t : drawnTexts(*main.Win))
            if (t.line.left() < main.scaleWin->width()) {
                labels << t;
                texts << t.text;
            }
        EXPECT_TRUE(texts.contains(c.seen)) << texts.join(' ').toStdString();
        const QStringList faults = wholeAndApart(labels, QRectF(main.Win->rect()));
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
            ASSERT_TRUE(main.grab().save(folder + "/event-zoomed-page-" + QString::number(c.zoomIndex) + ".png"));
        }
    }
}

}  // namespace
