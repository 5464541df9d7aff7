/*
 * Prepares a viewer with a known recording and three macro files, then drives the toolbox through
 * its widgets. The dialog helpers only queue an answer through whenShown, so a test calls them
 * before the click that opens the dialog and reads the Asked record afterwards. That record is
 * held by reference and must outlive the dialog. Call counting starts only when a test asks for
 * it, so the load in SetUp is not counted.
 */
#include "toolboxfixture.h"

#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/session/viewersession.h"

#include <QDir>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <numbers>

void ToolboxTest::SetUp()
{
    MainWindowTest::SetUp();
    toolbox::resultantGroupNumber = 0;  // as when the program starts
    QDir(home()).mkpath(QStringLiteral("macro"));
    // Keys 0 to 3 under [op] are the chains; a comma closes each entry, so chain 0 has two here
    // and chain 1 none.
    writeFile(path("macro/Bridge A"), "[main]\r\nversion=1\r\n[op]\r\n0=0,2 10,\r\n1=\r\n2=3 5,\r\n3=\r\n");
    writeFile(path("macro/Groups"), "[main]\r\nversion=1\r\n[op]\r\n0=6 s 4,\r\n1=6 s 4,\r\n2=6 d 4,\r\n3=\r\n");
    // Two resultants whose sources stand in opposite orders: neither can ever be combined first.
    writeFile(path("macro/Knots"), "[main]\r\nversion=1\r\n[op]\r\n0=6 s 0,6 s 1,\r\n1=6 s 1,6 s 0,\r\n2=6 d 0,\r\n"
                                   "3=6 d 1,\r\n");

    // 2 s at 1000 Hz: a sine of its own frequency per channel, 10 mm/s (10 Pa) at the top.
    spec = event(2000, 1000, [](int ch, int i) {
        // Channel index 0 runs at 5 Hz and index 3 at 20 Hz, so a peak in a spectrum tells which
        // channel it came from. The top of 1000 counts times the sensitivity 0.01 gives 10.
        return std::int16_t(std::lround(1000 * std::sin(2 * std::numbers::pi * 5 * (ch + 1) * i / 1000.0)));
    });
    spec.channelSens = {0.01f, 0.01f, 0.01f, 0.01f};
    main = &showViewer();
    main->resize(900, 680);
    main->loadEventFile(writeEvent("site.tellurix", spec));
    // A copy, so later changes to the samples can be compared with the recording.
    asRead = eventData.samples;
    ASSERT_EQ(asRead.size(), 4u * 2000u);
}

toolbox& ToolboxTest::openToolbox()
{
    main->toolboxButton->click();
    toolbox& t = Form<toolbox>::get();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&t));
    return t;
}

QStringList ToolboxTest::texts(const toolbox& t, int chain)
{
    QStringList out;
    for (int p = 0; p < t.opGrid[std::size_t(chain)]->count(); ++p)
        out << t.opGrid[std::size_t(chain)]->item(p)->text();
    return out;
}

// Reads the chain data behind the list, where texts() reads the rows on show; a test can check
// that the two agree.
QStringList ToolboxTest::tokens(const toolbox& t, int chain)
{
    QStringList out;
    for (const toolbox_::ChainEntry& e : t.chainSet().chains[std::size_t(chain)].entries)
        out << e.token;
    return out;
}

void ToolboxTest::chooseMacro(toolbox& t, int index)
{
    t.macroList->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it is
    // emitted here.
    emit t.macroList->activated(index);
}

QString ToolboxTest::toolboxText(const char* key)
{
    return toolbox_::toolboxText(QString::fromLatin1(key));
}

void ToolboxTest::answerFrequency(Asked& asked, const QString& text)
{
    // The text is captured by value because the lambda runs after this function has returned.
    whenShown<toolboxFrequencySelector>(asked, [&asked, text](toolboxFrequencySelector& d) {
        asked.frq = d.frq->text();
        d.frq->setText(text);
        d.ok->click();
    });
}

void ToolboxTest::closeFrequencyDialog(Asked& asked)
{
    whenShown<toolboxFrequencySelector>(asked, [&asked](toolboxFrequencySelector& d) {
        asked.frq = d.frq->text();
        d.close();
    });
}

void ToolboxTest::answerResultant(Asked& asked, std::initializer_list<int> inputs, int output)
{
    // The array behind an initializer_list may be gone when the timer fires, so the channels are
    // copied into a vector that the lambda owns.
    const std::vector<int> in(inputs);
    whenShown<toolboxResultantSelection>(asked, [in, output](toolboxResultantSelection& d) {
        for (int c : in)
            d.inCh[std::size_t(c - 1)]->setChecked(true);
        d.outCh->setCurrentIndex(output - 1);
        d.ok->click();
    });
}

void ToolboxTest::closeResultantDialog(Asked& asked)
{
    whenShown<toolboxResultantSelection>(asked, [](toolboxResultantSelection& d) { d.close(); });
}

// Call it once per test: a second call would connect the lambdas again and count each refresh
// twice.
void ToolboxTest::watchMainWindowCalls()
{
    // The main window's own refreshes, not the session's notifications: a window that skipped one or drew twice
    // shows here.
    QObject::connect(main, &zeq::textsSet, &watcher_, [this](bool toolboxResult) { calls.texts << toolboxResult; });
    QObject::connect(main, &zeq::redrawn, &watcher_, [this] { ++calls.redraws; });
    printCounter_.emplace(calls.prints);
}
