// The toolbox window on a loaded event: chains built with the buttons and dialogs, edited and deleted, Show,
// closing, activation, the macro list and the print button.
#include "toolboxfixture.h"

#include "viewer/analysis/engine/token.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace {

std::array<int, 4> switches()
{
    std::array<int, 4> on{};
    for (int i = 0; i < 4; ++i)
        on[std::size_t(i)] = options_::settings().channelOnValue(i);
    return on;
}

std::array<bool, 4> boxes(const toolbox& t)
{
    std::array<bool, 4> on{};
    for (std::size_t i = 0; i < 4; ++i)
        on[i] = t.channelOn[i]->isChecked();
    return on;
}

TEST_F(ToolboxTest, EntriesGoBehindTheSelectionOrAtTheEndOfTheChainInFocus)
{
    toolbox& t = openToolbox();
    EXPECT_EQ(t.currentChain, 0);
    EXPECT_EQ(t.insertPosition(0), 0);
    t.opButt[toolbox_::opIntegrate]->click();
    t.opButt[toolbox_::opDiff]->click();
    EXPECT_EQ(tokens(t, 0), QStringList({"0", "1"}));
    EXPECT_EQ(texts(t, 0), QStringList({"Integrate", "Derive"}));
    EXPECT_EQ(t.selectedEntry(0), -1);  // a new entry is not selected
    EXPECT_EQ(t.insertPosition(0), 2);

    t.selectEntry(0, 0);
    t.opButt[toolbox_::opComfortDin]->click();
    Asked asked;
    answerFrequency(asked, "10");
    t.opButt[toolbox_::opLowPass]->click();
    EXPECT_TRUE(asked.shown);
    EXPECT_FALSE(asked.stillOpen);
    EXPECT_EQ(asked.title, toolboxText("selectFrq"));
    EXPECT_EQ(asked.frq, "80");
    // Each goes right behind the selected entry, which stays selected.
    EXPECT_EQ(tokens(t, 0), QStringList({"0", "2 10", "4", "1"}));
    EXPECT_EQ(texts(t, 0), QStringList({"Integrate", "Low pass filter ( 10Hz )", "Comfort (DIN)", "Derive"}));
    EXPECT_EQ(t.selectedEntry(0), 0);

    // A filter dialog closed without OK inserts nothing.
    Asked closed;
    closeFrequencyDialog(closed);
    t.opButt[toolbox_::opHiPass]->click();
    EXPECT_TRUE(closed.shown);
    EXPECT_EQ(tokens(t, 0).size(), 4);

    // A click into another chain's list makes it the chain that receives the entries.
    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    QTest::mouseClick(t.opGrid[2]->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(t.currentChain, 2);
    t.opButt[toolbox_::opSwedishStandard]->click();
    t.opButt[toolbox_::opComfortScand]->click();
    EXPECT_EQ(tokens(t, 2), QStringList({"7", "5"}));
    EXPECT_EQ(texts(t, 2), QStringList({"Swedish standard", "Comfort (SCAND)"}));
    EXPECT_EQ(tokens(t, 0).size(), 4);

    // A channel box chooses the first shown chain.
    t.channelOn[0]->click();
    EXPECT_EQ(t.currentChain, 1);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ToolboxTest, ResultantsTakeTheirGroupsAndAnOutputThatIsAnInputFollowsItsOwnSource)
{
    toolbox& t = openToolbox();
    Asked first;
    answerResultant(first, {1, 2}, 3);
    t.opButt[toolbox_::opResultant]->click();
    EXPECT_EQ(first.title, toolboxText("selectNchannels"));
    EXPECT_EQ(tokens(t, 0), QStringList({"6 s 0"}));
    EXPECT_EQ(tokens(t, 1), QStringList({"6 s 0"}));
    EXPECT_EQ(tokens(t, 2), QStringList({"6 d 0"}));
    EXPECT_TRUE(tokens(t, 3).isEmpty());
    EXPECT_EQ(texts(t, 0), QStringList({"Resultant ( s0 )"}));
    EXPECT_EQ(texts(t, 2), QStringList({"Resultant ( d0 )"}));
    EXPECT_EQ(toolbox::resultantGroupNumber, 1);

    // Closed without OK: nothing, and the number is not used up.
    Asked closed;
    closeResultantDialog(closed);
    t.opButt[toolbox_::opResultant]->click();
    EXPECT_TRUE(closed.shown);
    EXPECT_EQ(toolbox::resultantGroupNumber, 1);

    // The second, into chain 1 which is also an input, while its first entry is selected: its output entry
    // goes right behind its own source entry, never in front of it.
    t.opGrid_GotFocus(1);
    t.opButt[toolbox_::opIntegrate]->click();
    t.selectEntry(1, 0);
    Asked second;
    answerResultant(second, {2, 3}, 2);
    t.opButt[toolbox_::opResultant]->click();
    EXPECT_EQ(tokens(t, 1), QStringList({"6 s 0", "6 s 1", "6 d 1", "0"}));
    EXPECT_EQ(tokens(t, 2), QStringList({"6 d 0", "6 s 1"}));
    EXPECT_EQ(toolbox::resultantGroupNumber, 2);

    // And so the chains run: group 0 into channel 3, then group 1 of channels 2 and 3 into channel 2.
    t.showButt->click();
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_TRUE(viewerSession().analysis().showToolboxResult);
}

TEST_F(ToolboxTest, DeleteTakesOneEntryOrAWholeResultantGroup)
{
    toolbox& t = openToolbox();
    Asked asked;
    t.opButt[toolbox_::opIntegrate]->click();
    answerFrequency(asked, "10");
    t.opButt[toolbox_::opLowPass]->click();
    t.opButt[toolbox_::opDiff]->click();

    t.delete_->click();  // nothing selected: nothing happens
    EXPECT_EQ(tokens(t, 0), QStringList({"0", "2 10", "1"}));
    t.selectEntry(0, 1);
    t.delete_->click();
    EXPECT_EQ(tokens(t, 0), QStringList({"0", "1"}));
    EXPECT_EQ(texts(t, 0), QStringList({"Integrate", "Derive"}));
    EXPECT_EQ(t.selectedEntry(0), 0);  // the entry above
    t.delete_->click();
    EXPECT_EQ(tokens(t, 0), QStringList({"1"}));
    EXPECT_EQ(t.selectedEntry(0), -1);  // there was none above

    Asked g0, g1;
    answerResultant(g0, {1, 2}, 3);
    t.opButt[toolbox_::opResultant]->click();
    answerResultant(g1, {2, 3}, 2);
    t.opButt[toolbox_::opResultant]->click();
    ASSERT_EQ(tokens(t, 1), QStringList({"6 s 0", "6 s 1", "6 d 1"}));
    ASSERT_EQ(tokens(t, 2), QStringList({"6 d 0", "6 s 1"}));

    // Any entry of a group takes the whole group from every chain.
    t.opGrid_GotFocus(2);
    t.selectEntry(2, 0);
    t.delete_->click();
    EXPECT_EQ(tokens(t, 0), QStringList({"1"}));
    EXPECT_EQ(tokens(t, 1), QStringList({"6 s 1", "6 d 1"}));
    EXPECT_EQ(texts(t, 1), QStringList({"Resultant ( s1 )", "Resultant ( d1 )"}));
    EXPECT_EQ(tokens(t, 2), QStringList({"6 s 1"}));
    EXPECT_EQ(t.selectedEntry(2), -1);
}

TEST_F(ToolboxTest, DoubleClickEditsAFilterInButtonForm)
{
    toolbox& t = openToolbox();
    chooseMacro(t, 0);  // "Bridge A": integrate and low pass 10 in chain 0, high pass 5 in chain 2
    ASSERT_EQ(texts(t, 0), QStringList({"Integrate", "Low pass filter 10"}));

    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    QListWidget* list = t.opGrid[0];
    Asked edit;
    answerFrequency(edit, "25");
    // A user's double click: its first click selects the entry, the second opens it.
    const QPoint entry = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_TRUE(edit.shown);
    EXPECT_EQ(edit.title, toolboxText("selectFrq"));
    EXPECT_EQ(edit.frq, "10");  // the present corner
    EXPECT_EQ(tokens(t, 0), QStringList({"0", "2 25"}));
    EXPECT_EQ(texts(t, 0), QStringList({"Integrate", "Low pass filter ( 25Hz )"}));

    // Not a filter, or nothing selected: no dialog. Closed without OK: unchanged.
    Asked none;
    answerFrequency(none, "30");
    t.selectEntry(0, 0);
    t.opGrid_DblClick(0);
    t.selectEntry(2, -1);
    t.opGrid_DblClick(2);
    QTest::qWait(10);  // the answer above finds no dialog and is dropped
    EXPECT_FALSE(none.shown);
    Asked closed;
    closeFrequencyDialog(closed);
    t.selectEntry(2, 0);
    t.opGrid_DblClick(2);
    EXPECT_TRUE(closed.shown);
    EXPECT_EQ(closed.frq, "5");
    EXPECT_EQ(tokens(t, 2), QStringList({"3 5"}));
    EXPECT_EQ(texts(t, 2), QStringList({"Hi pass filter 5"}));
}

TEST_F(ToolboxTest, NewEmptiesTheChainsAndLoadsNothing)
{
    toolbox& t = openToolbox();
    chooseMacro(t, 0);
    t.opButt[toolbox_::opDiff]->click();
    t.new_->click();
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(texts(t, c).isEmpty());
        EXPECT_TRUE(tokens(t, c).isEmpty());
    }
    EXPECT_EQ(t.macroList->currentIndex(), -1);
    EXPECT_EQ(t.macroList->count(), 3);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ToolboxTest, ShowPutsTheResultIntoTheMainWindowAndASecondShowEqualsTheFirst)
{
    toolbox& t = openToolbox();
    watchMainWindowCalls();
    t.opButt[toolbox_::opIntegrate]->click();  // chain 0: mm/s -> µm
    t.opGrid_GotFocus(1);
    t.opButt[toolbox_::opComfortDin]->click();  // chain 1: mm/s rms
    t.inCh[2]->setCurrentIndex(3);              // chain 2: the pressure channel, as it is
    t.opGrid_GotFocus(3);
    t.opButt[toolbox_::opDiff]->click();  // chain 3: Pa -> Pa/s, not shown
    t.channelOn[3]->click();
    t.intOn[0]->setChecked(true);

    t.showButt->click();
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_FALSE(script->busy());
    EXPECT_EQ(calls.texts, QList<bool>({true}));  // one set of panel texts, one redraw
    EXPECT_EQ(calls.redraws, 1);
    EXPECT_TRUE(viewerSession().analysis().showToolboxResult);
    EXPECT_EQ(switches(), (std::array<int, 4>{1, 1, 1, 0}));
    const QString crlf = "\r\n";
    EXPECT_TRUE(main->channelTextValue[0]->text().startsWith("1" + crlf + Global::unitText(0) + crlf));
    EXPECT_TRUE(main->channelTextValue[1]->text().startsWith("2" + crlf + Global::unitText(2) + " rms" + crlf));
    EXPECT_TRUE(main->channelTextValue[2]->text().startsWith("4" + crlf + Global::unitText(6) + crlf));
    EXPECT_NE(eventData.samples, asRead);
    // Channel 3 is channel 4 of the event, untouched; the interpolated peak of channel 1 is its extremes.
    EXPECT_TRUE(std::equal(asRead.begin() + 3 * 2000, asRead.end(), eventData.samples.begin() + 2 * 2000));
    EXPECT_EQ(eventData.chMin[0], -eventData.chMax[0]);

    const std::vector<float> first = eventData.samples;
    QStringList panels;
    for (TextPanel* p : main->channelTextValue)
        panels << p->text();
    t.showButt->click();
    EXPECT_EQ(eventData.samples, first);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(main->channelTextValue[std::size_t(c)]->text(), panels[c]);
    EXPECT_EQ(calls.redraws, 2);
}

