// The options window as settings store: "option.ini" with its keys and write order, the reading rules, the
// keep-one-channel rule, colours, Cancel, and Apply re-captioning every open window.
#include "viewer/settings/viewerfixture.h"

#include "platform/colordialog.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/dialogs/colorswatch.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Drives the options window and the settings behind it, and compares them with "option.ini".
// Loading the dialog fills the settings from the file, options_::writeinioption writes them back,
// and the dialog and options_::settings() follow each other in between. The settings outlive the
// dialog, so a test that imitates a new run has to unload the one and reset the other. The apply
// tests build on this fixture with a main window and a second language.
class OptionsTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ini::setLanguageFile("english.txt");
    }
    // The first call loads the dialog, which reads option.ini. A test with a file of its own must
    // therefore write it before calling this.
    options& store() { return Form<options>::get(); }
    QString optionIni() { return path("option.ini"); }
};

// The exact lines, in order, that a write of untouched defaults gives. Tests compare whole files
// with it, so a new key or a changed order in the writing must be matched here.
QStringList defaultFile()
{
    QStringList lines{"[general]", "printInColor=False", "tab=1", "printerDataReduction=1", "[graphic]"};
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n);
        lines << "backColor" + d + "=8454143"
              << "cursorColor" + d + "=4259584"
              << "gridColor" + d + "=8355711"
              << "sampleColor" + d + "=0"
              << "refColor" + d + "=255";
        if (n == 0)
            lines << "drawStyle=line";  // written once per channel, so it stays where it was first written
    }
    // The scale keys follow in a second pass over the channels, because each section is written
    // for all four channels before the next one begins.
    lines << "[scale]";
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n);
        lines << "channelOn" + d + "=True"
              << "ampScale" + d + "=normalize"
              << "manualScale" + d + "=8";
    }
    return lines;
}

TEST_F(OptionsTest, WithoutOptionIniTheDefaultsHoldAndTheFirstWriteIsComplete)
{
    options& o = store();
    EXPECT_EQ(o.SSTab1->currentIndex(), 1);
    EXPECT_EQ(o.printerDataReduction->currentIndex(), 1);
    EXPECT_EQ(o.printerDataReduction->count(), 4);
    EXPECT_TRUE(o.lines->isChecked());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o.channelOn[i]->value(), 1);
        EXPECT_TRUE(o.normalize[i]->isChecked());
        // Entry 13 is the scale value 8: manualScaleValue gives 8.0 for it below, and the file
        // shows "manualScale0=8".
        EXPECT_EQ(o.manualScale[i]->currentIndex(), 13);
        // The list has the entries 0 to 52, which is why the last text checked below is the one at
        // 52.
        EXPECT_EQ(o.manualScale[i]->count(), 53);
        EXPECT_EQ(o.manualScaleFrq[i]->currentIndex(), 0);
        // The list of manual scales is enabled only in manual mode, and the default mode is
        // normalize.
        EXPECT_FALSE(o.manualScale[i]->isEnabled());
        EXPECT_EQ(o.bkColor[i]->colour(), 8454143);
        EXPECT_EQ(options_::manualScaleValue(i), 8.0);
    }
    EXPECT_EQ(o.manualScale[0]->itemText(1), "0.125");
    EXPECT_EQ(o.manualScale[0]->itemText(52), "250000");
    EXPECT_FALSE(QFile::exists(optionIni()));  // loading reads, it never writes

    options_::writeinioption();
    EXPECT_EQ(fileLines(optionIni()), defaultFile());
}

