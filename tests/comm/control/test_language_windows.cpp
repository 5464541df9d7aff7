// The main window's texts, the language chooser, the About box, and a language switch that re-captions every
// open window.
#include "controlhome.h"

#include "comm/control/about.h"
#include "comm/control/select_language.h"
#include "platform/shell.h"

#include <QTest>

using shared_language_muck::change_language;
using shared_language_muck::languageFilePath;
namespace modems = shared_modem_muck;

namespace {

class LanguageWindows : public ControlHome {};

// The parameter type fixes the row at seven labels, and the result keeps the array's order, so two
// rows compare equal only when each position holds the same text.
QStringList texts(const std::array<QLabel*, 7>& heads)
{
    QStringList t;
    for (const QLabel* l : heads)
        t << l->text();
    return t;
}

}  // namespace

TEST_F(LanguageWindows, MainWindowTextsWithoutALanguageFile)
{
    // The file is removed first and its path then made current, so the texts below are the ones
    // used when a key can't be read. load_language() is called by hand because nothing in this
    // test runs Form_Load().
    QFile::remove(path("language/english.txt"));
    change_language(path("language/english.txt"));
    mainform main;
    const MainControls controls(main);
    main.load_language();
    EXPECT_EQ(main.windowTitle(), "Tellurix-PC: not connected");
    EXPECT_EQ(controls.contact_butt->text(), "Connect");
    EXPECT_EQ(controls.channel_label[2]->text(), "T :");
    EXPECT_EQ(controls.channel_label[3]->text(), "L :");
    EXPECT_EQ(texts(controls.Label1),
              QStringList({"SN", "Event", "Date and time", "max V", "max L", "max T", "max MIC"}));
    EXPECT_EQ(texts(controls.Label2), texts(controls.Label1));
    // An ASSERT, because the next lines index entries 0 and 19: a shorter list must end the test
    // here and not be read past its end.
    ASSERT_EQ(main.unitName.size(), 20);
    // The micro sign is built from its code point, so the comparison doesn't depend on the
    // encoding of this source file.
    EXPECT_EQ(main.unitName[0], QString(QChar(0xB5)) + "m");
    EXPECT_EQ(main.unitName[19], "undef");
    EXPECT_EQ(main.standardName, QStringList({"US", "SE", "NO", "DIN", "INTNTL"}));
    // Without a file these two texts have separate defaults. With one, the single key eModemFind
    // sets both, as the language switch test shows.
    EXPECT_EQ(modems::search.eCantFindModem, "Can't find modem: ");
    EXPECT_EQ(modems::search.eModemFind, "modem find error");
    EXPECT_EQ(main.lSaveEvent + " " + main.lAs, "Save event as");
}

