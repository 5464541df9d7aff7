// Start-up and shut-down of TellurixPC, its settings, and the menus.
#include "controlhome.h"

#include "comm/control/about.h"
#include "comm/control/select_language.h"
#include "platform/settingsstore.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

namespace {

class Startup : public ControlHome {
protected:
    // Asks a temporary store for its path, so the tests write and delete the very file the program
    // reads.
    QString settingsFile() const { return SettingsStore().fileName(); }
    // The folder below the home directory that the program falls back on, and creates, when the
    // settings name no usable one.
    QString defaultData() const { return userPath("ProjectData"); }
    // The object name of the modal window `open` shows; the window is closed again at once.
    static QString modalOpenedBy(const std::function<void()>& open)
    {
        QString shown;
        // A modal window blocks open() until it is closed, so the look at it is queued beforehand.
        // The timer fires inside the window's own event loop, notes the name and closes the
        // window, which lets open() return.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = w->objectName();
                w->close();
            }
        });
        open();
        // When no window opened, the timer is still pending here. It has to run now, while `shown`
        // exists, because its lambda refers to that local variable; the result is then an empty
        // string.
        QCoreApplication::processEvents();
        return shown;
    }
};

}  // namespace

TEST_F(Startup, CorruptSettingsMissingLanguageAndMissingDataFolderGiveDefaults)
{
    // The length is given explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    writeFile(settingsFile(), QByteArray("\x01\xFF[Settings\r\n=\r\n[Settings]\r\nDebug=yes\r\nNullSel=abc\r\n"
                                         "DontShowAppPathWarning=maybe\r\nDataPath=/nonexistent/data\r\n"
                                         "LanguageFile=/nonexistent/french.txt\r\n\x00\x00garbage",
                                         150));
    // Without these two checks the test would also pass if the damaged file were not read at all,
    // since that gives defaults too.
    ASSERT_EQ(SettingsStore().get("Debug", ""), "yes") << "the values that do not convert are read";
    ASSERT_EQ(SettingsStore().get("NullSel", ""), "abc");
    // With this file gone as well as the one the settings name, the captions have to come from the
    // program itself.
    QFile::remove(path("language/english.txt"));
    mainform main;
    const MainControls controls(main);
    main.Form_Load();
    main.show();
    QCoreApplication::processEvents();

    EXPECT_TRUE(script->messages.isEmpty()) << script->messages.value(0).text.toStdString();
    EXPECT_EQ(main.windowTitle(), "Tellurix-PC: not connected");
    EXPECT_EQ(controls.contact_butt->text(), "Connect");
    EXPECT_EQ(Setups::instance().NullSel, 1);
    EXPECT_FALSE(mainform::DebugSetting);
    EXPECT_FALSE(controls.debug_text1->isVisibleTo(&main));
    // 8160 is the height without debug mode, so "yes" did not count as True; with debug mode the
    // window is 8790 high.
    EXPECT_EQ(main.height(), twips::toPixels(8160));
    EXPECT_EQ(main.width(), twips::toPixels(11850));
    EXPECT_FALSE(GLOBAL::DontShowAppPathWarning);
    EXPECT_TRUE(QFileInfo(defaultData()).isDir()) << "the default data folder is created";
    EXPECT_EQ(main.Dir1Path(), defaultData());
    EXPECT_EQ(SettingsStore().get("DataPath", ""), defaultData()) << "the scan at start-up remembers the folder";
    EXPECT_FALSE(main.session().Timer2->isActive());
    EXPECT_TRUE(main.session().Timer1->isActive());
    EXPECT_FALSE(controls.mNewSoftware->isVisible());
    EXPECT_EQ(controls.trigg_level[3]->text(), "---");
    // Two dots mean a version of three parts; the numbers themselves are left open so that a new
    // version does not break the test.
    EXPECT_EQ(controls.lblVersion->text().count('.'), 2);
}

