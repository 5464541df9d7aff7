// Window captions from the language files, and the channel-group chooser that an eight-channel raw file asks
// through.
#include "viewer/settings/viewerfixture.h"

#include "filebuilders.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/mainwindow/extrainfo.h"
#include "viewer/mainwindow/select_channels.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Runs the language setters of the windows and compares the resulting captions with the language
// files, then drives the channel-group chooser the way a user would. Prompts for missing keys
// collect in script->messages, so a test empties that list after loading the main window and looks
// at it after captioning. The chooser is modal and blocks its caller, so its tests queue an action
// first and then call select_channels::chooseGroup, directly or through graph::readDatafile. What
// the queued action saw is kept in the fixture for the checks that follow.
void captionEveryWindow()
{
    language_::setMainTexts();
    language_::setOptionsTexts();
    language_::setExtraGraphTexts();
    language_::setPreviewTexts();
    language_::setPreviewFormTexts();
    language_::setToolboxTexts();
    language_::setFrqTexts();
    language_::setFrqPreTexts();
    language_::setSelectChannelsTexts();
    language_::setExtraInfoTexts();
}

class CaptionTest : public ViewerTest {};

TEST_F(CaptionTest, EnglishHoldsEveryKeyTheWindowsAskFor)
{
    // The main window is loaded first and the messages are emptied after it, so what is left at
    // the check comes from captionEveryWindow alone.
    Form<zeq>::get();
    script->messages.clear();
    captionEveryWindow();
    // A key missing from english.txt would have asked "Continue anyway?".
    EXPECT_EQ(messageTexts().join("\n---\n").toStdString(), "");
    EXPECT_EQ(Form<select_channels>::get().windowTitle(), "Select channels");
}

TEST_F(CaptionTest, LanguageWithoutKeysShowsEnglishWithTheFixedParts)
{
    // The chosen language has a single key, and that key is empty. This separates two cases:
    // "client" is present and stays empty, while every other text is absent and comes from
    // English.
    writeLanguage("empty.txt", "[zeq]\r\nclient=\r\n");
    // The settings file is written before the main window is fetched. The assertion on
    // languageFile then stops the test if the choice was not taken up, since the English rows
    // below would match in that case too.
    writeFile(path("zeqz.ini"), "[general]\r\nlanguage=empty.txt\r\n");
    zeq& main = Form<zeq>::get();
    ASSERT_EQ(ini::state().languageFile, "empty.txt");
    captionEveryWindow();
    // Although the chosen file lacks nearly every key, nothing is asked: a key that english.txt
    // holds is filled in silently.
    EXPECT_EQ(messageTexts().join("\n---\n").toStdString(), "");

    const options& o = Form<options>::get();
    const toolbox& t = Form<toolbox>::get();
    const frqForm& f = Form<frqForm>::get();
    // The shown texts are copied when the array is built, so it has to stand after
    // captionEveryWindow. Many rows join a looked-up text to a fixed part: the empty "client"
    // leaves just " :", and ch[2], counted from zero, reads "Channel &3".
    const struct {
        QString shown, expected;
    } rows[] = {
        {main.clientLabel->text(), " :"},  // an empty text is that language's text
        {main.operationLabel->text(), " Operation:"},
        {main.ch[2]->text(), "Channel &3"},
        {main.mAbout->text(), "&About Tellurix Event Analysis..."},
        {main.welcomeLabel->text(), "Welcome to Tellurix Event Analysis"},
        {main.print_butt->text(), main.mPrint->text()},
        {o.printerDataReduction->itemText(0), "Maximal resolution"},
        {o.printerDataReduction->itemText(3), "max 5% deviation"},
        {o.manual[3]->text(), "Manual"},
        {o.refColorLabel[2]->text(), "Ref. color"},
        {t.print->text(), "&Print..."},
        {t.opButt[7]->text(), "Swedish standard"},
        {f.logy->text(), "log y"},
        {f.maxFrqL[3]->text(), "Max frequency (Hz)"},
        {Form<frqPreForm>::get().filter[2]->text(), "ESD"},
        {Form<extraGraph>::get().diagram.xUnitLabel.tag, "ZX"},
        {Form<preview_form>::get().windowTitle(), "Preview"},
        {Form<select_channels>::get().text->text(),
         "Only 4 channels can be loaded at one time, select which of those to load."},
        {Form<extrainfo>::get().bilagaLabel->text(), "Supplement"},
        {Form<extrainfo>::get().windowTitle(), "More user information"},
    };
    // Both sides are compared as std::string, which the test library prints as readable text on a
    // failure.
    for (const auto& row : rows)
        EXPECT_EQ(row.shown.toStdString(), row.expected.toStdString());
}