TEST_F(OptionsTest, EveryPersistedControlRoundTripsThroughOptionIni)
{
    {
        options& o = store();
        o.printInColor->setChecked(true);
        o.SSTab1->setCurrentIndex(2);
        o.printerDataReduction->setCurrentIndex(3);
        for (int i = 0; i < 4; ++i) {
            // Each control and channel gets a colour of its own, so a key read back into the wrong
            // control or channel would show.
            o.bkColor[i]->setColour(0x010203 + i);
            o.cursorColor[i]->setColour(0x102030 + i);
            o.gridColor[i]->setColour(0x203040 + i);
            o.sampleColor[i]->setColour(0x304050 + i);
            o.refColor[i]->setColour(0x405060 + i);
            o.manualScale[i]->setCurrentIndex(20 + i);
        }
        o.pixels->setChecked(true);
        // The states are 0 for off, 1 for on and 2 for grayed. The set keeps one channel on, so
        // the rule about the last channel does not alter it.
        options_::settings().setChannelStates({0, 1, 2, 0});
        // Channels 0 to 3 get manual, auto, normalize and manual, so that all three modes pass
        // through the file.
        o.manual[0]->setChecked(true);
        o.auto_[1]->setChecked(true);
        o.normalize[2]->setChecked(true);
        o.manual[3]->setChecked(true);
        options_::writeinioption();
    }
    const QStringList written = fileLines(optionIni());
    EXPECT_TRUE(written.contains("drawStyle=pixel"));
    EXPECT_TRUE(written.contains("channelOn2=False"));  // a grayed box is not on
    EXPECT_TRUE(written.contains("manualScale0=80"));   // the value, not the index 20
    EXPECT_TRUE(written.contains("ampScale1=auto"));

    // The next run: a new dialog over settings read afresh from the file.
    Form<options>::unload();
    // Unloading the dialog is not enough, since the settings live on without it; without the reset
    // the new dialog could show the old values instead of the file's.
    options_::resetForTests();
    options& o = store();
    EXPECT_TRUE(o.printInColor->isChecked());
    EXPECT_EQ(o.SSTab1->currentIndex(), 2);
    EXPECT_EQ(o.printerDataReduction->currentIndex(), 3);
    EXPECT_TRUE(o.pixels->isChecked());
    // Channel 2 was grayed and saved as False, so it comes back as off and not as grayed.
    const std::array<int, 4> on{0, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o.bkColor[i]->colour(), 0x010203 + i);
        EXPECT_EQ(o.cursorColor[i]->colour(), 0x102030 + i);
        EXPECT_EQ(o.gridColor[i]->colour(), 0x203040 + i);
        EXPECT_EQ(o.sampleColor[i]->colour(), 0x304050 + i);
        EXPECT_EQ(o.refColor[i]->colour(), 0x405060 + i);
        EXPECT_EQ(o.manualScale[i]->currentIndex(), 20 + i);
        EXPECT_EQ(o.channelOn[i]->value(), on[i]);
    }
    EXPECT_TRUE(o.manual[0]->isChecked() && o.manualScale[0]->isEnabled());
    EXPECT_TRUE(o.auto_[1]->isChecked() && !o.manualScale[1]->isEnabled());
    EXPECT_TRUE(o.normalize[2]->isChecked());
    EXPECT_TRUE(o.manual[3]->isChecked());
    // Writing again what was just read must give the same lines, so repeated runs do not change
    // the file.
    options_::writeinioption();
    EXPECT_EQ(fileLines(optionIni()), written);
}