TEST_F(ToolboxTest, ChainsThatCannotBeSynchronisedEndAtOnceWithTheRecordingShown)
{
    toolbox& t = openToolbox();
    chooseMacro(t, 2);  // "Knots"
    ASSERT_EQ(tokens(t, 1), QStringList({"6 s 1", "6 s 0"}));
    watchMainWindowCalls();
    t.showButt->click();
    EXPECT_EQ(messageTexts(), QStringList({toolboxText("cannotSync")}));
    EXPECT_EQ(eventData.samples, asRead);
    EXPECT_FALSE(viewerSession().analysis().showToolboxResult);
    EXPECT_EQ(calls.texts, QList<bool>({false}));
    EXPECT_EQ(calls.redraws, 1);
    EXPECT_TRUE(main->channelTextValue[0]->text().startsWith("1\r\n" + Global::sensorKindText(1)));
    EXPECT_FALSE(script->busy());
}

TEST_F(ToolboxTest, ChannelBoxesTakeTheSwitchesWholeAndGiveThemWhole)
{
    // The options: only channel 1 shown. The toolbox mirrors it at its first activation.
    options_::settings().setChannelStates({1, 0, 0, 0});
    toolbox& t = openToolbox();
    EXPECT_EQ(boxes(t), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(t.savedChannelOn, (std::array<int, 4>{1, 0, 0, 0}));

    // After another load the options show only channel 2: the boxes become exactly that, without a word.
    main->loadEventFile(path("site.tellurix"));
    options_::settings().setChannelStates({0, 1, 0, 0});
    t.Form_Activate();
    EXPECT_EQ(boxes(t), (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(t.currentChain, 1);
    EXPECT_TRUE(script->messages.isEmpty());

    // Show gives the boxes to the options as one set, which the options window shows.
    options& dialog = Form<options>::get();
    t.channelOn[2]->click();
    t.channelOn[1]->click();
    t.showButt->click();
    EXPECT_EQ(switches(), (std::array<int, 4>{0, 0, 1, 0}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.channelOn[i]->value(), i == 2 ? 1 : 0);
    EXPECT_TRUE(script->messages.isEmpty());

    // The last checked box stays checked, with the message.
    t.channelOn[2]->click();
    EXPECT_TRUE(t.channelOn[2]->isChecked());
    EXPECT_EQ(messageTexts(),
              QStringList({ini::languageTextFrom(ini::state().languageFilePath, "option", "errChannelOn")}));
}

TEST_F(ToolboxTest, ActivationSetsTheSourcesUpOnlyAfterALoad)
{
    toolbox& t = openToolbox();
    t.opButt[toolbox_::opIntegrate]->click();
    t.inCh[0]->setCurrentIndex(2);
    t.channelOn[1]->click();
    t.Form_Activate();  // no load in between: nothing changes
    EXPECT_EQ(t.inCh[0]->currentText(), "3");
    EXPECT_FALSE(t.channelOn[1]->isChecked());
    EXPECT_EQ(t.savedChannelOn, (std::array<int, 4>{1, 1, 1, 1}));

    main->loadEventFile(path("site.tellurix"));
    t.Form_Activate();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.inCh[std::size_t(i)]->currentText(), QString::number(i + 1));
        EXPECT_EQ(t.inCh[std::size_t(i)]->count(), 4);
        EXPECT_TRUE(t.channelOn[std::size_t(i)]->isChecked());
    }
    EXPECT_EQ(tokens(t, 0), QStringList({"0"}));  // the chains stay
}

TEST_F(ToolboxTest, ClosingPutsTheRecordingTheSwitchesAndTheCaptionBack)
{
    options_::settings().setChannelStates({1, 0, 1, 1});
    toolbox& t = openToolbox();
    EXPECT_EQ(main->toolboxButton->text(), ini::languageTextFrom(ini::state().languageFilePath, "zeq", "toolboxopen"));
    const float chMax3 = eventData.chMax[3];
    t.opButt[toolbox_::opIntegrate]->click();
    t.channelOn[1]->click();
    t.showButt->click();
    ASSERT_NE(eventData.samples, asRead);
    options_::settings().setChannelStates({0, 1, 0, 0});

    watchMainWindowCalls();
    t.close();
    EXPECT_EQ(eventData.samples, asRead);
    EXPECT_EQ(eventData.chMax[3], chMax3);
    EXPECT_EQ(switches(), (std::array<int, 4>{1, 0, 1, 1}));  // as at the first activation after the load
    EXPECT_EQ(main->toolboxButton->text(), "Toolbox");
    EXPECT_FALSE(viewerSession().analysis().showToolboxResult);
    EXPECT_EQ(calls.texts, QList<bool>({false}));
    EXPECT_EQ(calls.redraws, 1);
    EXPECT_TRUE(main->channelTextValue[0]->text().startsWith("1\r\n" + Global::sensorKindText(1)));
    EXPECT_FALSE(Form<toolbox>::loaded());
    EXPECT_TRUE(script->messages.isEmpty());
}

// The panels after a close follow the channels put back: the vector maximum of channels 1-3 is offered only
// while all three are on, so one switched on in the toolbox and off again by the close takes it away.
TEST_F(ToolboxTest, ClosingSetsThePanelsForTheChannelsPutBack)
{
    const QString vectorMax = ini::languageTextFrom(ini::state().languageFilePath, "zeq", "vectorMax");
    options_::settings().setChannelStates({1, 0, 1, 1});
    toolbox& t = openToolbox();
    t.channelOn[1]->click();
    t.showButt->click();
    ASSERT_EQ(switches(), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_TRUE(main->sampleText->text().contains(vectorMax));

    t.close();
    EXPECT_EQ(switches(), (std::array<int, 4>{1, 0, 1, 1}));
    EXPECT_FALSE(main->sampleText->text().contains(vectorMax));
}

TEST_F(ToolboxTest, SaveWritesTheMacroBehindTheSelectionAndLoadsItBack)
{
    toolbox& t = openToolbox();
    EXPECT_EQ(t.macroList->count(), 3);
    EXPECT_EQ(t.macroList->itemText(0), "Bridge A");
    EXPECT_EQ(t.macroList->currentIndex(), -1);
    chooseMacro(t, 0);
    Asked asked;
    answerFrequency(asked, "20");
    t.opButt[toolbox_::opLowPass]->click();
    ASSERT_EQ(texts(t, 0), QStringList({"Integrate", "Low pass filter 10", "Low pass filter ( 20Hz )"}));

    script->typed = {"Quay 4"};
    t.save->click();
    ASSERT_EQ(script->prompts.size(), 1);
    EXPECT_EQ(script->prompts[0].text, toolboxText("enterMacroName"));
    EXPECT_EQ(script->prompts[0].title, toolboxText("saveTitle"));
    EXPECT_EQ(script->prompts[0].proposed, toolboxText("defaultMacroName"));
    EXPECT_EQ(t.macroList->count(), 4);
    EXPECT_EQ(t.macroList->itemText(1), "Quay 4");
    EXPECT_EQ(t.macroList->currentIndex(), 1);
    EXPECT_EQ(readFile(path("macro/Quay 4")),
              "[main]\r\nversion=1\r\n\r\n[op]\r\n0=0,2 10,2 20,\r\n1=\r\n2=3 5,\r\n3=\r\n");
    // Loaded back: the texts in the form of a loaded macro, the tokens the same.
    EXPECT_EQ(texts(t, 0), QStringList({"Integrate", "Low pass filter 10", "Low pass filter 20"}));
    EXPECT_EQ(tokens(t, 0), QStringList({"0", "2 10", "2 20"}));

    // Choosing the entry already selected loads it again.
    t.new_->click();
    t.macroList->setCurrentIndex(1);
    t.opButt[toolbox_::opDiff]->click();
    chooseMacro(t, 1);
    EXPECT_EQ(tokens(t, 0), QStringList({"0", "2 10", "2 20"}));
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ToolboxTest, SaveWithoutANameOrWithARefusedOneAddsNoEntry)
{
    toolbox& t = openToolbox();
    t.opButt[toolbox_::opIntegrate]->click();
    const struct {
        QStringList typed;      // empty: the prompt is cancelled
        const char* reasonKey;  // the message's first line, none for a cancel
    } cases[] = {
        {{}, nullptr},
        {{""}, nullptr},
        {{"site/north"}, "badMacroName"},
        {{".."}, "badMacroName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.join(',').toStdString());
        script->messages.clear();
        script->typed = c.typed;
        t.save->click();
        EXPECT_EQ(t.macroList->count(), 3);
        EXPECT_EQ(tokens(t, 0), QStringList({"0"}));
        if (!c.reasonKey) {
            EXPECT_TRUE(script->messages.isEmpty());
            continue;
        }
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_TRUE(script->messages[0].text.startsWith(toolboxText(c.reasonKey)));
    }
    EXPECT_EQ(QDir(path("macro")).entryList(QDir::Files).size(), 3);
    EXPECT_FALSE(QDir(path("site")).exists());
}

TEST_F(ToolboxTest, SaveMakesAMissingFolderAndTellsAFailedWrite)
{
    toolbox& t = openToolbox();
    t.opButt[toolbox_::opIntegrate]->click();
    ASSERT_TRUE(QDir(path("macro")).removeRecursively());
    script->typed = {"First"};
    t.save->click();
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_EQ(t.macroList->itemText(0), "First");
    EXPECT_EQ(t.macroList->currentIndex(), 0);
    EXPECT_EQ(tokens(t, 0), QStringList({"0"}));

    // A folder that cannot be made: the reason, and no entry.
    writeFile(path("blocker"), "a file where the folder would go");
    Global::macroDir = path("blocker/macro");
    script->typed = {"Second"};
    t.save->click();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.startsWith(toolboxText("macroNotWritten")));
    EXPECT_EQ(t.macroList->count(), 4);
    EXPECT_EQ(t.macroList->currentIndex(), 0);
}

TEST_F(ToolboxTest, ALoadedMacroRaisesTheNextGroupNumber)
{
    toolbox& t = openToolbox();
    const QByteArray file = readFile(path("macro/Groups"));
    chooseMacro(t, 1);  // "Groups": resultant 4
    EXPECT_EQ(texts(t, 0), QStringList({"Resultant s 4"}));
    EXPECT_EQ(toolbox::resultantGroupNumber, 5);
    Asked asked;
    answerResultant(asked, {1, 2}, 4);
    t.opButt[toolbox_::opResultant]->click();
    EXPECT_EQ(tokens(t, 0), QStringList({"6 s 4", "6 s 5"}));
    EXPECT_EQ(tokens(t, 3), QStringList({"6 d 5"}));
    EXPECT_EQ(readFile(path("macro/Groups")), file);  // the file keeps its numbers

    // A macro with lower numbers, or none, never lowers it.
    chooseMacro(t, 0);
    EXPECT_EQ(toolbox::resultantGroupNumber, 6);
    chooseMacro(t, 1);
    EXPECT_EQ(toolbox::resultantGroupNumber, 6);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ToolboxTest, PrintIsEnabledExactlyWhenTheMainWindowsPrintIs)
{
    toolbox& t = openToolbox();
    watchMainWindowCalls();
    EXPECT_EQ(t.print->isEnabled(), main->mPrint->isEnabled());
    main->mPrint->setEnabled(true);
    EXPECT_TRUE(t.print->isEnabled());
    t.print->click();
    EXPECT_EQ(calls.prints, 1);
    main->mPrint->setEnabled(false);
    EXPECT_FALSE(t.print->isEnabled());

    // A toolbox loaded while printing is available starts with the button enabled.
    main->mPrint->setEnabled(true);
    Form<toolbox>::unload();
    EXPECT_TRUE(Form<toolbox>::get().print->isEnabled());
}

}  // namespace
