// The main window with an event: opening it (command line, File > Open, files that fail), the menus, the info
// panels, the user information written back, the layout with zoom and scroll, the cursor and reference
// readouts, and the strips as drawn.
#include "mainwindowfixture.h"

#include "platform/colour.h"
#include "platform/vb.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/decimation.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/mainwindow/amplitudescale.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/extrainfo.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/select_channels.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/timescale.h"
#include "viewer/mainwindow/userinfo.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/printing/preview.h"
#include "viewer/render/axis.h"
#include "viewer/render/channelpanel.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/dialogs/colorswatch.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {

// Reads a text of the "zeq" section straight from the language file in use, so an expected message
// is compared with that file's wording and not with a copy typed here.
QString zeqText(const char* key)
{
    return ini::languageTextFrom(ini::state().languageFilePath, "zeq", key);
}

// Holds the enabled state of the menus in one table and checks it twice, before and after a load,
// then takes the reference items through their own cycle. They depend on the cursor being shown,
// not on the load, so both their columns are false.
TEST_F(MainWindowTest, MenuStatesBeforeAndAfterALoad)
{
    const QString file = writeEvent("a.tellurix", event(400, 1000, [](int, int i) { return std::int16_t(i % 7); }));
    zeq& main = showViewer();
    // One row per item. The name serves only to identify the row when a check fails; the two flags
    // are the enabled state with no event and with one.
    const struct {
        const char* name;
        QAction* action;
        bool before, after;
    } items[] = {
        {"mOpen", main.mOpen, true, true},
        {"mSavePicture", main.mSavePicture, false, true},
        {"mSavePictureZoomed", main.mSavePictureZoomed, false, true},
        {"mPrint", main.mPrint, false, true},
        {"mExit", main.mExit, true, true},
        {"mToolbar", main.mToolbar, true, true},
        {"mSampleInfo", main.mSampleInfo, true, true},
        {"mChannelInfo", main.mChannelInfo, true, true},
        {"mCursor", main.mCursor, false, true},
        {"mOptions", main.mOptions, true, true},
        {"mInsertRef", main.mInsertRef, false, false},
        {"mRemoveRef", main.mRemoveRef, false, false},
        {"mextra", main.mextra->menuAction(), false, true},
        {"mAbout", main.mAbout, true, true},
    };
    // Captures by reference, so it reads the live window at each call. What stands after the loop
    // does not change with a load, except the print button, which is compared with the argument.
    auto check = [&](bool loaded) {
        for (const auto& i : items) {
            SCOPED_TRACE(i.name);
            EXPECT_EQ(i.action->isEnabled(), loaded ? i.after : i.before);
        }
        for (QAction* a : {main.mToolbar, main.mSampleInfo, main.mChannelInfo})
            EXPECT_TRUE(a->isChecked());
        EXPECT_FALSE(main.mCursor->isChecked());
        EXPECT_FALSE(main.mDumpToPrinter->isVisible());
        EXPECT_FALSE(main.debugmenu->menuAction()->isVisible());
        // The toolbar's print button follows the print item but is never shown. The toolbox and PPV/ZX open at
        // any time; FRQ says itself when the markers are missing.
        EXPECT_EQ(main.print_butt->isEnabled(), loaded);
        for (QPushButton* b : {main.viewXgraphButton, main.toolboxButton, main.frqButt})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        // isHidden() asks whether the button itself was hidden. isVisible() would also be false
        // merely because a parent is not on screen.
        EXPECT_TRUE(main.print_butt->isHidden());
    };
    check(false);
    main.loadEventFile(file);
    check(true);

    // After a click on a strip the reference can be set, and then removed.
    QTest::mouseClick(main.graph[0], Qt::LeftButton, {}, QPoint(5, 20));
    EXPECT_TRUE(main.mCursor->isChecked());
    EXPECT_TRUE(main.mInsertRef->isEnabled());
    // Setting the reference is what enables its removal, and removing it disables that item again.
    // The whole cycle has to pass without a message.
    main.mInsertRef->trigger();
    EXPECT_TRUE(main.mRemoveRef->isEnabled());
    main.mRemoveRef->trigger();
    EXPECT_FALSE(main.mRemoveRef->isEnabled());
    EXPECT_TRUE(script->messages.isEmpty());

    // The hidden dump item prints the window on the default printer; with none, it says so and prints nothing.
    const QStringList files = QDir(home()).entryList(QDir::Files);
    // Calls the handler directly because the menu item is invisible. The directory listing taken
    // before is compared afterwards, so a print file left in the home folder would show.
    main.mDumpToPrinter_Click();
    EXPECT_EQ(messageTexts(), QStringList({"There is no default printer: the window was not printed."}));
    EXPECT_EQ(QDir(home()).entryList(QDir::Files), files);
    script->messages.clear();

    // Ctrl+O asks for a file at any time; Ctrl+P opens the print-options dialog for a waveform print.
    main.activateWindow();
    // Shortcuts reach only the active window, so the key presses below would be lost without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
    bool printOptionsShown = false;
    // The timer is queued before the key press because the press does not return until the dialog
    // closes. The lambda runs inside the dialog's own event loop, notes what it sees and then
    // cancels it.
    QTimer::singleShot(0, [&] {
        preview& p = Form<preview>::get();
        printOptionsShown = p.isVisible() && !p.fftPrint;
        p.cancel_Click();
    });
    QTest::keyClick(&main, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(printOptionsShown);
    // Only Ctrl+O may have asked for a file; the print shortcut adds no file dialog.
    EXPECT_EQ(script->fileDialogs.size(), 1);
}

// Follows the two ways to open an event. The command line is read while the window is being
// created, before it is shown; File > Open works on the shown window and takes its path from the
// scripted answers. Both store the file's folder as the next working folder.
TEST_F(MainWindowTest, OpensFromTheCommandLineAndFromFileOpen)
{
    QDir(home()).mkpath("ev");
    QDir(home()).mkpath("other");
    const QString a =
        writeEvent("ev/a b.tellurix", event(300, 1000, [](int ch, int i) { return std::int16_t(ch * i); }));
    const QString b = writeEvent("other/b.tellurix", event(500, 1000, [](int, int i) { return std::int16_t(-i); }));

    // The path holds a space, so it is quoted as a shell would pass it. The command line must be
    // set before the form is first asked for, since creating the form is what loads the file.
    zeq::setCommandLine("\"" + a + "\"");
    zeq& main = Form<zeq>::get();
    EXPECT_EQ(main.commandLineFile, a);
    EXPECT_EQ(mainGlobals.eventFilePath, a);
    EXPECT_EQ(eventData.nSamplesPerChannel, 300);
    // The window is not on screen yet, so isVisible() would tell nothing here; isHidden() shows
    // that the load itself hid the start picture.
    EXPECT_TRUE(main.startPicture->isHidden());
    // The folder is stored with its trailing slash, in the same form in which the file dialog
    // receives it further down.
    EXPECT_EQ(ini::iniReadFrom(path("zeqz.ini"), "general", "workDir", ""), path("ev/"));
    showViewer();
    EXPECT_EQ(eventData.nPoints, main.Win->height());  // laid out for the shown window

    // Queues the path that the next file dialog returns. One path is queued, so the second use of
    // the menu item finds none left and counts as cancelled.
    script->files << b;
    main.mOpen->trigger();
    ASSERT_EQ(script->fileDialogs.size(), 1);
    const ui::FileDialog& dialog = script->fileDialogs[0];
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.caption, "Open Tellurix File");
    EXPECT_EQ(dialog.folder, path("ev/"));
    EXPECT_TRUE(dialog.filter.startsWith("Tellurix Files (*.tellurix)"));
    EXPECT_EQ(mainGlobals.eventFilePath, b);
    EXPECT_EQ(eventData.nSamplesPerChannel, 500);
    EXPECT_EQ(ini::iniReadFrom(path("zeqz.ini"), "general", "workDir", ""), path("other/"));

    // Cancel: nothing happens and nothing is said.
    main.mOpen->trigger();
    EXPECT_EQ(script->fileDialogs.size(), 2);
    EXPECT_EQ(mainGlobals.eventFilePath, b);
    EXPECT_TRUE(script->messages.isEmpty());
}