// Answers the modal chooser from inside its own event loop. A test calls whileShown first and
// chooseGroup after it; the queued action has to close the dialog, otherwise chooseGroup does not
// return.
class ChannelGroupTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // The bytes are the UTF-8 form of the title that EachShowingTakesTheCurrentLanguage
        // expects. The letters after each escape, l and h, are not hex digits, so the escape ends
        // where it should.
        writeLanguage("german.txt", "[select_channels]\r\ncaption=Kan\xc3\xa4le w\xc3\xa4hlen\r\n");
        Form<zeq>::get();
        script->messages.clear();
    }
    // Acts on the chooser while it shows modally: what it showed, then the given action on it.
    void whileShown(const std::function<void(select_channels&)>& action)
    {
        // A zero timer fires only when an event loop runs, which here is the loop of the dialog
        // opened afterwards. The action is captured by value because whileShown has returned by
        // then.
        QTimer::singleShot(0, [this, action] {
            // The lookup must not create the dialog, or a chooser that was not shown would go
            // unnoticed. A null result is reported and the action is skipped.
            select_channels* dialog = Form<select_channels>::ifLoaded();
            if (!dialog) {
                ADD_FAILURE() << "the chooser is not loaded";
                return;
            }
            EXPECT_TRUE(dialog->isVisible());
            // Title and pointer state are recorded before the action runs, since the action ends
            // the showing.
            shownTitle = dialog->windowTitle();
            busyWhileShown = script->busy();
            action(*dialog);
        });
    }
    QString shownTitle;
    // Starts as true so that a first showing whose queued action did not run fails the
    // EXPECT_FALSE checks.
    bool busyWhileShown = true;
};

TEST_F(ChannelGroupTest, ButtonsChooseTheGroupAndTheCloseBoxKeepsIt)
{
    // In the two button cases the expected group differs from the current one, so an answer that
    // merely kept the current group would fail. The close box and reject() must both hand back the
    // current group.
    const struct {
        int current;
        std::function<void(select_channels&)> action;
        int expected;
    } cases[] = {
        {1, [](select_channels& d) { d.c58->click(); }, 2},
        {2, [](select_channels& d) { d.c14->click(); }, 1},
        {2, [](select_channels& d) { d.close(); }, 2},
        {1, [](select_channels& d) { d.reject(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The hourglass is switched on in each round, otherwise the check for the normal pointer
        // would pass without the chooser doing anything.
        ui::setBusy(true);
        whileShown(c.action);
        EXPECT_EQ(select_channels::chooseGroup(c.current), c.expected);
        EXPECT_FALSE(busyWhileShown);  // the user chooses under the normal pointer
        // The dialog is unloaded on each way out, whether by button, close box or reject().
        EXPECT_FALSE(Form<select_channels>::loaded());
    }
}

TEST_F(ChannelGroupTest, EachShowingTakesTheCurrentLanguage)
{
    whileShown([](select_channels& d) { d.c14->click(); });
    select_channels::chooseGroup(1);
    EXPECT_EQ(shownTitle, "Select channels");

    // Only the language file changes between the two showings; no caption setter is called here,
    // so the chooser must pick up the new title by itself.
    ini::setLanguageFile("german.txt");
    whileShown([](select_channels& d) { d.c14->click(); });
    select_channels::chooseGroup(1);
    EXPECT_EQ(shownTitle, QString::fromUtf8("Kan\u00e4le w\u00e4hlen"));
    EXPECT_EQ(messageTexts(), QStringList());
}

TEST_F(ChannelGroupTest, EightChannelFileLoadsTheChosenGroup)
{
    // The same spec builds the file and computes the expected sample below, so the two cannot
    // drift apart.
    const fixtures::Kind6Spec spec;
    writeFile(path("ZEQ00123.001"), fixtures::kind6File(spec));
    // Group 1 comes last on purpose of the final check: closing the chooser after this loop must
    // leave group 1.
    for (const int group : {2, 1}) {
        SCOPED_TRACE(group);
        whileShown([group](select_channels& d) { (group == 1 ? d.c14 : d.c58)->click(); });
        const graph::ReadResult r = graph::readDatafile(path("ZEQ00123.001"), select_channels::chooseGroup);
        ASSERT_TRUE(r.loaded());
        EXPECT_FALSE(busyWhileShown);
        EXPECT_TRUE(script->busy());  // the reader's hourglass again once the choice is made
        EXPECT_EQ(eventData.channelGroup, group);
        // Channel j's codes differ by 10 * j: the first sample tells which block was read.
        const int j = 4 * (group - 1);
        // Group 2 gives j = 4, so its codes lie 40 away from those of group 1 and reading the
        // wrong block shows in the first sample. The result is scaled by the sensitivity of
        // chInfo[0], as the chosen block is stored from channel 0 on.
        EXPECT_EQ(eventData.sample(0, 1),
                  float(((fixtures::kind6Code(spec, j, 1) - 1038) - 4) / eventData.chInfo[0].sens));
    }
    // Closed without a choice: the group of the last load stays.
    whileShown([](select_channels& d) { d.close(); });
    // Closing the chooser does not cancel the load: the file is still read, with the group kept.
    ASSERT_TRUE(graph::readDatafile(path("ZEQ00123.001"), select_channels::chooseGroup).loaded());
    EXPECT_EQ(eventData.channelGroup, 1);
}

}  // namespace