TEST_F(OptionsTest, ReadingRules)
{
    // The values are mostly odd ones: words in place of numbers, numbers out of range, other
    // letter case, trailing text and an empty value. The dialog must load with a defined state for
    // each.
    writeFile(optionIni(), "[general]\r\nprintInColor=TRUE\r\ntab=x\r\nprinterDataReduction=4\r\n"
                           "[graphic]\r\nbackColor0=abc\r\ncursorColor1=1e3\r\ndrawStyle=Line\r\n"
                           "[scale]\r\nampScale0=Manual\r\nampScale1=auto\r\nampScale2=whatever\r\n"
                           "channelOn2=TRUE\r\nchannelOn0=yes\r\nchannelOn1=false\r\nchannelOn3=0\r\n"
                           "manualScale0=10000\r\nmanualScale1=7\r\nmanualScale2=12.5 mm/s\r\nmanualScale3=\r\n");
    options& o = store();
    EXPECT_TRUE(o.printInColor->isChecked());
    EXPECT_EQ(o.SSTab1->currentIndex(), 1);                      // not a number: the default page
    EXPECT_EQ(o.printerDataReduction->currentIndex(), 1);        // not 0..3: entry 1
    EXPECT_EQ(o.bkColor[0]->colour(), options::defaultBkColor);  // not a number: the default colour
    // An exponent is accepted: "1e3" is read as 1000.
    EXPECT_EQ(o.cursorColor[1]->colour(), 1000);
    EXPECT_TRUE(o.pixels->isChecked());  // only "line" exactly means lines
    // The mode is recognised whatever the case of its letters, unlike drawStyle above.
    EXPECT_TRUE(o.manual[0]->isChecked());
    EXPECT_TRUE(o.auto_[1]->isChecked());
    // An unknown word means auto, whereas a missing key, as for channel 3 below, means normalize.
    EXPECT_TRUE(o.auto_[2]->isChecked());
    EXPECT_TRUE(o.normalize[3]->isChecked());  // missing key
    // "yes" does not count as on, while "TRUE" for channel 2 does.
    EXPECT_EQ(o.channelOn[0]->value(), 0);
    EXPECT_EQ(o.channelOn[2]->value(), 1);
    // The value 10000 stands in the list twice, at 35 and at 42, and the first place is the one
    // chosen.
    EXPECT_EQ(o.manualScale[0]->currentIndex(), 35);  // never the repetition at 42
    EXPECT_EQ(o.manualScale[1]->currentIndex(), 0);   // no such value
    EXPECT_EQ(o.manualScale[2]->currentIndex(), 15);  // the leading number counts
    // An empty value selects entry 0, unlike a missing key, which gives the default of 8.
    EXPECT_EQ(o.manualScale[3]->currentIndex(), 0);
    // Bad values are replaced silently; none of them raises a message.
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(OptionsTest, CodeNeverRaisesTheChannelMessageButKeepsOneChannelOn)
{
    writeFile(optionIni(),
              "[scale]\r\nchannelOn0=false\r\nchannelOn1=false\r\nchannelOn2=false\r\nchannelOn3=false\r\n");
    options& o = store();
    // With all four channels off in the file, the first one is switched on.
    EXPECT_EQ(o.channelOn[0]->value(), 1);
    options_::settings().setChannelStates({0, 2, 0, 0});  // a reader: no sensor on channel 2, nothing else
    // The grayed channel does not count as on, so channel 0 comes on here too, and channel 1 keeps
    // its grayed state.
    EXPECT_EQ(options_::settings().channelOnValue(0), 1);
    EXPECT_EQ(options_::settings().channelOnValue(1), 2);
    options_::settings().setChannelOn(0, 0);  // the only box on, cleared by code
    EXPECT_EQ(options_::settings().channelOnValue(0), 1);
    // With channels 2 and 3 both on, clearing one of them is allowed and goes through.
    options_::settings().setChannelStates({0, 0, 1, 1});
    options_::settings().setChannelOn(2, 0);
    EXPECT_EQ(options_::settings().channelOnValue(2), 0);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(OptionsTest, DialogAndSettingsShowTheSameValues)
{
    options& o = store();
    // The dialog and this object are two views of the same values. The test changes one side and
    // reads the other, in both directions.
    OptionSettings& s = options_::settings();
    // Code changes the settings (a load, the automatic scales): the open dialog shows it.
    s.setScaleMode(1, graph::ScaleMode::manual);
    s.setManualScaleIndex(1, 30);
    s.setChannelStates({1, 0, 2, 1});
    EXPECT_TRUE(o.manual[1]->isChecked());
    // Setting the mode through the settings also enables the list of manual scales, as a click on
    // the button would.
    EXPECT_TRUE(o.manualScale[1]->isEnabled());
    EXPECT_EQ(o.manualScale[1]->currentIndex(), 30);
    EXPECT_EQ(o.channelOn[1]->value(), 0);
    EXPECT_EQ(o.channelOn[2]->value(), 2);
    // The user edits the controls: the drawing and the printing read it from the settings at once.
    o.sampleColor[3]->setColour(0x00FF00);
    o.pixels->setChecked(true);
    o.normalize[1]->setChecked(true);
    o.manualScaleFrq[0]->setCurrentIndex(7);
    o.printerDataReduction->setCurrentIndex(3);
    // Channel 3 was on, and channel 0 is on as well, so this click may switch it off.
    o.channelOn[3]->click();
    EXPECT_EQ(s.channel[3].sampleColor, 0x00FF00);
    EXPECT_FALSE(s.lines);
    EXPECT_EQ(s.scaleMode(1), graph::ScaleMode::normalize);
    EXPECT_EQ(s.channel[0].manualScaleFrq, 7);
    EXPECT_EQ(s.printerDataReduction, 3);
    EXPECT_EQ(s.channelOnValue(3), 0);
    // Entry 30 stands for 2000. The channel has gone back to normalize by now, so the value
    // follows the selected entry and not the mode.
    EXPECT_EQ(options_::manualScaleValue(1), 2000);
}

TEST_F(OptionsTest, UserCannotSwitchOffTheLastChannel)
{
    options& o = store();
    // Two channels on, one grayed and one off: the first click leaves channel 1 as the only one
    // that counts.
    options_::settings().setChannelStates({1, 1, 2, 0});
    o.channelOn[0]->click();  // one of two boxes on: just cleared
    EXPECT_EQ(o.channelOn[0]->value(), 0);
    EXPECT_TRUE(script->messages.isEmpty());
    o.channelOn[1]->click();  // the last box on (the grayed one does not count)
    EXPECT_EQ(o.channelOn[1]->value(), 1);
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages.front().text, "At least one channel must be on.");
    EXPECT_EQ(script->messages.front().buttons, ui::Buttons::Ok);
    o.channelOn[2]->click();  // a user's click on a grayed box turns it on, never through the grayed state
    EXPECT_EQ(o.channelOn[2]->value(), 1);
}

TEST_F(OptionsTest, ColourChooserDefaultsAndSameColour)
{
    options& o = store();
    // The chooser replaces the system's colour dialog. It gets the colour to start from and
    // returns the choice, or nullopt when the user cancels.
    colordialog::setChooser([](int initial) -> std::optional<int> {
        EXPECT_EQ(initial, options::defaultGridColor);
        return 0x123456;
    });
    o.chooseColour(o.gridColor[2]);
    EXPECT_EQ(o.gridColor[2]->colour(), 0x123456);
    colordialog::setChooser([](int) -> std::optional<int> { return std::nullopt; });
    o.chooseColour(o.gridColor[2]);
    EXPECT_EQ(o.gridColor[2]->colour(), 0x123456);  // cancelled: unchanged

    o.refColor[0]->setColour(7);
    // Copies the colours of channel 0 to the others: reference colour 7 reaches channel 3, and the
    // grid colour of channel 2, set to 0x123456 above, becomes the default that channel 0 still
    // has.
    o.sameColor->click();
    EXPECT_EQ(o.refColor[3]->colour(), 7);
    EXPECT_EQ(o.gridColor[2]->colour(), options::defaultGridColor);
    o.gridColor[1]->setColour(9);
    // Resets all channels, including the 9 just set on channel 1 and the 7 that the previous
    // button spread.
    o.defaultColors->click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(o.refColor[i]->colour(), options::defaultRefColor);
        EXPECT_EQ(o.gridColor[i]->colour(), options::defaultGridColor);
    }
}