// Runs files that fail in different ways, first with no event shown and then over a loaded and
// edited one. A failure has to leave the path, samples, panels, unsaved text and the failing file
// as they were, and the edit must still reach the right file on closing.
TEST_F(MainWindowTest, AFileThatFailsToLoadLeavesTheShownEventAndTouchesNoFile)
{
    fixtures::EventFileSpec good = event(600, 1000, [](int, int i) { return std::int16_t(i % 50); });
    good.info[0] = "Alpha";
    const QString a = writeEvent("a.tellurix", good);
    const QByteArray goodBytes = fixtures::eventFile(good);
    const QString cut = path("cut.tellurix");
    writeFile(cut, goodBytes.left(goodBytes.size() - 500));
    const QString text = path("notes.tellurix");
    writeFile(text, "hello world, this is no event");
    const QString raw = path("ZEQ00001.005");
    writeFile(raw, fixtures::kind5File({}).left(300));
    // A kind of file recognised by its first bytes but not loaded: refused without a word.
    const QString flac = path("sound.tellurix");
    // Replaces just the first four bytes of a good event, so the refusal can only come from the
    // file's signature and not from damaged contents.
    writeFile(flac, QByteArray("fLaC").append(goodBytes.mid(4)));

    // With nothing shown yet, a failure brings the welcome screen back.
    zeq& main = showViewer();
    main.loadEventFile(text);
    // The message quotes the first eight characters of the file: "hello world" gives "hello wo".
    EXPECT_EQ(messageTexts(), QStringList{"bad filetype: hello wo"});
    EXPECT_TRUE(mainGlobals.eventFilePath.isEmpty());
    EXPECT_TRUE(main.startPicture->isVisible());
    EXPECT_TRUE(main.welcomeLabel->isVisible());
    EXPECT_FALSE(main.loadingLabel->isVisible());
    EXPECT_FALSE(main.mCursor->isEnabled());
    script->messages.clear();
    main.loadEventFile(flac);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(main.welcomeLabel->isVisible());

    main.loadEventFile(a);
    ASSERT_EQ(mainGlobals.eventFilePath, a);
    // An edit that is not stored yet. It must survive each failure below and be written to
    // a.tellurix when the viewer closes.
    main.client->setText("Edited");
    const QString panel = main.channelTextValue[0]->text();
    // A file that cannot be opened is named with the system's reason; one that opens but does not read is
    // "file corrupt".
    const auto cannotOpen = [](const QString& file, const QString& reason) {
        // Builds the three-line message: the program's text from the language file, the path and
        // the reason given by the system.
        return zeqText("eCannotOpen") + "\r\n" + file + "\r\n" + reason;
    };
    // A folder whose name ends like an event's, so that opening fails although the path exists.
    QDir(home()).mkpath("folder.tellurix");
    const QString missing = path("missing.tellurix"), inMissingFolder = path("gone/ev.tellurix");
    const struct {
        QString file;
        QStringList messages;
    } failures[] = {
        {cut, {"readdatafile 62\r\nInput past end of file"}},
        {text, {"bad filetype: hello wo"}},
        {raw, {"file corrupt"}},
        {missing, {cannotOpen(missing, "No such file or directory")}},
        {inMissingFolder, {cannotOpen(inMissingFolder, "No such file or directory")}},
        {path("folder.tellurix"), {cannotOpen(path("folder.tellurix"), "file to open is a directory")}},
        {flac, {}},
    };
    // Each round starts from the same loaded event, so if one failure disturbed it, the rounds
    // after it would report that too.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.file.toStdString());
        script->messages.clear();
        // For the paths that cannot be read this is compared with a second read of the same kind,
        // so the check matters for the files that do exist.
        const QByteArray before = readFile(f.file);
        main.loadEventFile(f.file);
        EXPECT_EQ(messageTexts(), f.messages);
        EXPECT_EQ(mainGlobals.eventFilePath, a);
        EXPECT_EQ(eventData.nSamplesPerChannel, 600);
        EXPECT_EQ(main.channelTextValue[0]->text(), panel);
        EXPECT_FALSE(main.startPicture->isVisible());
        EXPECT_TRUE(main.mCursor->isEnabled());
        EXPECT_EQ(main.client->text(), "Edited");
        EXPECT_EQ(readFile(f.file), before);
        // The user texts of the shown event must not end up in a sidecar beside a file that was
        // never loaded.
        EXPECT_FALSE(QFile::exists(userinfo::sidecarPath(f.file)));
    }
    closeViewer();
    EXPECT_EQ(readFile(cut), goodBytes.left(goodBytes.size() - 500));
    const QByteArray stored = readFile(a);
    // The user information follows the 170-byte header and the samples, 8 bytes for each instant
    // of four 16-bit channels. With 600 samples the first field starts at 170 + 4800 = 4970. The
    // length 7 takes in the NUL that ends the text.
    EXPECT_EQ(stored.mid(170 + 8 * 600, 7), QByteArray("Edited", 7));
}

// Checks the panel texts in full against four known samples, then the same panels for a toolbox
// result, for channels without a sensor or with an unknown one, and for the sound level on its
// own. Row labels and values are separate texts that must keep the same number and order of rows.
TEST_F(MainWindowTest, PanelsShowTheEventAsAWholeAndEachChannel)
{
    fixtures::EventFileSpec spec;  // four samples: 1000, -1000, 0, 500 in codes, 2000 Hz, 2 samples pretrigger
    // In the panels below, unit 2 reads as mm/s and unit 6 as Pa, so channel 4 is the one pressure
    // channel and gets the dB row.
    spec.units = {2, 2, 2, 6};
    const QString file = writeEvent("panel.tellurix", spec);
    zeq& main = showViewer();
    main.loadEventFile(file);
    EXPECT_EQ(main.sampleText->text(), "Instrument\r\nEvent no.\r\nDate\r\nLength\r\nVector max\r\nTimescale");
    // The values follow from the samples: 4 samples at 2000 Hz last 0.002 s, and with 2 of them
    // before the trigger the first one lies at -0.001 s. The vector maximum there is the root of
    // 1000² + 1000² + 500², which is 1500.
    EXPECT_EQ(main.sampleTextValue->text(),
              "1234\r\n2346\r\nWed 1 Apr 2009 08:05:09\r\n0.002 s / 2 kHz\r\n1500.00 mm/s at -0.001 s\r\n0.005 s/div");
    EXPECT_EQ(main.channelText[0]->text(),
              QString::fromUtf8(
                  "Channel\r\nInput\r\nUnit\r\nTrig. level\r\nPeak\r\nDiff. m/s2\r\nInteg. \u00b5m\r\nFrq. Hz"));
    EXPECT_EQ(main.channelTextValue[0]->text(), "1\r\nGeo\r\nmm/s\r\n0.5\r\n1000.000\r\n250\r\n438\r\n667");
    // Channel 3 shows half of channel 1's amplitudes: 500 against 1000, 125 against 250, 219
    // against 438. The frequency stays at 667 because it does not depend on the scale.
    EXPECT_EQ(main.channelTextValue[2]->text(), "3\r\nGeo\r\nmm/s\r\nOFF\r\n500.000\r\n125\r\n219\r\n667");
    EXPECT_EQ(main.channelText[3]->text(),
              "Channel\r\nInput\r\nUnit\r\nTrig. level\r\nPeak\r\ndB\r\nInteg. Pas\r\nFrq. Hz");
    // The dB row follows from the peak: 20 * log10(500 Pa / 20 µPa) is 147.96, shown as 148.
    EXPECT_EQ(main.channelTextValue[3]->text(), "4\r\nGeo\r\nPa\r\n10\r\n500.000\r\n148\r\n0.219\r\n667");

    // The toolbox's result: its input channel, result unit (with " rms"), the peak and, for pressure, the level.
    viewerSession().analysis().toolboxUnit = {2, 2, 2, 6};
    viewerSession().analysis().rmsFlag = {false, true, false, false};
    // The argument chooses the toolbox result in place of the recorded event. The units and rms
    // flags set just before are read when the texts are built, so they have to come first.
    main.setMainWindowTexts(true);
    EXPECT_TRUE(main.showToolboxResult());
    // The result has fewer rows than the recorded event: no input, trigger level or derived
    // values. The dB row is there only for the pressure channel.
    EXPECT_EQ(main.channelText[1]->text(), "Channel\r\nUnit\r\nPeak\r\n");
    EXPECT_EQ(main.channelTextValue[1]->text(), "2\r\nmm/s rms\r\n1000.00");
    EXPECT_EQ(main.channelText[3]->text(), "Channel\r\nUnit\r\nPeak\r\ndB\r\n");
    EXPECT_EQ(main.channelTextValue[3]->text(), "4\r\nPa\r\n500.00\r\n148");
    EXPECT_EQ(main.sampleText->text(), "Instrument\r\nEvent no.\r\nDate\r\nLength\r\nVector max\r\nTimescale");
    main.loadEventFile(file);  // a load shows the recorded event again
    EXPECT_FALSE(main.showToolboxResult());

    // A channel without sensor shows two rows; a third unit among channels 1-3 drops the vector line and its
    // label; the year byte decides the century.
    const struct {
        std::int16_t year;
        std::array<std::uint8_t, 5> when;
        const char* dateLine;
    } dates[] = {
        {1981, {12, 31, 23, 59, 58}, "Thu 31 Dec 1981 23:59:58"},
        {2080, {2, 29, 0, 0, 0}, "Thu 29 Feb 2080 00:00:00"},
    };
    // The two years end in 81 and 80, neighbouring two-digit numbers that lie 99 years apart, so
    // the century has to change exactly between them. The second date is also a leap day.
    for (const auto& d : dates) {
        SCOPED_TRACE(d.year);
        // Kind 0 means no sensor, which reduces channel 4 to its number and "Off".
        spec.kinds = {1, 1, 1, 0};
        spec.units = {2, 2, 3, 6};
        spec.year = d.year;
        spec.monthToSecond = d.when;
        main.loadEventFile(writeEvent("other.tellurix", spec));
        EXPECT_EQ(main.channelText[3]->text(), "Channel\r\nInput\r\n");
        EXPECT_EQ(main.channelTextValue[3]->text(), "4\r\nOff\r\n");
        EXPECT_EQ(main.sampleText->text(), "Instrument\r\nEvent no.\r\nDate\r\nLength\r\nTimescale");
        EXPECT_EQ(main.sampleTextValue->text(),
                  QString("1234\r\n2346\r\n") + d.dateLine + "\r\n0.002 s / 2 kHz\r\n0.005 s/div");
    }

    // A sensor kind the tables do not know shows its number rather than stopping the load.
    spec.kinds = {1, 9, 1, 1};
    main.loadEventFile(writeEvent("kind.tellurix", spec));
    EXPECT_TRUE(main.channelTextValue[1]->text().startsWith("2\r\n9\r\nmm/s\r\n"));

    // 1 Pa is 20 * log10(1 / 0.00002) = 93.98, shown as 94. Unit 7 gives 60 dB more, so one of it
    // counts as a thousand Pa. Zero has no logarithm and unit 2 is no pressure, so both give
    // "undef".
    const struct {
        double value;
        std::uint8_t unit;
        const char* db;
    } levels[] = {{1, 6, "94"}, {1, 7, "154"}, {1, 9, "171"}, {0, 6, "undef"}, {5, 2, "undef"}};
    for (const auto& l : levels)
        EXPECT_EQ(zeq::pressureToDbText(l.value, l.unit), l.db) << l.value << " " << int(l.unit);
}

