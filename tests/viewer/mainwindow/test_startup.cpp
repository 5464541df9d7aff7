// Start-up and shut-down of the viewer: "zeqz.ini", the language choice, the window geometry against the work
// area, the command line and the close sequence.
#include "mainwindowfixture.h"

#include "viewer/analysis/frqform.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/windowplace.h"
#include "viewer/session/viewersession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>

namespace {

class StartupTest : public MainWindowTest {
protected:
    QString zeqz() const { return path("zeqz.ini"); }
    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Where a window stands as the settings keep it: the frame's position and the inner size.
    static QRect place(const QWidget& w) { return QRect(w.pos(), w.size()); }
};

TEST_F(StartupTest, StartsWithoutIniFilesWritesZeqzOnCloseAndStartsAgainFromIt)
{
    zeq& main = Form<zeq>::get();
    EXPECT_EQ(ini::state().languageFile, "english.txt");
    EXPECT_EQ(main.windowTitle(), "Tellurix Event Analysis");
    EXPECT_EQ(place(main), QRect(1, 1, 600, 400));  // 9000 x 6000 twips at 10, 10
    EXPECT_EQ(mainGlobals.ampDivisions, 7);
    EXPECT_EQ(eventData.fileType, fileNone);
    EXPECT_FALSE(frqFormOpen);
    EXPECT_FALSE(main.mSavePicture->isEnabled());
    EXPECT_FALSE(main.mSavePictureZoomed->isEnabled());
    EXPECT_FALSE(main.debugmenu->menuAction()->isVisible());
    EXPECT_TRUE(main.startPicture->isVisibleTo(&main));
    EXPECT_FALSE(main.loadingLabel->isVisibleTo(&main));
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(QFile::exists(zeqz()));

    main.resize(700, 500);
    closeViewer();
    EXPECT_FALSE(QFile::exists(path("option.ini")));  // only the options dialog writes it
    EXPECT_EQ(fileLines(zeqz()),
              QStringList({"[general]", "language=english.txt", "sizeLeft=15", "sizeTop=15", "sizeWidth=10500",
                           "sizeHeight=7500", "winstate=0", "[fft]", "fftsizeLeft=10", "fftsizeTop=10",
                           "fftsizeWidth=9000", "fftsizeHeight=6000", "fftwinstate=0", "fftwindow=0", "fftspectra=0"}));

    zeq& again = Form<zeq>::get();
    EXPECT_EQ(place(again), QRect(1, 1, 700, 500));
}

TEST_F(StartupTest, StartScreenCoversTheInnerAreaWithTheWelcomeTextCentred)
{
    zeq& main = Form<zeq>::get();
    main.show();
    main.resize(640, 480);
    const QWidget* inner = main.centralWidget();
    EXPECT_EQ(main.startPicture->geometry(), QRect(QPoint(0, 0), inner->size()));
    const QRect label = main.welcomeLabel->geometry();
    EXPECT_LE(std::abs(label.center().x() - inner->width() / 2), 1);
    EXPECT_LE(std::abs(label.center().y() - inner->height() / 2), 1);
    zeq_::showLoadingScreen();
    EXPECT_FALSE(main.welcomeLabel->isVisible());
    EXPECT_TRUE(main.loadingLabel->isVisible());
    zeq_::hideStartPicture();
    EXPECT_FALSE(main.startPicture->isVisible());
}

TEST_F(StartupTest, StoredGeometryIsFittedToTheWorkArea)
{
    const int areaW = workArea().width() * 15;
    const int areaH = workArea().height() * 15;
    const QMargins frame = windowplace::estimatedFrame;
    const struct {
        QByteArray general;
        QRect expected;
    } cases[] = {
        {"sizeWidth=7500\r\nsizeHeight=4500\r\nsizeleft=150\r\nsizeTop=300\r\n", QRect(10, 20, 500, 300)},
        // Too wide: the work-area width at 0, whatever sizeleft says; the height is judged on its own.
        {"sizeWidth=" + QByteArray::number(areaW + 15) + "\r\nsizeHeight=4500\r\nsizeleft=150\r\nsizeTop=300\r\n",
         QRect(0, 20, areaW / 15, 300)},
        // Exactly the work-area width fits and keeps its left edge.
        {"sizeWidth=" + QByteArray::number(areaW) + "\r\nsizeHeight=" + QByteArray::number(areaH + 30) +
             "\r\nsizeleft=150\r\nsizeTop=300\r\n",
         QRect(10, 0, areaW / 15, areaH / 15)},
        // A position off the screen, its title bar out of grasp, with a size that fits: the whole window on the
        // screen at the nearest place, its frame (not drawn yet: the estimate) included.
        {"sizeWidth=1500\r\nsizeHeight=1500\r\nsizeleft=-3000\r\nsizeTop=90000\r\n",
         QRect(workArea().left(), workArea().bottom() + 1 - 100 - frame.top() - frame.bottom(), 100, 100)},
        // Half off the left edge and with its title bar still to hand, it stays where it was.
        {"sizeWidth=7500\r\nsizeHeight=4500\r\nsizeleft=-3000\r\nsizeTop=300\r\n", QRect(-200, 20, 500, 300)},
        // What is not a number takes the key's default instead of stopping the start.
        {"sizeWidth=wide\r\nsizeHeight=\r\nsizeleft=left\r\nsizeTop=1e2x\r\n", QRect(1, 1, 600, 400)},
        // A size under half a pixel would make a window of no width or height: the default instead. Half a pixel
        // and more is one pixel.
        {"sizeWidth=1\r\nsizeHeight=7\r\nsizeleft=150\r\nsizeTop=300\r\n", QRect(10, 20, 600, 400)},
        {"sizeWidth=8\r\nsizeHeight=8\r\nsizeleft=150\r\nsizeTop=300\r\n", QRect(10, 20, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general.toStdString());
        writeFile(zeqz(),
                  "[general]\r\n" + c.general + "[fft]\r\nfftsizeWidth=abc\r\nfftwinstate=300\r\nfftwindow=2\r\n");
        forms::unloadAll();
        Global::resetGlobalInitForTests();
        zeq& main = Form<zeq>::get();
        EXPECT_EQ(place(main), c.expected);
        EXPECT_EQ(viewerSession().analysis().fftSettings.fftsizeWidth, 9000);
        EXPECT_EQ(viewerSession().analysis().fftSettings.fftwinstate, 0);
        EXPECT_EQ(viewerSession().analysis().fftSettings.fftwindow, 2);
        EXPECT_TRUE(script->messages.isEmpty());
    }
}

// Found by fuzzing: positions of 1e12 in "zeqz.ini" were converted to whole pixels out of range at start-up.
// A position that is no finite number within the screen's reach (32767 pixels) takes its key's default; one
// within reach but off the screen opens whole on it, the main and the spectrum window alike.
TEST_F(StartupTest, PositionsBeyondTheScreensReachTakeTheirDefaults)
{
    // The top-right corner, the whole frame (not drawn yet: the estimate) on the screen: the main window's
    // 500 pixels wide inside, the spectrum window's 400.
    const QMargins frame = windowplace::estimatedFrame;
    const QPoint topRight(workArea().right() + 1 - 500 - frame.left() - frame.right(), workArea().top());
    const QPoint spectraTopRight = topRight + QPoint(100, 0);
    const struct {
        QByteArray left, top;
        QPoint expected;
        std::int32_t fftLeft, fftTop;
    } cases[] = {
        {"1e12", "-1e12", {1, 1}, 10, 10},  // the fuzzer's file
        {"-1e12", "1e300", {1, 1}, 10, 10},
        {"1e400", "-1e400", {1, 1}, 10, 10},               // beyond a double: not a number
        {"491505", "-491505", topRight, 491505, -491505},  // 32767 pixels: still within reach
        {"491520", "-491520", {1, 1}, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.toStdString() + " " + c.top.toStdString());
        writeFile(zeqz(), "[general]\r\nsizeWidth=7500\r\nsizeHeight=4500\r\nsizeleft=" + c.left +
                              "\r\nsizeTop=" + c.top + "\r\n[fft]\r\nfftsizeleft=" + c.left +
                              "\r\nfftsizeTop=" + c.top + "\r\nfftsizeWidth=6000\r\nfftsizeHeight=4500\r\n");
        forms::unloadAll();
        Global::resetGlobalInitForTests();
        zeq& main = Form<zeq>::get();
        EXPECT_EQ(place(main), QRect(c.expected, QSize(500, 300)));
        EXPECT_EQ(viewerSession().analysis().fftSettings.fftsizeLeft, c.fftLeft);
        EXPECT_EQ(viewerSession().analysis().fftSettings.fftsizeTop, c.fftTop);
        EXPECT_EQ(place(Form<frqForm>::get()).topLeft(), c.fftLeft == 10 ? QPoint(1, 1) : spectraTopRight);
        EXPECT_TRUE(script->messages.isEmpty());
    }
}

// The settings keep the frame's position: a window opens where it closed, with its title bar, and the
// defaults (10 twips) put the whole frame on the screen.
TEST_F(StartupTest, WindowsReopenWithTheirFramesWhereTheyClosed)
{
    zeq& main = Form<zeq>::get();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(main.pos(), QPoint(1, 1));
    EXPECT_EQ(main.frameGeometry().topLeft(), QPoint(1, 1));
    frqForm& spectra = Form<frqForm>::get();
    spectra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spectra));
    EXPECT_EQ(spectra.frameGeometry().topLeft(), QPoint(1, 1));