TEST_F(OptionsTest, CancelRestoresTheFileButKeepsLanguageAndSpectrumScale)
{
    // Written before the dialog is loaded, so that the language list contains it. It comes after
    // english.txt, at row 1.
    writeLanguage("german.txt", "[option]\r\n");
    options& o = store();
    o.show();
    o.bkColor[1]->setColour(5);
    o.manualScaleFrq[2]->setCurrentIndex(9);
    o.languageList->setCurrentRow(1);
    o.cancel->click();
    EXPECT_FALSE(o.isVisible());
    // There is no option.ini in this test, so restoring from the file means going back to the
    // defaults.
    EXPECT_EQ(o.bkColor[1]->colour(), options::defaultBkColor);
    // The spectrum scale has no key in option.ini, as defaultFile shows, so reading the file again
    // leaves it alone.
    EXPECT_EQ(o.manualScaleFrq[2]->currentIndex(), 9);
    EXPECT_EQ(o.languageList->currentItem()->text(), "german.txt");
    // The list still marks german.txt, but the language in use has not changed; it takes Apply to
    // do that.
    EXPECT_EQ(ini::state().languageFile, "english.txt");
}

// Adds a second language and a loaded main window. The German file holds only some of the keys, so
// both translated and English texts can be checked after Apply.
class ApplyTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        writeLanguage("german.txt", "[zeq]\r\nwelcome=Willkommen bei\r\nmFile=&Datei\r\n"
                                    "[option]\r\ntitle=Optionen\r\nbackColor=Hintergrund\r\nchannel=Kanal\r\n"
                                    "deviation=Abweichung\r\nmanual=Manuell\r\n"
                                    "[extragraph]\r\ntitle=PPV/ZX-Diagramm\r\nall=alle\r\n"
                                    "[preview]\r\ntitle=Drucken\r\npreview=Vorschau\r\n");
        Form<zeq>::get();
    }
};