// The events the tests of this window open, by the test that opens them.
std::vector<std::pair<const char*, fixtures::EventFileSpec>> fixtureEvents();

// Compares two ways to the same numbers: the panel texts straight after a load, and the texts
// after the samples were measured again. It needs no expected values, so further events only have
// to be added to the list.
TEST_F(MainWindowTest, PanelTextsOfEveryFixtureEventAreThoseOfItsSamples)
{
    // The reader measures the samples while it reads them; the panels must show what the walks over the
    // finished samples give (a change of the samples measures them that way).
    zeq& main = showViewer();
    // Gathers the texts of the sample row and of the four channels into one list, so a single
    // comparison covers the lot.
    auto texts = [&] {
        QStringList all{main.sampleText->text(), main.sampleTextValue->text()};
        for (int ch = 0; ch < 4; ++ch)
            all << main.channelText[ch]->text() << main.channelTextValue[ch]->text();
        return all;
    };
    for (const auto& [name, spec] : fixtureEvents()) {
        SCOPED_TRACE(name);
        main.loadEventFile(writeEvent("f.tellurix", spec));
        // Without this a failed load would go unnoticed, because the texts of the event shown
        // before would be compared with themselves.
        ASSERT_EQ(mainGlobals.eventFilePath, path("f.tellurix"));
        const QStringList read = texts();
        // The edit changes no value. Its purpose is that any change of the samples makes them be
        // measured again from the finished data.
        changeSamples([](std::vector<float>&) {});
        // The panels do not follow a new measurement by themselves; they have to be written again
        // before they are read.
        main.setMainWindowTexts(false);
        EXPECT_EQ(texts(), read);
    }
}

// A change of language reaches the panels only when their texts are written again, so each switch
// is followed by that call. A key missing from the language file falls back to English, label by
// label.
TEST_F(MainWindowTest, PanelLabelsFollowTheLanguage)
{
    // Translates two of the labels only, so that "Input" between them shows the fallback.
    writeLanguage("test.txt", "[zeq]\r\nchannel=Kanal\r\npeak=Spitze\r\n");
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("l.tellurix", fixtures::EventFileSpec{}));
    EXPECT_TRUE(main.channelText[0]->text().startsWith("Channel\r\nInput\r\n"));
    ini::setLanguageFile("test.txt");
    main.setMainWindowTexts(false);
    EXPECT_TRUE(main.channelText[0]->text().startsWith("Kanal\r\nInput\r\n"));  // English where it has no text
    EXPECT_TRUE(main.channelText[0]->text().contains("\r\nSpitze\r\n"));
    ini::setLanguageFile("english.txt");
    main.setMainWindowTexts(false);
    EXPECT_TRUE(main.channelText[0]->text().startsWith("Channel\r\n"));
}

// The messages for a file that cannot be opened and for a window dump without a printer come from the
// language file, as every other text; the dump goes to TELLURIX_PRINT_PDF when nobody is at the screen.
TEST_F(MainWindowTest, OpenAndDumpMessagesFollowTheLanguageAndDumpsGoToTheHeadlessFile)
{
    // The two messages lie in different sections: the one for opening belongs to "zeq", the one
    // for the printer to "preview".
    writeLanguage("test.txt", "[zeq]\r\neCannotOpen=Datei nicht lesbar:\r\n"
                              "[preview]\r\neNoDefaultPrinter=Kein Standarddrucker.\r\n");
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("l.tellurix", fixtures::EventFileSpec{}));
    // The language is switched after the good load. The failed load that follows therefore speaks
    // the new language while the event shown stays the old one.
    ini::setLanguageFile("test.txt");
    main.loadEventFile(path("gone.tellurix"));
    main.mDumpToPrinter_Click();
    EXPECT_EQ(messageTexts(),
              QStringList({"Datei nicht lesbar:\r\n" + path("gone.tellurix") + "\r\nNo such file or directory",
                           "Kein Standarddrucker."}));
    EXPECT_EQ(mainGlobals.eventFilePath, path("l.tellurix"));
    ini::setLanguageFile("english.txt");

    script->messages.clear();
    // With this variable set the dump needs no printer: it is written as a PDF to the given path,
    // and the message about the missing default printer does not come.
    qputenv("TELLURIX_PRINT_PDF", path("dump.pdf").toLocal8Bit());
    main.mDumpToPrinter_Click();
    // The environment belongs to the whole process. If the variable stayed set, later tests that
    // expect the message about the missing printer would write a file instead.
    qunsetenv("TELLURIX_PRINT_PDF");
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_TRUE(readFile(path("dump.pdf")).startsWith("%PDF"));
}

// Tests both sides of the limit. 150000 samples per channel pass in silence, and one more brings
// the warning. The count is per channel: 150000 is already 600000 values over the four channels.
// The event is loaded in both cases.
TEST_F(MainWindowTest, LargeDataSetWarningAboveOneHundredAndFiftyThousandSamples)
{
    zeq& main = showViewer();
    for (int n : {150000, 150001}) {
        SCOPED_TRACE(n);
        script->messages.clear();
        main.loadEventFile(
            writeEvent("long.tellurix", event(n, 2000, [](int, int i) { return std::int16_t(i & 1023); })));
        ASSERT_EQ(mainGlobals.eventFilePath, path("long.tellurix"));
        if (n == 150000) {
            EXPECT_TRUE(script->messages.isEmpty());
            continue;
        }
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_EQ(script->messages[0].text,
                  "This file contains a lot of data. \r\nOperations performed on this data may be slow");
        EXPECT_EQ(script->messages[0].title, "Large data set");
        EXPECT_EQ(script->messages[0].icon, ui::Icon::Exclamation);
    }
}

// Checks the user fields as bytes, since a field may hold more than its text. A store replaces the
// text and its closing NUL and leaves the bytes behind them, and the header, samples and unedited
// fields must come back identical. Later the file is cut short or removed before the store.
TEST_F(MainWindowTest, UserInformationIsWrittenBackIntoTheEventFileByteForByte)
{
    fixtures::EventFileSpec spec = event(100, 1000, [](int, int i) { return std::int16_t(i); });
    spec.info[0] = QByteArray("Alpha\0\0xyz", 10);  // bytes after the NUL are the file's own
    spec.info[1] = QByteArray(30, 'o');             // a full field has no NUL
    spec.info[3] = "Gr\xfc\xdf";                    // Windows-1252
    spec.info[5] = "Company";
    // A "~" in the file stands for a line break in the free text. The length of 23 covers the
    // text, its NUL, the four bytes after it and the literal's own closing NUL.
    spec.info[7] = QByteArray("line one~line two\0junk", 23);
    const QString file = writeEvent("u.tellurix", spec);
    const QByteArray original = readFile(file);
    // Start of the user information: 170 + 8 * 100 = 970. Seven fields of 30 bytes follow, and the
    // free text begins 210 bytes after this point.
    const int t = 170 + 8 * 100;

    showViewer().loadEventFile(file);
    closeViewer();
    EXPECT_EQ(readFile(file), original);  // opened and closed unedited: not a byte changes

    // The viewer was closed above, so this is a new window that reads everything from the file
    // again.
    zeq& main = showViewer();
    main.loadEventFile(file);
    EXPECT_EQ(main.client->text(), "Alpha");
    EXPECT_EQ(main.operation->text(), QString(30, 'o'));
    EXPECT_EQ(main.operator_->text(), QString::fromUtf8("Gr\u00fc\u00df"));
    EXPECT_EQ(viewerSession().userInfo().company, "Company");
    EXPECT_EQ(viewerSession().userInfo().free, "line one\r\nline two");

    main.client->setText("Beta");
    // Queued before the click on the button, because the click returns only after the dialog has
    // closed.
    QTimer::singleShot(0, [] {
        extrainfo& dialog = Form<extrainfo>::get();
        // The text box works with LF, while the session keeps CR LF. The conversion is checked in
        // both directions, here on the way in and after the click on the way out.
        EXPECT_EQ(dialog.free->toPlainText(), "line one\nline two");
        dialog.free->setPlainText("x\ny");  // a Qt text box gives LF line breaks
        dialog.ok->click();
    });
    main.more_client_info_button->click();
    EXPECT_EQ(viewerSession().userInfo().free, "x\r\ny");
    // Opening the same file again stores first, then reads what was stored.
    main.loadEventFile(file);
    const QByteArray stored = readFile(file);
    EXPECT_EQ(stored.size(), original.size());
    EXPECT_EQ(stored.left(t), original.left(t));
    // "Beta" is one letter shorter than "Alpha", so its NUL falls on the old final "a". The two
    // old NULs and "xyz" behind it stay, and the rest of the 30 bytes is still zero.
    EXPECT_EQ(stored.mid(t, 30), QByteArray("Beta\0\0\0xyz", 10) + QByteArray(20, '\0'));
    for (int k = 1; k < 7; ++k)
        EXPECT_EQ(stored.mid(t + 30 * k, 30), original.mid(t + 30 * k, 30)) << "field " << k;
    // Three characters and a NUL go over the start of the old free text. From the fifth byte on,
    // the old contents remain, which the next check confirms.
    EXPECT_EQ(stored.mid(t + 210, 4), QByteArray("x~y\0", 4));
    EXPECT_EQ(stored.mid(t + 214), original.mid(t + 214));
    EXPECT_EQ(main.client->text(), "Beta");
    EXPECT_EQ(viewerSession().userInfo().free, "x\r\ny");

    // The file shrinks on disk behind the viewer's back: nothing is written past its end or into the header.
    writeFile(file, stored.left(t + 100));
    script->messages.clear();
    closeViewer();
    // The cut leaves 100 bytes of user information, which ends inside the fourth field. Closing
    // stores even though nothing was edited since the last load, finds the end of the file and
    // reports it; the comparison below shows that not one byte was changed.
    EXPECT_EQ(messageTexts(), QStringList{"Error writeing extra info 62\r\nInput past end of file"});
    EXPECT_EQ(readFile(file), stored.left(t + 100));
    // A file that has gone is not created again.
    showViewer().loadEventFile(writeEvent("gone.tellurix", spec));
    // The event is already loaded and the file is needed again only for the store, so closing is
    // what finds it missing.
    QFile::remove(path("gone.tellurix"));
    script->messages.clear();
    closeViewer();
    EXPECT_EQ(messageTexts(), QStringList{"Error writeing extra info 53\r\nFile not found"});
    EXPECT_FALSE(QFile::exists(path("gone.tellurix")));
}