TEST_F(Startup, DataFolderMessagesOnlyWhereTheyHelp)
{
    const struct {
        const char* name;
        QByteArray instruments;  // "" = an empty database
        bool homeIsAFile;
        QString message;  // "" = none
    } cases[] = {
        {"empty database", "", false, ""},
        {"instrument with its folder", "[1234]\r\nDatapath=%H\r\nPosition=\r\nLeafFolder=No\r\n", false, ""},
        {"instrument whose folder is gone", "[1234]\r\nDatapath=/gone/1234/\r\nPosition=\r\nLeafFolder=No\r\n", false,
         "Data path not found: /gone/1234/"},
        {"default folder that cannot be made", "", true, "Data folder could not be created: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->messages.clear();
        // The instrument database is kept between forms, so it is released here to make the next
        // Form_Load read this case's file.
        InstrDBase::release();
        QFile::remove(settingsFile());  // the folder the last case listed is remembered
        QFile::remove(path("Instruments.ini"));
        // An empty string leaves the file absent. Otherwise %H becomes the home folder, which
        // exists, so only the /gone path can be reported.
        if (!c.instruments.isEmpty())
            writeFile(path("Instruments.ini"), QByteArray(c.instruments).replace("%H", userHome().toUtf8()));
        // A folder cannot be created below a regular file, not even by root, so this fails
        // whatever rights the test runs with.
        if (c.homeIsAFile) {
            writeFile(path("home-file"), "not a folder");
            qputenv("HOME", path("home-file").toLocal8Bit());
        }
        mainform main;
        main.Form_Load();
        // Restored before the checks, because a failing ASSERT leaves the function at once and
        // later tests would inherit the wrong home.
        qputenv("HOME", userHome().toLocal8Bit());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script->messages.isEmpty()) << script->messages.value(0).text.toStdString();
        } else {
            ASSERT_EQ(script->messages.size(), 1);
            // Compares the beginning only, since the message about the default folder goes on
            // after the given text.
            EXPECT_TRUE(script->messages[0].text.startsWith(c.message)) << script->messages[0].text.toStdString();
        }
    }
}

TEST_F(Startup, ExitAndTheCloseBoxWriteTheSettings)
{
    // Two instruments, so that the remembered 2345 is at row 1 and cannot be mistaken for a
    // default selection of row 0.
    writeFile(path("Instruments.ini"), "[1234]\r\nDatapath=/d/\r\nPosition=\r\nLeafFolder=No\r\n\r\n"
                                       "[2345]\r\nDatapath=/e/\r\nPosition=\r\nLeafFolder=No\r\n");
    writeFile(path("language/test.txt"), "[MainForm]\r\nbConnect=Verbinden\r\n");
    const struct {
        const char* name;
        std::function<void(mainform&)> end;
    } endings[] = {
        {"File/Exit", [](mainform& m) { m.mExit_Click(); }},
        {"close box", [](mainform& m) { m.Form_Unload(); }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        // Each ending starts from scratch: a kept database or setup form would carry the first
        // pass's values into the second.
        QFile::remove(settingsFile());
        InstrDBase::release();
        Setups::release();
        writeFile(settingsFile(), ("[Settings]\r\nDebug=True\r\nDBsettings=2345\r\nLanguageFile=" +
                                   path("language/test.txt") + "\r\nNullSel=4\r\nDataPath=" + home() + "\r\n")
                                      .toUtf8());
        mainform main;
        const MainControls controls(main);
        main.Form_Load();
        EXPECT_EQ(controls.contact_butt->text(), "Verbinden");
        EXPECT_EQ(main.height(), twips::toPixels(8790)) << "debug mode: the tall window";
        EXPECT_TRUE(controls.debug_text1->isVisibleTo(&main));
        EXPECT_EQ(controls.cboInstruments->currentIndex(), 1) << "the remembered instrument";
        EXPECT_EQ(InstrDBase::instance().SerialNumber(), "2345");
        // The port goes from 4 to 6 and debug from True to False, so the values found afterwards
        // must have been written by the ending and not left over from the file above.
        Setups::instance().NullSel = 6;
        main.set_debug(false);
        EXPECT_EQ(main.height(), twips::toPixels(8160));
        // In the tests the end of the program arrives as this exception, which leaves the form
        // alive until the loop body ends.
        EXPECT_THROW(e.end(main), ui::Terminated);

        // A new store, opened after the ending, reads what was really saved.
        SettingsStore store;
        EXPECT_EQ(store.get("Debug", ""), "False");
        EXPECT_EQ(store.get("DBsettings", ""), "2345");
        EXPECT_EQ(store.get("NullSel", ""), "6");
        EXPECT_EQ(store.get("LanguageFile", ""), path("language/test.txt"));
        EXPECT_EQ(store.get("DataPath", ""), home()) << "written by the saved-file list only";
    }
}

TEST_F(Startup, MenusOpenTheirWindowsUnlessBusyOrConnected)
{
    mainform main;
    const MainControls controls(main);
    main.Form_Load();
    main.show();
    EXPECT_EQ(modalOpenedBy([&] { controls.mabout->trigger(); }), "About");
    EXPECT_EQ(modalOpenedBy([&] { controls.mGeneralSetup->trigger(); }), "Setups");
    EXPECT_EQ(modalOpenedBy([&] { controls.mlanguage->trigger(); }), "select_language");
    EXPECT_FALSE(main.busy()) << "the hourglass ends with the window";

    // Pointer 11 makes the form busy until it is set to 0 again; in between the menu items are
    // triggered but must open nothing.
    main.set_mouse_pointer(11);  // a long operation runs
    EXPECT_EQ(modalOpenedBy([&] { controls.mabout->trigger(); }), "");
    EXPECT_EQ(modalOpenedBy([&] { controls.mGeneralSetup->trigger(); }), "");
    EXPECT_EQ(modalOpenedBy([&] { controls.mlanguage->trigger(); }), "");
    main.set_mouse_pointer(0);

    // A connection blocks the setup only, while a running operation blocks all three windows.
    prot::state.Connected = true;
    EXPECT_EQ(modalOpenedBy([&] { controls.mGeneralSetup->trigger(); }), "") << "no setup while connected";
    EXPECT_EQ(modalOpenedBy([&] { controls.mabout->trigger(); }), "About");
    // This state is shared by the whole process, so it is put back before the test goes on.
    prot::state.Connected = false;

    // The hidden software item only asks; the answer changes nothing.
    script->messages.clear();
    // Called directly because the menu item is not visible to the user.
    main.mNewSoftware_Click();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "Are you sure you want to load new software into the connected instrument?");
    EXPECT_EQ(script->messages[0].buttons, ui::Buttons::YesNo);
}