TEST_F(ApplyTest, ApplyChangesTheLanguageOfEveryOpenWindow)
{
    options& o = store();
    // The three windows are loaded before Apply, so that the checks below can tell whether it
    // unloads them.
    Form<extraGraph>::get();
    Form<preview>::get();
    Form<preview_form>::get();
    // The entry is found by its name, which does not depend on its row in the list.
    const QList<QListWidgetItem*> german = o.languageList->findItems("german.txt", Qt::MatchExactly);
    ASSERT_EQ(german.size(), 1);
    o.languageList->setCurrentItem(german.front());
    o.apply->click();

    EXPECT_EQ(ini::state().languageFile, "german.txt");
    zeq& main = Form<zeq>::get();
    EXPECT_EQ(main.welcomeLabel->text(), "Willkommen bei Tellurix Event Analysis");
    EXPECT_EQ(main.mFile->title(), "&Datei");
    EXPECT_EQ(main.mOpen->text(), "&Open...");  // not in the German file: English
    EXPECT_EQ(o.windowTitle(), "Optionen");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(o.backColorLabel[i]->text(), "Hintergrund");
        EXPECT_EQ(o.manual[i]->text(), "Manuell");
    }
    // Only the word comes from the language file; "max 2%" is a fixed part put before it. Entry 0
    // has no German text and stays English.
    EXPECT_EQ(o.printerDataReduction->itemText(2), "max 2% Abweichung");
    EXPECT_EQ(o.printerDataReduction->itemText(0), "Maximal resolution");
    // The three windows that Apply loads and captions are unloaded, and start afresh in the new language.
    EXPECT_FALSE(Form<extraGraph>::loaded());
    EXPECT_FALSE(Form<preview>::loaded());
    EXPECT_FALSE(Form<preview_form>::loaded());
    EXPECT_EQ(Form<extraGraph>::get().windowTitle(), "PPV/ZX-Diagramm");
    // Exactly two entries, so captioning the window does not add the translated one to a list that
    // already has it.
    EXPECT_EQ(Form<extraGraph>::get().nPeaks->count(), 2);
    EXPECT_EQ(Form<extraGraph>::get().nPeaks->itemText(1), "alle");
    EXPECT_EQ(Form<preview>::get().windowTitle(), "Drucken");
    // The activation captions the channel frames from the new file.
    o.show();
    EXPECT_EQ(o.channelFrame[2]->title(), "Kanal 3");
    // Only the language was changed, and option.ini has no key for it, so the file equals the
    // untouched defaults.
    EXPECT_EQ(fileLines(optionIni()), defaultFile());  // Apply always writes option.ini
}

TEST_F(ApplyTest, ApplyWithoutALanguageSelectedKeepsTheCurrentFile)
{
    options& o = store();
    o.languageList->clearSelection();
    // clearSelection removes the highlight but keeps the current item, so that has to be cleared
    // as well before the list has no choice.
    o.languageList->setCurrentItem(nullptr);
    o.apply->click();
    EXPECT_EQ(ini::state().languageFile, "english.txt");
    EXPECT_EQ(Form<zeq>::get().welcomeLabel->text(), "Welcome to Tellurix Event Analysis");
}

TEST_F(ApplyTest, ChannelFramesFollowTheChannelGroup)
{
    options& o = store();
    // Set directly, without loading a file, and before the window is shown, since the showing
    // writes the frame titles.
    eventData.channelGroup = 2;
    o.show();
    // Group 2 starts after four channels: frame 0 gives 4 + 0 + 1 = 5 and frame 3 gives 4 + 3 + 1
    // = 8.
    EXPECT_EQ(o.channelFrame[0]->title(), "Channel 5");
    EXPECT_EQ(o.channelScaleFrame[3]->title(), "Channel 8");
}

}  // namespace