// Opens the dialog twice, first to cancel and then to accept. The limits of 30 and 200 characters
// hold for typing only: a longer text that is already there has to pass through the dialog whole.
TEST_F(MainWindowTest, MoreButtonEditsCompanySupplementAndFreeText)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("m.tellurix", event(50, 1000, [](int, int) { return std::int16_t(1); })));
    // Put straight into the session, past the dialog and its limit.
    viewerSession().userInfo().supplement = QString(40, 's');  // longer than can be typed: it stays whole
    extrainfo* seen = nullptr;
    QTimer::singleShot(0, [&] {
        // ifLoaded() does not create the form, so a null pointer here would mean that the button
        // opened nothing.
        seen = Form<extrainfo>::ifLoaded();
        // An ASSERT inside a lambda leaves the lambda only, not the test. That is why the pointer
        // is checked again after the click.
        ASSERT_TRUE(seen && seen->isVisible());
        EXPECT_EQ(seen->windowTitle(), "More user information");
        EXPECT_EQ(seen->supplement->text(), QString(40, 's'));
        seen->company->setFocus();
        QTest::keyClicks(seen->company, QString(35, 'c'));
        seen->free->setFocus();
        QTest::keyClicks(seen->free, QString(210, 'f'));
        seen->cancel->click();
    });
    main.more_client_info_button->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(viewerSession().userInfo().company, "");  // Cancel changes nothing

    // The pointer from the first round is used again, so the form must still exist after Cancel.
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(seen->company, QString(35, 'c'));
        QTest::keyClicks(seen->free, QString(210, 'f'));
        seen->ok->click();
    });
    main.more_client_info_button->click();
    // 35 characters were typed and 30 are kept; in the free text 210 were typed and 200 are kept.
    EXPECT_EQ(viewerSession().userInfo().company, QString(30, 'c'));
    EXPECT_EQ(viewerSession().userInfo().supplement, QString(40, 's'));
    EXPECT_EQ(viewerSession().userInfo().free, QString(200, 'f'));
}

// Raw files get their user texts from a sidecar beside them and not from inside. The test writes
// one and reads it back, then goes through the offer to copy the previous event's texts, which
// depends on what that event holds and on whether the new one has client texts. The order of the
// loads matters, because each load first stores the texts of the event before it.
TEST_F(MainWindowTest, RawFilesKeepTheirUserInformationInAUserinfoFileBesideThem)
{
    const QString first = path("ZEQ00001.005");
    writeFile(first, fixtures::kind5File({}));
    zeq& main = showViewer();
    main.loadEventFile(first);
    ASSERT_EQ(eventData.fileType, fileRaw5);
    main.client->setText("Site A");
    main.operator_->setText("Op");
    // The form is fetched and filled without being shown, and its OK handler is called directly,
    // so no timer is needed here.
    extrainfo& dialog = Form<extrainfo>::get();
    dialog.company->setText("Co");
    dialog.free->setPlainText("two\nlines");
    dialog.ok_Click();
    closeViewer();
    const QString sidecar = first + ".userinfo";
    // Each key is written, the empty ones too, and the line break of the free text becomes "~" as
    // in an event file.
    EXPECT_EQ(fileLines(sidecar), QStringList({"[general]", "client=Site A", "operation=", "location=", "operator=Op",
                                               "notes=", "company=Co", "supplement=", "free=two~lines"}));

    zeq& again = showViewer();
    again.loadEventFile(first);
    EXPECT_EQ(again.client->text(), "Site A");
    EXPECT_EQ(viewerSession().userInfo().free, "two\r\nlines");
    EXPECT_TRUE(script->messages.isEmpty());

    // A second raw file without sidecar: the client texts are offered, the operator with them; company,
    // supplement and free text simply stay.
    const QString second = path("ZEQ00002.005");
    writeFile(second, fixtures::kind5File({}));
    // Queues the answer to the question that the next load will ask.
    script->answers = {ui::Answer::No};
    again.loadEventFile(second);
    EXPECT_EQ(messageTexts(), QStringList{zeqText("copyOldClientInfo")});
    EXPECT_EQ(again.client->text(), "");
    EXPECT_EQ(again.operator_->text(), "");
    EXPECT_EQ(viewerSession().userInfo().company, "Co");
    script->messages.clear();
    script->answers = {ui::Answer::Yes};
    again.loadEventFile(first);   // stores the empty texts into the second file's sidecar, reads the first's
    again.loadEventFile(second);  // whose client texts are empty: the first file's are offered and copied
    // Two loads but one question: the first file has client texts in its sidecar, so nothing is
    // offered for it.
    EXPECT_EQ(messageTexts(), QStringList{zeqText("copyOldClientInfo")});
    EXPECT_EQ(again.client->text(), "Site A");
    EXPECT_EQ(again.operator_->text(), "Op");

    // Only an operator on the previous event: nothing to offer.
    fixtures::EventFileSpec spec;
    // The operator is the only text of this event. It goes along with an offer but does not bring
    // one about.
    spec.info[3] = "Operator only";
    script->answers = {ui::Answer::No, ui::Answer::No};
    again.loadEventFile(writeEvent("op.tellurix", spec));
    script->messages.clear();
    const QString third = path("ZEQ00003.005");
    // A new raw file without a sidecar, so the missing question can only be due to what the
    // previous event holds.
    writeFile(third, fixtures::kind5File({}));
    again.loadEventFile(third);
    EXPECT_TRUE(script->messages.isEmpty());

    // The raw file has gone when its texts are stored: the question repeats while the answer is Yes.
    QFile::remove(third);
    script->messages.clear();
    // Yes tries again and, as the file is still missing, asks again; No gives up. Two answers
    // therefore make two messages, and the load of the other file can go on.
    script->answers = {ui::Answer::Yes, ui::Answer::No};
    again.loadEventFile(first);
    EXPECT_EQ(messageTexts(), QStringList({zeqText("fileExistError"), zeqText("fileExistError")}));
    EXPECT_FALSE(QFile::exists(third + ".userinfo"));
}

// The load stops in the middle to ask which four of the eight channels to show. The order of the
// choices matters: it switches to the second group, back and forth again, and the last round
// checks that closing the dialog keeps the group chosen before.
TEST_F(MainWindowTest, EightChannelFileLoadsTheGroupOfFourTheUserChooses)
{
    const fixtures::Kind6Spec spec;
    const QString file = path("ZEQ00123.001");
    writeFile(file, fixtures::kind6File(spec));
    zeq& main = showViewer();
    const struct {
        std::function<void(select_channels&)> answer;
        int group;
    } choices[] = {
        {[](select_channels& d) { d.c58->click(); }, 2},
        {[](select_channels& d) { d.c14->click(); }, 1},
        {[](select_channels& d) { d.c58->click(); }, 2},
        {[](select_channels& d) { d.close(); }, 2},  // closed without a choice: the last group again
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.group);
        bool asked = false;
        // Runs while the load waits in the dialog. It has to be queued before the load starts,
        // because the load does not return until a choice is made.
        QTimer::singleShot(0, [&] {
            select_channels* dialog = Form<select_channels>::ifLoaded();
            ASSERT_TRUE(dialog && dialog->isVisible());
            EXPECT_FALSE(script->busy());  // the user chooses under the normal pointer
            asked = true;
            c.answer(*dialog);
        });
        main.loadEventFile(file);
        EXPECT_TRUE(asked);
        // The dialog is unloaded after each choice, so ifLoaded() in the next round finds a newly
        // created one.
        EXPECT_FALSE(Form<select_channels>::loaded());
        ASSERT_EQ(mainGlobals.eventFilePath, file);
        EXPECT_EQ(eventData.channelGroup, c.group);
        for (int ch = 0; ch < 4; ++ch) {
            // Channel j of the file: its codes differ from the others' by 10 * j, its panel carries its number.
            const int j = 4 * (c.group - 1) + ch;
            // Computes the expected value from the code written into the file, with whole numbers
            // up to the division by the sensitivity. For group 2 and ch 0, j is 4, so the panel
            // must begin with 5.
            EXPECT_EQ(eventData.sample(ch, 1),
                      float(((fixtures::kind6Code(spec, j, 1) - 1038) - 4) / eventData.chInfo[ch].sens));
            EXPECT_TRUE(main.channelTextValue[ch]->text().startsWith(QString::number(j + 1) + "\r\n"));
        }
    }
    EXPECT_FALSE(script->busy());
    EXPECT_TRUE(script->messages.isEmpty());
}