    main.move(120, 80);
    spectra.move(200, 150);
    spectra.resize(420, 320);
    QCoreApplication::processEvents();
    const QRect mainFrame = main.frameGeometry(), spectraFrame = spectra.frameGeometry();
    EXPECT_EQ(mainFrame.topLeft(), QPoint(120, 80));
    closeViewer();
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "general", "sizeLeft", ""), "1800");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "general", "sizeTop", ""), "1200");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftsizeLeft", ""), "3000");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftsizeTop", ""), "2250");

    zeq& again = Form<zeq>::get();
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    frqForm& spectraAgain = Form<frqForm>::get();
    spectraAgain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spectraAgain));
    EXPECT_EQ(again.frameGeometry(), mainFrame);
    EXPECT_EQ(spectraAgain.frameGeometry(), spectraFrame);
}

TEST_F(StartupTest, LanguageChoiceFallsBackToEnglish)
{
    writeLanguage("german.txt", "[zeq]\r\nwelcome=Willkommen bei\r\n");
    const struct {
        const char* stored;  // nullptr: no key
        const char* languageFile;
        const char* message;
    } cases[] = {
        {nullptr, "english.txt", nullptr},
        {"german.txt", "german.txt", nullptr},
        {"GERMAN.TXT", "german.txt", nullptr},  // the letter case of the file on disk wins
        {"french.txt", "english.txt", "Language french.txt not found.\r\nDefaulting to English."},
        {"", "english.txt", "Language  not found.\r\nDefaulting to English."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        writeFile(zeqz(), c.stored ? QByteArray("[general]\r\nlanguage=") + c.stored + "\r\n" : QByteArray());
        forms::unloadAll();
        Global::resetGlobalInitForTests();
        script->messages.clear();
        zeq& main = Form<zeq>::get();
        EXPECT_EQ(ini::state().languageFile, c.languageFile);
        EXPECT_EQ(ini::state().languageFilePath, path(QString("language/") + c.languageFile));
        EXPECT_EQ(messageTexts(), c.message ? QStringList{c.message} : QStringList{});
        if (QString(c.languageFile) == "german.txt") {
            EXPECT_EQ(main.welcomeLabel->text(), "Willkommen bei Tellurix Event Analysis");
        }
        closeViewer();
        EXPECT_EQ(ini::iniReadFrom(zeqz(), "general", "language", ""), c.languageFile);
    }
}

TEST_F(StartupTest, MissingEnglishEndsTheProgramBeforeAnythingIsWritten)
{
    QFile::remove(path("language/english.txt"));
    writeFile(zeqz(), "[general]\r\nlanguage=german.txt\r\n");
    try {
        Form<zeq>::get();
        FAIL() << "started without English";
    } catch (const ui::Terminated& t) {
        EXPECT_NE(t.exitCode, 0);
    }
    EXPECT_EQ(messageTexts(),
              QStringList({"Language german.txt not found.\r\nDefaulting to English.",
                           "The default language English is not found.\r\nThis should never happen, please reinstall "
                           "this software.Program will now close"}));
    EXPECT_EQ(fileLines(zeqz()), QStringList({"[general]", "language=german.txt"}));
}

TEST_F(StartupTest, CommandLineFileIsOpenedOnlyWhenItExists)
{
    writeFile(path("a b.tellurix"), fixtures::eventFile({}));
    QDir(home()).mkpath("folder");
    const struct {
        QString argumentText;
        QString name;
        QString opened;
    } cases[] = {
        {"\"" + path("a b.tellurix") + "\"", path("a b.tellurix"), path("a b.tellurix")},
        {path("a b.tellurix"), path("a b.tellurix"), path("a b.tellurix")},
        {"\"" + path("a b.tellurix"), path("a b.tellurix"), path("a b.tellurix")},
        {"\"", "", ""},
        {"", "", ""},
        {path("folder"), path("folder"), ""},
        {path("missing.tellurix"), path("missing.tellurix"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argumentText.toStdString());
        EXPECT_EQ(zeq_::commandLineFileName(c.argumentText), c.name);
        forms::unloadAll();
        Global::resetGlobalInitForTests();
        mainGlobals.eventFilePath.clear();
        zeq::setCommandLine(c.argumentText);
        const zeq& main = Form<zeq>::get();
        EXPECT_EQ(main.commandLineFile, c.opened);
        EXPECT_EQ(mainGlobals.eventFilePath, c.opened);
        EXPECT_EQ(main.startPicture->isHidden(), !c.opened.isEmpty());
        EXPECT_TRUE(script->messages.isEmpty());
    }
}

TEST_F(StartupTest, CloseFetchesTheSpectrumWindowSettingsOnlyWhileItIsOpen)
{
    writeFile(zeqz(), "[fft]\r\nfftsizeLeft=300\r\nfftsizeTop=450\r\nfftsizeWidth=6000\r\nfftsizeHeight=4500\r\n"
                      "fftwindow=1\r\nfftspectra=2\r\n");
    Form<zeq>::get();
    frqForm& spectra = Form<frqForm>::get();
    EXPECT_TRUE(frqFormOpen);
    EXPECT_EQ(place(spectra), QRect(20, 30, 400, 300));
    EXPECT_EQ(spectra.window_, 1);
    EXPECT_EQ(spectra.spectrum, 2);
    spectra.move(40, 50);
    spectra.resize(420, 320);
    spectra.spectrum = 0;
    closeViewer();
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftsizeLeft", ""), "600");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftsizeWidth", ""), "6300");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftspectra", ""), "0");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftwindow", ""), "1");

    // Never opened: written back as read.
    frqFormOpen = false;
    Form<zeq>::get();
    closeViewer();
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftsizeLeft", ""), "600");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "fft", "fftspectra", ""), "0");
}

TEST_F(StartupTest, WindowClosedWhileMinimisedStoresItsNormalGeometry)
{
    zeq& main = Form<zeq>::get();
    main.show();
    main.move(30, 40);
    main.resize(500, 300);
    main.showMinimized();
    if (!main.isMinimized())
        GTEST_SKIP() << "this platform does not minimise windows";
    closeViewer();
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "general", "winstate", ""), "1");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "general", "sizeLeft", ""), "450");
    EXPECT_EQ(ini::iniReadFrom(zeqz(), "general", "sizeWidth", ""), "7500");
}

}  // namespace