TEST_F(LanguageWindows, SwitchReCaptionsEveryOpenWindow)
{
    mainform main;
    const MainControls controls(main);
    // The connected state is set directly and no port is opened: the title and the button caption
    // are taken from the session's flag and serial text.
    main.session().ConnectedState = true;
    main.session().InstrumentSerialText = "1234";
    main.show();
    InstrDBase& db = InstrDBase::instance();
    db.show();
    Setups& setup = Setups::instance();
    setup.show();
    // About and the chooser take the main window as parent but live on the stack. They must stay
    // declared after `main`: they are then destroyed first and leave its child list before it
    // could delete them.
    About about(&main);
    about.show();
    select_language chooser(&main);
    chooser.show();
    // From here on load_language() isn't called: the switch itself has to reach the windows
    // already open. This first one gives the starting captions, so that the later changes can only
    // come from test.txt.
    change_language(path("language/english.txt"));
    EXPECT_EQ(main.windowTitle(), "Tellurix-PC: connected to instrument 1234");
    EXPECT_EQ(controls.contact_butt->text(), "Disconnect");

    // Each section serves a different window or group of texts, with one or a few keys, so a
    // window left out of the switch shows up as a single failing line below.
    writeFile(path("language/test.txt"),
              "[MainForm]\r\nCaptionConnected=Verbunden mit\r\nbDisConnect=Trennen\r\nfChannel2=L\r\n"
              "[ModemInit]\r\neModemFind=Modem fehlt:\r\n"
              "[InstrDBase]\r\ninstrDBCaption=Instrumente\r\n"
              "[GeneralSetup]\r\ncaption=PC-Einstellungen\r\n"
              "[about]\r\nversion=Fassung\r\n"
              "[Language]\r\ncaption=Sprache\r\n"
              "[General]\r\nok=&Gut\r\n");
    // The chooser was shown before test.txt was written, so the list has to be loaded again or
    // findItems() comes back empty. The ASSERT then guards found[0].
    chooser.Form_Load();  // the list as the menu would show it now
    const auto found = chooser.file_list->findItems("test.txt", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    chooser.Form_Activate();
    chooser.file_list->setCurrentItem(found[0]);
    QTest::mouseClick(chooser.ok_butt, Qt::LeftButton);

    EXPECT_EQ(languageFilePath(), path("language/test.txt"));
    // The key replaces all the text before the serial number, program name included: "Verbunden
    // mit", a blank, then "1234".
    EXPECT_EQ(main.windowTitle(), "Verbunden mit 1234");
    EXPECT_EQ(controls.contact_butt->text(), "Trennen");
    EXPECT_EQ(controls.channel_label[2]->text(), "L :") << "the key names both places alike";
    EXPECT_EQ(controls.Label2[4]->text(), "max L");
    EXPECT_EQ(modems::search.eModemFind, "Modem fehlt:");
    // The same key with a blank added, since the modem's name is to follow. The text above it gets
    // the value as it stands in the file.
    EXPECT_EQ(modems::search.eCantFindModem, "Modem fehlt: ");
    EXPECT_EQ(db.windowTitle(), "Instrumente");
    EXPECT_EQ(setup.windowTitle(), "PC-Einstellungen");
    // Only the start is compared, because the program version and date follow the translated word.
    EXPECT_TRUE(about.Label9->text().startsWith("Fassung ")) << about.Label9->text().toStdString();
    EXPECT_EQ(chooser.windowTitle(), "Sprache");
    // text() returns the ampersand too: it marks the shortcut key and isn't drawn as a character.
    EXPECT_EQ(chooser.ok_butt->text(), "&Gut");
    // instance() only hands out a reference, so leaving the scope doesn't close this window as it
    // does the local ones.
    setup.close();
}

TEST_F(LanguageWindows, ChooserKeepsTheLanguageOnCancelNoSelectionOrAVanishedFile)
{
    // The current language has a title of its own, "Sprache", so an unwanted switch shows in the
    // window as well as in the path.
    writeFile(path("language/test.txt"), "[Language]\r\ncaption=Sprache\r\n");
    change_language(path("language/test.txt"));
    const struct {
        const char* what;
        std::function<void(select_language&)> act;
    } cases[] = {
        {"cancel",
         [](select_language& c) {
             // A row is made current first, so that Cancel has a choice to discard.
             c.file_list->setCurrentRow(0);
             QTest::mouseClick(c.cancel_butt, Qt::LeftButton);
         }},
        {"OK with nothing selected",
         [](select_language& c) {
             // Clearing the selection leaves the current item in place, so both are cleared. The
             // handler is called directly and runs whatever state the button is in.
             c.file_list->clearSelection();
             c.file_list->setCurrentItem(nullptr);
             c.ok_butt_Click();
         }},
        {"a file deleted after it was listed",
         [this](select_language& c) {
             // The order matters: the file must exist while Form_Load() builds the list and be
             // gone before the double click. Its caption "Weg" would appear in the title if the
             // switch went through after all.
             writeFile(path("language/gone.txt"), "[Language]\r\ncaption=Weg\r\n");
             c.Form_Load();
             c.file_list->setCurrentItem(c.file_list->findItems("gone.txt", Qt::MatchExactly).value(0));
             QFile::remove(path("language/gone.txt"));
             c.file_list_DblClick();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select_language chooser;
        chooser.show();
        c.act(chooser);
        EXPECT_EQ(languageFilePath(), path("language/test.txt"));
        EXPECT_EQ(chooser.windowTitle(), "Sprache");
        // Every way out closes the dialog, including the two where no language could be taken.
        EXPECT_FALSE(chooser.isVisible());
    }
}

TEST_F(LanguageWindows, AboutShowsVersionAndDateAndMailsWithThem)
{
    // The parts are shown as plain numbers: "2.01.0" becomes "2.1.0", both in the label and in the
    // mail subject.
    QCoreApplication::setApplicationVersion("2.01.0");
    writeFile(path("TellurixPC"), "program");
    QFile f(path("TellurixPC"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The date shown is this file's modification date. It is set after the content was written,
    // since a later write would replace it, and noon keeps the day the same if the time is shifted
    // by a few hours.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2010, 3, 5), QTime(12, 0)), QFileDevice::FileModificationTime));
    f.close();
    QList<QUrl> opened;
    // The launcher only records the address and reports success, so no mail program or browser
    // starts.
    shell::setLauncher({nullptr, [&](const QUrl& url) {
                            opened << url;
                            return true;
                        }});
    About about;
    EXPECT_EQ(about.Label9->text(), "Version 2.1.0      2010-03-05");
    QTest::mouseClick(about.Label1, Qt::LeftButton);
    QTest::mouseClick(about.Web_Address, Qt::LeftButton);
    // The launcher holds a reference to the local list `opened`, so it is taken out before the
    // ASSERT below, which could leave the test early.
    shell::setLauncher({});
    QCoreApplication::setApplicationVersion({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    // Decoded in full, because blanks are percent-encoded inside an address. The subject repeats
    // the label's version and date, with the same run of blanks between them.
    EXPECT_EQ(opened[0].query(QUrl::FullyDecoded),
              "subject=Tellurix PC support, program version 2.1.0      2010-03-05");
    EXPECT_EQ(opened[1], QUrl(About::WebAddress));
}

// Pictures of every window, for a look by eye: set TELLURIX_SCREENSHOTS to a folder.
TEST_F(LanguageWindows, Screenshots)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "TELLURIX_SCREENSHOTS not set";
    writeTwoModemStore();
    // Written before the main form loads and before the record is selected. The second record has
    // an empty Position, the first has the "Bridge" checked below.
    writeFile(path("Instruments.ini"), ("[1234]\r\nDatapath=" + userHome() +
                                        "/\r\nPosition=Bridge\r\nLeafFolder=No\r\n"
                                        "\r\n[2345]\r\nDatapath=" +
                                        userHome() + "/\r\nPosition=\r\nLeafFolder=No\r\n")
                                           .toUtf8());
    mainform main;
    const MainControls controls(main);
    main.Form_Load();
    main.set_debug(true);
    controls.file_event_list->addItem("1234  7    2023-04-15 09:30:05    12.3     4.5    0.8  101.2");
    main.show();
    // Lets the pending show and layout events run, so that the picture has the final sizes.
    QCoreApplication::processEvents();
    main.grab().save(folder + "/mainform.png");
    InstrDBase& db = InstrDBase::instance();
    db.setCurrRec("1234");
    db.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(db.txtPosition->text(), "Bridge");
    EXPECT_TRUE(script->messages.isEmpty());
    db.grab().save(folder + "/instrdbase.png");
    Setups& setup = Setups::instance();
    setup.show();
    QCoreApplication::processEvents();
    setup.grab().save(folder + "/setups.png");
    setup.close();
    About about;
    about.show();
    about.grab().save(folder + "/about.png");
    select_language chooser;
    chooser.show();
    chooser.grab().save(folder + "/select_language.png");
}