// A zoom makes the strips taller than the area they stand in and draws them anew; scrolling only
// shifts the finished pictures. The bar runs from 0 to 999 in thousandths of the hidden height, so
// its value does not count pixels.
TEST_F(MainWindowTest, ZoomStretchesTheStripsAndScrollingMovesThemAsTheyAre)
{
    fixtures::EventFileSpec spec = event(4000, 1000, [](int ch, int i) { return std::int16_t((i % 100) * (ch + 1)); });
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("z.tellurix", spec));
    setStripAreaHeight(main, 400);
    const int innerWidth = main.centralWidget()->width();
    // One row per pixel of strip height, so a strip that is 400 high has 400 rows.
    EXPECT_EQ(eventData.nPoints, 400);
    EXPECT_EQ(main.graph[0]->height(), 400);
    EXPECT_FALSE(main.VScroll1->isVisible());
    EXPECT_EQ(main.Win->width(), innerWidth);
    EXPECT_EQ(main.channelTxtBg->width(), innerWidth);
    EXPECT_EQ(main.scaleWin->labels().size(), 10u);  // 4 s: a label every 0.4 s

    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    auto zoom = [&](int index) {
        main.zoomfaktorCombo->setCurrentIndex(index);
        emit main.zoomfaktorCombo->activated(index);
    };
    zoom(2);
    EXPECT_EQ(viewerSession().view().zoomFactor, 4);
    EXPECT_TRUE(main.VScroll1->isVisible());
    // The bar takes its 17 pixels from the strips and the channel band, which become narrower by
    // the same amount.
    EXPECT_EQ(main.VScroll1->geometry(), QRect(innerWidth - 17, main.Win->y(), 17, main.Win->height()));
    EXPECT_EQ(main.Win->width(), innerWidth - 17);
    EXPECT_EQ(main.channelTxtBg->width(), innerWidth - 17);
    EXPECT_EQ(main.graph[0]->height(), 1600);
    EXPECT_EQ(main.scaleWin->height(), 1600);
    EXPECT_EQ(eventData.nPoints, 1600);
    // A page is the visible part measured against the hidden part: 400 / 1200 of 1000 is 333.
    EXPECT_EQ(main.VScroll1->pageStep(), 333);
    EXPECT_EQ(main.VScroll1->singleStep(), 10);
    EXPECT_EQ(main.scaleWin->labels().size(), 40u);  // denser labels: every 0.1 s

    // The key of the picture changes when the picture is replaced or painted on, so an equal key
    // after scrolling shows that nothing was drawn again.
    const qint64 picture = main.graph[0]->picture().cacheKey();
    main.VScroll1->setValue(333);
    for (ChannelStrip* strip : main.graph)
        EXPECT_EQ(strip->y(), -400);  // 333/1000 of the hidden 1200 rows, rounded
    EXPECT_EQ(main.scaleWin->y(), -400);
    EXPECT_EQ(main.graph[0]->picture().cacheKey(), picture);  // moved, not drawn again
    // The value label sits on the moving strip but has to stay at the lower edge of the visible
    // area, so its own position makes up for the shift of the strip.
    EXPECT_EQ(main.graph[0]->yLabel->y() + main.graph[0]->y(), 400 - main.graph[0]->yLabel->height());

    // Key 34 pages down and key 33 up, by 333 each. The repeated rows at 999 and 0 check that a
    // further page stops at the end.
    const struct {
        int key;
        int value;
    } pages[] = {{34, 666}, {34, 999}, {34, 999}, {33, 666}, {33, 333}, {33, 0}, {33, 0}};
    for (const auto& p : pages) {
        main.graph_KeyDown(0, p.key, 0);
        EXPECT_EQ(main.VScroll1->value(), p.value);
    }
    main.VScroll1->setValue(999);
    // 999 / 1000 * 1200 is 1198.8, rounded to 1199, so the end position is one row short of the
    // full 1200.
    EXPECT_EQ(main.graph[0]->y(), -1199);

    zoom(1);  // every zoom change goes back to the start of the record
    EXPECT_EQ(main.VScroll1->value(), 0);
    EXPECT_EQ(main.graph[0]->y(), 0);
    EXPECT_EQ(main.VScroll1->pageStep(), 1000);
    // Page steps by index of the zoom box, 1000 / (zoom - 1) rounded: 1000 for zoom 2, 333 for 4,
    // 143 for 8 and 67 for 16. Zoom 1 hides nothing and has no step.
    const int expectedSteps[] = {0, 1000, 333, 143, 67};
    for (int index : {3, 4}) {
        zoom(index);
        EXPECT_EQ(main.VScroll1->pageStep(), expectedSteps[index]);
    }
    zoom(0);
    EXPECT_FALSE(main.VScroll1->isVisible());
    // Without a zoom there is no hidden part, so paging must leave the strips where they are.
    main.graph_KeyDown(0, 34, 0);
    EXPECT_EQ(main.graph[0]->y(), 0);
}

// Zoom and scroll position are treated differently by a load: the zoom factor stays, the position
// goes back to the start. A load that fails must touch neither.
TEST_F(MainWindowTest, AnEventOpenedWhileZoomedIsShownFromItsStart)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("a.tellurix", event(4000, 1000, [](int, int i) { return std::int16_t(i % 100); })));
    setStripAreaHeight(main, 400);
    main.zoomfaktorCombo->setCurrentIndex(2);
    emit main.zoomfaktorCombo->activated(2);
    main.VScroll1->setValue(999);
    ASSERT_EQ(main.graph[0]->y(), -1199);

    // A file that does not load changes nothing, the view neither.
    main.loadEventFile(path("missing.tellurix"));
    EXPECT_EQ(main.VScroll1->value(), 999);
    EXPECT_EQ(main.graph[0]->y(), -1199);

    main.loadEventFile(writeEvent("b.tellurix", event(2000, 1000, [](int, int i) { return std::int16_t(i % 30); })));
    EXPECT_EQ(viewerSession().view().zoomFactor, 4);
    EXPECT_EQ(main.zoomfaktorCombo->currentText(), "4");
    EXPECT_TRUE(main.VScroll1->isVisible());
    EXPECT_EQ(main.VScroll1->value(), 0);
    EXPECT_EQ(main.scaleWin->y(), 0);
    for (ChannelStrip* strip : main.graph) {
        EXPECT_EQ(strip->y(), 0);
        // The label is placed for the new position too. If it kept the shift from the scrolled
        // view, it would lie outside the visible 400 rows.
        EXPECT_EQ(strip->yLabel->y(), 400 - strip->yLabel->height());
    }
    EXPECT_EQ(main.graph[0]->height(), 1600);
    EXPECT_EQ(eventData.nPoints, 1600);
}

// One notch of the wheel moves the bar by its single step of 10. Parts of a notch are added up
// until a whole one is reached, and the strips follow the bar by the same rounding as when the bar
// itself is moved.
TEST_F(MainWindowTest, TheWheelOverTheZoomedStripsScrollsBySmallSteps)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("w.tellurix", event(4000, 1000, [](int, int i) { return std::int16_t(i % 100); })));
    setStripAreaHeight(main, 400);
    // angle: eighths of a degree, 120 to a notch; negative turns the wheel towards the user (down the record).
    auto wheel = [&](QWidget* over, int angle) {
        QWheelEvent e(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent through the application, so it is handled at once and the bar can be read in the
        // next line.
        QApplication::sendEvent(over, &e);
    };
    wheel(main.graph[0], -120);  // not zoomed: nothing to scroll
    EXPECT_EQ(main.VScroll1->value(), 0);
    EXPECT_EQ(main.graph[0]->y(), 0);

    main.zoomfaktorCombo->setCurrentIndex(2);
    emit main.zoomfaktorCombo->activated(2);
    // The rows build on one another. -360 is three notches and adds 30. The first -60 is half a
    // notch and moves nothing, the second completes it and goes from 40 to 50. 2400 is twenty
    // notches up and stops at 0.
    const struct {
        int strip;  // -1: over the time scale
        int angle;
        int value;
    } turns[] = {
        {0, -120, 10}, {2, -360, 40}, {-1, -120, 50}, {1, 120, 40}, {3, -60, 40}, {3, -60, 50}, {0, 2400, 0},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(testing::Message() << t.strip << " " << t.angle);
        wheel(t.strip < 0 ? static_cast<QWidget*>(main.scaleWin) : main.graph[std::size_t(t.strip)], t.angle);
        EXPECT_EQ(main.VScroll1->value(), t.value);
        EXPECT_EQ(main.graph[0]->y(), int(std::nearbyint(-t.value / 1000.0 * 1200)));  // moved as the bar moves them
    }
    main.VScroll1->setValue(995);
    wheel(main.graph[0], -120);
    // 995 + 10 would pass the end, so the value stops at 999.
    EXPECT_EQ(main.VScroll1->value(), 999);
}