TEST_F(Startup, SetupOpensAtItsOwnSizeCentredEveryTimeAndAboutGivesTheMakersAddresses)
{
    mainform main;
    const MainControls controls(main);
    main.Form_Load();
    main.show();
    // What a modal window looks like while it shows; closed again at once.
    auto whileShown = [](const std::function<void()>& open, const std::function<void(QWidget&)>& look) {
        // Stays false when no modal window appears, so the callers' ASSERT_TRUE fails instead of
        // going on without measurements. The inspection runs before the close, while the window
        // still has its shown geometry.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen = true;
                look(*w);
                w->close();
            }
        });
        open();
        QCoreApplication::processEvents();
        return seen;
    };
    // Filled once per showing, giving two frames to compare; each holds position and size
    // including the window border.
    QList<QRect> setups;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            whileShown([&] { controls.mGeneralSetup->trigger(); }, [&](QWidget& w) { setups << w.frameGeometry(); }));
    EXPECT_EQ(setups[0], setups[1]) << "the first showing as every later one";
    // 640 by 480 is the size Qt gives a top-level window that has no size of its own yet.
    EXPECT_NE(setups[0].size(), QSize(640, 480)) << "not the size of a window never laid out";
    // A few pixels of tolerance, as the centre of a rectangle is rounded to whole pixels.
    EXPECT_LE(std::abs(setups[0].center().x() - main.frameGeometry().center().x()), 5) << "centred";
    EXPECT_LE(std::abs(setups[0].center().y() - main.frameGeometry().center().y()), 5) << "centred";

    QStringList texts;
    ASSERT_TRUE(whileShown([&] { controls.mabout->trigger(); },
                           [&](QWidget& w) {
                               // The texts are copied out while the window is open and searched
                               // after it has closed.
                               for (const QLabel* label : w.findChildren<QLabel*>())
                                   texts << label->text();
                           }));
    EXPECT_TRUE(texts.contains("support@tellurix.example")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("https://www.tellurix.example")) << texts.join('|').toStdString();
}