// The rows above the strips, 35, 85 and 126 pixels high, are hidden one at a time and shown again.
// The lower edge of the strips stays in place while the upper one moves, and the row count follows
// the new height.
TEST_F(MainWindowTest, HiddenPanelsAndChannelsGiveTheirSpaceToTheStrips)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("v.tellurix", event(2000, 1000, [](int, int i) { return std::int16_t(i % 300); })));
    setStripAreaHeight(main, 300);
    const QRect win = main.Win->geometry();
    EXPECT_EQ(win.y(), 35 + 85 + 126);
    const struct {
        QAction* item;
        QWidget* panel;
        int height;
    } toggles[] = {{main.mToolbar, main.toolbar, 35},
                   {main.mSampleInfo, main.sampleText, 85},
                   {main.mChannelInfo, main.channelTxtBg, 126}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.height);
        // Moved away from 0 on purpose, so that the check further down shows the layout setting it
        // back.
        main.VScroll1->setValue(100);
        t.item->trigger();
        EXPECT_FALSE(t.item->isChecked());
        EXPECT_FALSE(t.panel->isVisible());
        // Only the top edge moves up by the height of the hidden row; left, right and bottom stay.
        EXPECT_EQ(main.Win->geometry(), win.adjusted(0, -t.height, 0, 0));
        EXPECT_EQ(eventData.nPoints, win.height() + t.height);
        EXPECT_EQ(main.VScroll1->value(), 0);
        t.item->trigger();
        EXPECT_TRUE(t.panel->isVisible());
        EXPECT_EQ(main.Win->geometry(), win);
    }
    // The sample row's panels start at the toolbar's height, the band below them.
    EXPECT_EQ(main.sampleText->y(), 35);
    EXPECT_EQ(main.userInfo->geometry().topLeft(), QPoint(337, 35));
    EXPECT_EQ(main.channelTxtBg->y(), 35 + 85);
    EXPECT_LE(main.notes->x() + main.notes->width(), main.more_client_info_button->x());

    // Channel 2 switched off: strip 3 moves up against strip 1, and every strip is wider.
    options_::settings().setChannelOn(1, 0);
    // The setting alone moves nothing; the resize handler lays the strips out again.
    main.Form_Resize();
    // The width left beside the time scale is shared by the three strips that are on and rounded
    // to whole pixels.
    const int w = int(std::nearbyint((main.Win->width() - main.scaleWin->width()) / 3.0));
    EXPECT_FALSE(main.graph[1]->isVisible());
    // A strip that is off is not only hidden but also given a fixed small size.
    EXPECT_EQ(main.graph[1]->size(), QSize(10, 10));
    EXPECT_EQ(main.graph[0]->geometry(), QRect(main.scaleWin->width(), 0, w, 300));
    EXPECT_EQ(main.graph[2]->x(), main.scaleWin->width() + w);
    EXPECT_EQ(main.channelText[2]->x(), main.graph[2]->x());
    EXPECT_EQ(main.channelTextValue[2]->geometry(), QRect(main.graph[2]->x() + w / 2, 1, w / 2 - 1, 105));
    EXPECT_FALSE(main.chTxtScale[1]->isVisible());

    // Once an event is shown the window does not get smaller than 600 x 400.
    main.resize(300, 250);
    // Lets the resize events be handled before the size is read, as the window is brought back to
    // its smallest size only in response to them.
    QTest::qWait(20);
    EXPECT_EQ(main.size(), QSize(600, 400));
}

// 4 s at 1000 Hz with half a second before the trigger; at a strip height of 400 one row is 10 ms.
fixtures::EventFileSpec cursorEvent()
{
    // Nearly all samples are zero, so each readout can be traced to one spike. At 10 samples to a
    // row, 103 and 105 fall in row 10 with equal size and opposite sign, 201 and 207 in row 20
    // with the negative one larger, and 300 in row 30.
    fixtures::EventFileSpec spec = MainWindowTest::event(4000, 1000, [](int ch, int i) -> std::int16_t {
        if (ch == 0 && i == 103)
            return -3;
        if (ch == 0 && i == 105)
            return 3;
        if (ch == 0 && i == 201)
            return -7;
        if (ch == 0 && i == 207)
            return 5;
        if (ch == 1 && i == 300)
            return 8;
        return 0;
    });
    // 500 samples at 1000 Hz put the trigger at 0.5 s, which is row 50.
    spec.pretrigSamples = 500;
    spec.kinds = {1, 1, 1, 0};
    return spec;
}

// Follows cursor and reference through mouse, keys, menu and a zoom. With a reference set, the
// time readout becomes the distance from it and a frequency appears; without one it is the time
// from the trigger. The steps build on each other, so moving a click changes the numbers of the
// steps after it.
TEST_F(MainWindowTest, CursorAndReferenceReadTimesValuesAndFrequency)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("c.tellurix", cursorEvent()));
    options_::settings().setChannelOn(3, 1);  // a channel without sensor switched on by hand
    setStripAreaHeight(main, 400);
    ASSERT_EQ(eventData.nPoints, 400);
    // 4 s over 400 rows is 0.01 s per row, the factor behind the times expected below.
    ASSERT_DOUBLE_EQ(eventData.rsDt, 0.01);
    EXPECT_FALSE(main.xLabel->isVisible());

    auto click = [&](int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(main.graph[0], button, {}, QPoint(5, y));
    };
    click(50);
    EXPECT_TRUE(main.xLabel->isVisible());
    EXPECT_EQ(main.xLabel->text(), "0.000");  // the trigger row
    EXPECT_TRUE(main.mCursor->isChecked());
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_TRUE(main.graph[ch]->xCursor.visible);
        EXPECT_EQ(main.graph[ch]->xCursor.line, QLineF(0, 50, main.graph[ch]->width() - 1, 50));
        // Channel 4 is shown but has no sensor, so it gets the time line and neither value line
        // nor label.
        EXPECT_EQ(main.graph[ch]->yCursor.visible, ch != 3);
        EXPECT_EQ(main.graph[ch]->yLabel->isVisible(), ch != 3);
    }
    // Time is (row - 50) * 0.01. A row shows its sample of largest magnitude with its sign: -7
    // wins over 5 in row 20, and in row 10, where -3 and 3 are equally large, the positive one is
    // shown.
    const struct {
        int row;
        const char* time;
        const char* value0;
    } rows[] = {{0, "-0.500", "0"}, {10, "-0.400", "3"}, {20, "-0.300", "-7"}, {50, "0.000", "0"}};
    for (const auto& r : rows) {
        click(r.row);
        EXPECT_EQ(main.xLabel->text(), r.time);
        EXPECT_EQ(main.graph[0]->yLabel->text(), r.value0);
    }
    click(30);  // channel 2 at its full scale: the label stays whole inside the strip
    const QLabel* edge = main.graph[1]->yLabel;
    EXPECT_EQ(edge->text(), "8");
    EXPECT_EQ(edge->x() + edge->width(), main.graph[1]->width());

    click(50);
    QTest::keyClick(main.graph[0], Qt::Key_Insert);
    EXPECT_TRUE(main.refLabel->isVisible());
    EXPECT_TRUE(main.mRemoveRef->isEnabled());
    EXPECT_EQ(main.xLabel->text(), "0");
    // The cursor stands on the reference, so the distance is zero and its inverse is written as
    // inf.
    EXPECT_EQ(main.deltaLabel->text(), "1/delta = inf");
    EXPECT_TRUE(main.graph[2]->refCursor.visible);
    // The reference stands on row 50. Row 75 is 25 rows or 0.25 s later and gives 1 / 0.25 = 4 Hz;
    // row 25 gives the same with a minus sign.
    const struct {
        int button;
        int row;
        const char* time;
        const char* frequency;
    } moves[] = {{1, 75, "0.250", "1/delta = 4 [Hz]"},
                 {1, 25, "-0.250", "1/delta = -4 [Hz]"},
                 {2, 90, "-0.250", "1/delta = -4 [Hz]"},  // other buttons, or none, move nothing
                 {0, 90, "-0.250", "1/delta = -4 [Hz]"}};
    for (const auto& m : moves) {
        main.graph_MouseMove(0, m.button, 0, 5, m.row);
        EXPECT_EQ(main.xLabel->text(), m.time);
        EXPECT_EQ(main.deltaLabel->text(), m.frequency);
    }
    click(80, Qt::RightButton);  // the reference menu, and the cursor stays
    EXPECT_TRUE(main.mRef->isVisible());
    main.mRef->hide();
    EXPECT_EQ(main.xLabel->text(), "-0.250");
    main.graph_KeyDown(0, 40, 0);  // arrow down: one row
    EXPECT_EQ(main.xLabel->text(), "-0.240");

    // Strips twice as tall (zoom 2): cursor and reference keep their times.
    main.zoomfaktorCombo->setCurrentIndex(1);
    emit main.zoomfaktorCombo->activated(1);
    EXPECT_EQ(eventData.nPoints, 800);
    // Row 26 of 400 becomes row 52 of 800, and the reference goes from 50 to 100, both at the same
    // time as before.
    EXPECT_EQ(main.graph[0]->xCursor.line.y1(), 52);
    EXPECT_EQ(main.graph[0]->refCursor.line.y1(), 100);
    EXPECT_NEAR(main.refLabel->y() + main.refLabel->height() / 2.0, 100, 0.5);
    EXPECT_EQ(main.xLabel->text(), "-0.240");

    main.graph_KeyDown(0, 46, 0);  // Delete: the readout is the cursor's time again
    EXPECT_FALSE(main.refLabel->isVisible());
    EXPECT_FALSE(main.deltaLabel->isVisible());
    EXPECT_FALSE(main.mRemoveRef->isEnabled());
    EXPECT_FALSE(main.graph[0]->refCursor.visible);
    // The number does not change because the reference stood on the trigger: row 52 is 0.26 - 0.5
    // = -0.240 s from the trigger and just as far from the reference.
    EXPECT_EQ(main.xLabel->text(), "-0.240");

    // Without a reference the spectrum button says what is missing, under the program's title.
    main.frqButt_Click();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, zeqText("frqerr"));
    EXPECT_EQ(script->messages[0].title, "Tellurix Event Analysis");

    main.mCursor->trigger();  // cursor off: Insert does nothing then
    EXPECT_FALSE(main.xLabel->isVisible());
    EXPECT_FALSE(main.graph[0]->xCursor.visible);
    main.graph_KeyDown(0, 45, 0);
    EXPECT_FALSE(main.refLabel->isVisible());
    main.mCursor->trigger();  // and on again where it was
    EXPECT_TRUE(main.graph[0]->xCursor.visible);
    EXPECT_EQ(main.graph[0]->xCursor.line.y1(), 52);

    // Opening an event hides the cursor and removes the reference.
    main.graph_KeyDown(0, 45, 0);
    // The file's contents are the same as before, so what disappears does so because of the load
    // and not because of other data.
    main.loadEventFile(path("c.tellurix"));
    EXPECT_FALSE(main.xLabel->isVisible());
    EXPECT_FALSE(main.refLabel->isVisible());
    EXPECT_FALSE(main.mRemoveRef->isEnabled());
    EXPECT_FALSE(main.mCursor->isChecked());
}

// The session's view is the record of what the window shows. The reference is kept there as a
// time, and its row is worked out anew at each zoom. If it were carried on from row to row, every
// change of zoom could add a rounding step.
TEST_F(MainWindowTest, TheSessionsViewFollowsTheWindowAndTheReferenceKeepsItsTimeAcrossZooms)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("v.tellurix", cursorEvent()));  // 4 s, the trigger 0.5 s in
    setStripAreaHeight(main, 400);
    // A reference, not a copy: the checks below read the view as the window updates it.
    const MainView& view = viewerSession().view();
    EXPECT_EQ(view.rows, 400);
    EXPECT_EQ(view.stripWidth[0], main.graph[0]->width());
    EXPECT_EQ(view.timeAxisStep, 0.4);
    EXPECT_EQ(view.timeAxisFormat, "#0.0");
    EXPECT_EQ(view.gridRows.size(), main.scaleWin->labels().size());
    EXPECT_FALSE(view.cursorShown);
    EXPECT_FALSE(view.refShown);

    auto zoom = [&](int index) {
        main.zoomfaktorCombo->setCurrentIndex(index);
        emit main.zoomfaktorCombo->activated(index);
    };
    zoom(1);
    // Row 151 of 800 is 151 * 0.005 - 0.5 = 0.255 s. The row is odd so that half the rows cannot
    // hold it exactly.
    QTest::mouseClick(main.graph[0], Qt::LeftButton, {}, QPoint(5, 151));
    main.graph_KeyDown(0, 45, 0);  // the reference at row 151 of 800: 0.255 s
    EXPECT_TRUE(view.cursorShown);
    EXPECT_TRUE(view.refShown);
    EXPECT_DOUBLE_EQ(view.refTime, 0.255);
    EXPECT_DOUBLE_EQ(view.cursorTime, 0.255);

    // Each zoom puts the reference on the row of its time, however often the rows were rescaled on the way:
    // at zoom 1 the half row goes to the even one, and back at zoom 2 it is on its own row again. The cursor
    // stands on a whole row, so the readout tells how far it moved from the reference.
    const struct {
        int index, zoom, rows;
        double refRow;
        const char* readout;
    } steps[] = {{0, 1, 400, 76, "0.005"},
                 {1, 2, 800, 151, "0.005"},
                 {2, 4, 1600, 302, "0.005"},
                 {1, 2, 800, 151, "0.005"},
                 {0, 1, 400, 76, "0.005"}};
    for (const auto& z : steps) {
        SCOPED_TRACE(z.zoom);
        zoom(z.index);
        EXPECT_EQ(view.zoomFactor, z.zoom);
        EXPECT_EQ(view.rows, z.rows);
        EXPECT_DOUBLE_EQ(view.refTime, 0.255);
        for (const ChannelStrip* strip : main.graph)
            if (strip->isVisible()) {
                EXPECT_EQ(strip->refCursor.line.y1(), z.refRow);
            }
        // The first step puts the cursor on row 76 of 400, which is 0.260 s, 0.005 after the
        // reference. That time falls on whole rows at the later zooms as well, 152 and 304, so the
        // readout stays the same.
        EXPECT_EQ(main.xLabel->text(), z.readout);
        // The print view gives the reference as a share of the record, taken from its row on the
        // screen: 76 / 400 is 0.19 and 151 / 800 is 0.18875.
        EXPECT_DOUBLE_EQ(main.printView().refAt, z.refRow / z.rows);
    }

    zoom(2);
    main.VScroll1->setValue(333);
    // The start is the bar's value over its highest value plus one page: 333 / 1332 = 0.25. At
    // zoom 4 a quarter of the record is visible, so it ends at 0.5.
    EXPECT_DOUBLE_EQ(view.viewStart, 333.0 / (999 + 333));
    EXPECT_DOUBLE_EQ(view.visibleFrom, 0.25);
    EXPECT_DOUBLE_EQ(view.visibleTo, 0.5);
    main.mRemoveRef_Click();
    EXPECT_FALSE(view.refShown);
    main.mCursor_Click();
    EXPECT_FALSE(view.cursorShown);
}

// Gives each channel one constant value, so each strip holds a single vertical trace whose column
// can be computed. Colours that were set are checked beside those left at their defaults.
TEST_F(MainWindowTest, StripsAreDrawnInTheirColoursAndColumns)
{
    // Channels 1-3 share their unit, so their common scale comes from the largest peak, 3 mm/s.
    zeq& main = showViewer();
    // The colour numbers hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue, the
    // other way round from the usual RGB notation.
    options& store = Form<options>::get();
    store.bkColor[0]->setColour(0x0000FF);  // red
    store.bkColor[1]->setColour(0xFF0000);  // blue
    store.sampleColor[1]->setColour(0x00FF00);
    main.loadEventFile(writeEvent(
        "s.tellurix", event(1000, 1000, [](int ch, int) -> std::int16_t { return ch == 1 ? 3 : (ch == 2 ? -3 : 0); })));
    setStripAreaHeight(main, 300);
    const double fs = options_::manualScaleValue(1);
    EXPECT_EQ(fs, options_::manualScaleValue(2));
    EXPECT_GE(fs, 3);
    const QImage image = main.Win->grab().toImage();
    // Reads from one picture of the whole strip area, so the strip's own left edge is added to the
    // column.
    auto pixel = [&](int ch, int x, int y) { return QColor(image.pixel(main.graph[ch]->x() + x, y)); };
    const int w = main.graph[0]->width();
    EXPECT_EQ(pixel(0, 3, 150), QColor(255, 0, 0));
    EXPECT_EQ(pixel(1, 3, 150), QColor(0, 0, 255));
    EXPECT_EQ(pixel(2, 3, 150), colour::fromBgr(options::defaultBkColor));
    EXPECT_EQ(pixel(0, axis::amplitudeColumn(0, w, fs), 150), QColor(0, 0, 0));
    EXPECT_EQ(pixel(1, axis::amplitudeColumn(3, w, fs), 150), QColor(0, 255, 0));
    EXPECT_EQ(pixel(2, axis::amplitudeColumn(-3, w, fs), 150), QColor(0, 0, 0));
    // Zero lies in the middle of the strip, so a negative value must appear to the left of it.
    EXPECT_LT(axis::amplitudeColumn(-3, w, fs), w / 2);
    EXPECT_EQ(pixel(1, 0, 150), colour::fromBgr(options::defaultGridColor));
    EXPECT_EQ(pixel(1, w - 1, 150), colour::fromBgr(options::defaultGridColor));
    EXPECT_EQ(main.chTxtScale[1]->fullScale(), vb::cstr(fs));
}

// Each row has to show the extremes of all the samples it covers. With 500 samples to a row,
// drawing just one of them would almost surely miss the spike.
TEST_F(MainWindowTest, ASingleSampleSpikeShowsInTheWholeRecord)
{
    const int n = 200000, at = 123457;
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("spike.tellurix", event(n, 2000, [](int ch, int i) -> std::int16_t {
                                      return ch == 0 ? (i == at ? 100 : 0)
                                                     : (ch == 1 ? 150 : 0);  // channel 2 holds the scale above 100
                                  })));
    setStripAreaHeight(main, 400);
    ASSERT_EQ(eventData.nPoints, 400);
    const QImage strip = main.graph[0]->grab().toImage();
    const int w = strip.width();
    // The column comes from the scale in force, which channel 2 with its constant 150 keeps above
    // the spike, so the spike stays clear of the strip's edge.
    const int spikeColumn = axis::amplitudeColumn(100, w, options_::manualScaleValue(0));
    QList<int> rows;
    for (int y = 0; y < strip.height(); ++y)
        if (QColor(strip.pixel(spikeColumn, y)) == QColor(0, 0, 0))
            rows << y;
    // 200000 / 400 is 500 samples per row, and 123457 / 500 gives row 246. The list must hold that
    // row alone.
    EXPECT_EQ(rows, QList<int>{at / (n / 400)});
}

// A panel for paper is worked out at its own size from the same samples and view. The test copies
// the screen's state, builds and paints such a panel, and compares the state afterwards, since the
// strips on screen are not laid out again after a print.
TEST_F(MainWindowTest, APanelOfAnotherSizeLeavesTheScreensRowsCursorAndReference)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("p.tellurix", event(4000, 1000, [](int ch, int i) {
                                      return std::int16_t(((i * 37) % 200 - 100) * (ch + 1));
                                  })));
    setStripAreaHeight(main, 400);
    QTest::mouseClick(main.graph[0], Qt::LeftButton, {}, QPoint(5, 100));
    main.graph_KeyDown(0, 45, 0);  // the reference at row 100
    QTest::mouseClick(main.graph[0], Qt::LeftButton, {}, QPoint(5, 300));
    // A full copy of the event with its rows, so the comparison at the end covers more than the
    // fields used here.
    const EventData screen = eventData;
    const double refTime = viewerSession().view().refTime;
    const QLineF cursor = main.graph[0]->xCursor.line, value = main.graph[0]->yCursor.line;
    const QLineF reference = main.graph[0]->refCursor.line;
    const QString readout = main.xLabel->text();

    // A printout's size: its own rows of the whole record, the lines at the same times.
    std::vector<float> lo, hi;
    // The rows go into the caller's two vectors and not into those of the event, which is what
    // keeps the screen's rows as they are.
    const render::ChannelPanel panel = graph::channelPanel(0, viewerSession().view(), QSize(500, 1000), lo, hi);
    ASSERT_EQ(panel.rows, 1000);
    ASSERT_EQ(lo.size(), 1000u);
    QImage page(500, 1000, QImage::Format_RGB32);
    {
        QPainter painter(&page);
        render::drawChannelPanel(painter, page.rect(), panel);
    }
    ASSERT_EQ(panel.lines.size(), 3u);
    EXPECT_EQ(panel.lines[0].line.y1(), 250);  // reference: row 100 of 400 is row 250 of 1000
    EXPECT_EQ(panel.lines[1].line.y1(), 750);  // cursor
    // The panel's lows must equal those computed directly over all 4000 samples in 1000 rows, so
    // they are not stretched from the screen's 400.
    EXPECT_EQ(lo, sampleData::channelRows(0, 0, 4000, 1000).min);

    EXPECT_EQ(eventData, screen);  // rows, row count, previous row count, row time, extremes
    EXPECT_EQ(viewerSession().view().refTime, refTime);
    EXPECT_EQ(main.graph[0]->xCursor.line, cursor);
    EXPECT_EQ(main.graph[0]->yCursor.line, value);
    EXPECT_EQ(main.graph[0]->refCursor.line, reference);
    EXPECT_EQ(main.xLabel->text(), readout);
}

// Long events are reduced to rows from a summary of their samples. An edit has to renew that
// summary, or the next zoom would draw the old values. The spike is added after the first drawing
// for that reason.
TEST_F(MainWindowTest, AnEditOfTheSamplesShowsInTheNextZoomedRedraw)
{
    const int n = 200000, at = 77777;
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("e.tellurix", event(n, 2000, [](int ch, int) -> std::int16_t {
                                      return ch == 1 ? 150 : 0;  // channel 2 holds the shared scale
                                  })));
    setStripAreaHeight(main, 400);
    ASSERT_EQ(eventData.rowMax(0, 100), 0);  // the long rows came from the block summary of these samples
    // Channel 1 comes first in the sample vector, so the plain index is its sample 77777.
    changeSamples([&](std::vector<float>& samples) { samples[at] = 100; });
    main.zoomfaktorCombo->setCurrentIndex(1);
    emit main.zoomfaktorCombo->activated(1);
    ASSERT_EQ(eventData.nPoints, 800);
    // 200000 / 800 is 250 samples per row, so sample 77777 lies in row 311.
    const int row = at / (n / 800);
    EXPECT_EQ(eventData.rowMax(0, row), 100);
    const QImage strip = main.graph[0]->picture();
    EXPECT_EQ(QColor(strip.pixel(axis::amplitudeColumn(100, strip.width(), options_::manualScaleValue(0)), row)),
              QColor(0, 0, 0));
}

// A strip picture that is too large is left undrawn and reported once per event, however often the
// window is laid out again. The next event may report once more. When the limit is back, the
// strips appear again, and the user texts are stored as usual.
TEST_F(MainWindowTest, StripsThatCannotBeDrawnAreReportedOncePerEventAndTheProgramGoesOn)
{
    // Puts the limit back when the test ends, also when an ASSERT leaves it early. The limit is
    // global, and later tests would otherwise draw no strips.
    struct Restore {
        std::int64_t was = graph::maxPictureBytes;
        ~Restore() { graph::maxPictureBytes = was; }
    } restore;
    // One byte is less than any strip picture needs, so each of them goes over the limit.
    graph::maxPictureBytes = 1;
    zeq& main = showViewer();
    const QString file = writeEvent("f.tellurix", event(500, 1000, [](int, int i) { return std::int16_t(i); }));
    main.loadEventFile(file);
    const QStringList once{"Out of graphic memory. Try closing some windows."};
    EXPECT_EQ(messageTexts(), once);
    EXPECT_EQ(script->messages[0].title, "Tellurix Event Analysis");
    EXPECT_TRUE(main.graph[0]->picture().isNull());
    main.resize(main.width() + 40, main.height());
    // Sends the zoom signal with the factor unchanged. Together with the resize it asks for two
    // more redraws, which must stay silent.
    emit main.zoomfaktorCombo->activated(0);
    EXPECT_EQ(messageTexts(), once);

    // An event with a channel off: the message suggests more channels.
    fixtures::EventFileSpec three = event(500, 1000, [](int, int i) { return std::int16_t(i); });
    three.kinds = {1, 1, 1, 0};
    const QString other = writeEvent("three.tellurix", three);
    main.loadEventFile(other);
    ASSERT_EQ(script->messages.size(), 2);
    EXPECT_EQ(script->messages[1].text, "Out of graphic memory. Try to do the same operation with more channels "
                                        "activated \r\nor try closing some windows.");

    graph::maxPictureBytes = restore.was;
    main.Form_Resize();
    EXPECT_FALSE(main.graph[0]->picture().isNull());
    main.client->setText("kept");
    // Closing stores the text, which shows that the failed drawing did not stop the event from
    // being used and saved.
    closeViewer();
    EXPECT_EQ(readFile(other).mid(170 + 8 * 500, 5), QByteArray("kept", 5));
}

// Builds the list for the test that compares the panel texts after a load with those measured
// again. The specs repeat by hand those the tests above write, so a spec changed there has to be
// changed here as well. The names only mark a failure.
std::vector<std::pair<const char*, fixtures::EventFileSpec>> fixtureEvents()
{
    using T = MainWindowTest;
    std::vector<std::pair<const char*, fixtures::EventFileSpec>> all;
    // One spec is changed step by step. The list stores a copy each time, so later changes do not
    // reach the entries already added.
    fixtures::EventFileSpec panel;
    panel.units = {2, 2, 2, 6};
    all.emplace_back("panels", panel);
    panel.kinds = {1, 1, 1, 0};
    panel.units = {2, 2, 3, 6};
    all.emplace_back("panels, channel 4 off", panel);
    // The units of the entry before still hold, so this event too has a third unit among channels
    // 1-3 and no vector line.
    panel.kinds = {1, 9, 1, 1};
    all.emplace_back("panels, unknown sensor", panel);
    all.emplace_back("menus", T::event(400, 1000, [](int, int i) { return std::int16_t(i % 7); }));
    all.emplace_back("open a", T::event(300, 1000, [](int ch, int i) { return std::int16_t(ch * i); }));
    all.emplace_back("open b", T::event(500, 1000, [](int, int i) { return std::int16_t(-i); }));
    all.emplace_back("failures", T::event(600, 1000, [](int, int i) { return std::int16_t(i % 50); }));
    // One sample above the limit of the large-data warning, so loading it also brings up that
    // message, which the panel comparison does not look at.
    all.emplace_back("large data", T::event(150001, 2000, [](int, int i) { return std::int16_t(i & 1023); }));
    all.emplace_back("user info", T::event(100, 1000, [](int, int i) { return std::int16_t(i); }));
    all.emplace_back("more", T::event(50, 1000, [](int, int) { return std::int16_t(1); }));
    all.emplace_back("zoom", T::event(4000, 1000, [](int ch, int i) { return std::int16_t((i % 100) * (ch + 1)); }));
    all.emplace_back("hidden panels", T::event(2000, 1000, [](int, int i) { return std::int16_t(i % 300); }));
    all.emplace_back("cursor", cursorEvent());
    all.emplace_back(
        "colours", T::event(1000, 1000, [](int ch, int) -> std::int16_t { return ch == 1 ? 3 : (ch == 2 ? -3 : 0); }));
    all.emplace_back("spike", T::event(200000, 2000, [](int ch, int i) -> std::int16_t {
                         return ch == 0 ? (i == 123457 ? 100 : 0) : (ch == 1 ? 150 : 0);
                     }));
    all.emplace_back("panel size", T::event(4000, 1000, [](int ch, int i) {
                         return std::int16_t(((i * 37) % 200 - 100) * (ch + 1));
                     }));
    all.emplace_back("screenshot", T::dampedSines());
    return all;
}

}  // namespace
