// The real windows on real screens: the viewer run on the offscreen platform with two screens, its main,
// spectrum and PPV/ZX windows stored on the second one; then run again with that screen removed. Qt's offscreen
// platform takes its screens from a file when it starts (-platform offscreen:configfile=...) and offers no
// public way to remove one from a running program, so each run is this test program started again, on its
// screens, as the viewer starts again after a monitor was unplugged.
#include "mainwindowfixture.h"

#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/settings/windowplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <map>

namespace {

// Names the folder of a run when this program is started as one.
constexpr char runFolderVariable[] = "TELLURIX_SCREENS_RUN";
const QStringList settingsFiles = {"zeqz.ini", "extraGraph.ini"};

QString rectText(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Shown {
    const QWidget* window;
    QPixmap picture;
    QRect frame;
};

// The desktop as a user of these screens sees it: each screen's area, and on it each window's picture in its
// frame, its title on a bar at the frame's top (the offscreen platform draws no title bar), in the order they
// opened. What lies off every screen is not drawn.
QImage desktopPicture(const QList<Shown>& windows)
{
    QRegion screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens += screen->geometry();
    const QRect all = screens.boundingRect();
    QImage picture(all.size(), QImage::Format_RGB32);
    picture.fill(QColor(40, 40, 40));
    QPainter p(&picture);
    p.translate(-all.topLeft());
    for (const QScreen* screen : QGuiApplication::screens())
        p.fillRect(screen->geometry(), QColor(0, 90, 110));
    p.setClipRegion(screens);
    for (const Shown& w : windows) {
        const int bar = 18;
        p.drawPixmap(w.frame.topLeft() + QPoint(2, 2), w.picture);
        p.fillRect(QRect(w.frame.left(), w.frame.top(), w.frame.width(), bar), QColor(60, 90, 160));
        p.setPen(Qt::white);
        p.drawText(QRect(w.frame.left() + 6, w.frame.top(), w.frame.width() - 12, bar), Qt::AlignVCenter,
                   w.window->windowTitle());
        p.setPen(QColor(60, 90, 160));
        p.drawRect(w.frame.adjusted(0, 0, -1, -1));
    }
    p.setClipping(false);
    p.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
    for (const QScreen* screen : QGuiApplication::screens())
        p.drawRect(screen->geometry().adjusted(0, 0, -1, -1));
    return picture;
}

// One run of the viewer on the screens of this process, started by ScreensTest: the settings files of the run
// folder in place, an event opened, the set-up page from the spectrum button, the spectrum window from its
// Next, the PPV/ZX window; each window's frame and each screen's available area written to "frames.txt" (and
// a picture of the screens to TELLURIX_SCREENSHOTS); then OK in the PPV/ZX window and File > Exit, and the settings
// files copied back for the next run.
TEST_F(MainWindowTest, ScreensRunOpensTheWindowsAndStoresThem)
{
    const QString folder = QString::fromLocal8Bit(qgetenv(runFolderVariable));
    if (folder.isEmpty())
        GTEST_SKIP() << "a run of ScreensTest, started by it";
    for (const QString& name : settingsFiles) {
        if (QFile::exists(folder + "/" + name)) {
            ASSERT_TRUE(QFile::copy(folder + "/" + name, path(name)));
        }
    }
    QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini"));

    zeq& main = showViewer();
    main.loadEventFile(writeEvent("screens.tellurix", dampedSines()));
    // The cursor and a reference mark a quarter and three quarters down the strip, whatever the window's size.
    const int strip = main.graph[0]->height();
    main.graph_MouseDown(0, 1, 0, 10, strip / 4);
    main.graph_KeyDown(0, 45, 0);
    main.graph_MouseMove(0, 1, 0, 10, 3 * strip / 4);
    main.frqButt_Click();
    frqPreForm& page = Form<frqPreForm>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QRect pageFrame = page.frameGeometry();
    const QPixmap pagePicture = page.grab();
    page.next_Click();
    frqForm& spectra = Form<frqForm>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spectra));
    extraGraph& ppvzx = Form<extraGraph>::get();
    ppvzx.show();  // as its button shows it, without the modal loop
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ppvzx));
    QTest::qWait(50);

    QFile frames(folder + "/frames.txt");
    ASSERT_TRUE(frames.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&frames);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        out << "screen" << i << " " << rectText(screens[i]->availableGeometry()) << "\n";
    out << "main " << rectText(main.frameGeometry()) << "\n";
    out << "setup " << rectText(pageFrame) << "\n";
    out << "spectrum " << rectText(spectra.frameGeometry()) << "\n";
    out << "ppvzx " << rectText(ppvzx.frameGeometry()) << "\n";
    frames.close();
    if (const QString pictures = screenshotFolder(); !pictures.isEmpty()) {
        const QList<Shown> shown = {{&main, main.grab(), main.frameGeometry()},
                                    {&page, pagePicture, pageFrame},
                                    {&spectra, spectra.grab(), spectra.frameGeometry()},
                                    {&ppvzx, ppvzx.grab(), ppvzx.frameGeometry()}};
        desktopPicture(shown).save(pictures + QStringLiteral("/screens-run-on-%1.png").arg(screens.size()));
    }

    ppvzx.ok->click();
    closeViewer();
    for (const QString& name : settingsFiles) {
        QFile::remove(folder + "/" + name);
        ASSERT_TRUE(QFile::copy(path(name), folder + "/" + name));
    }
}

class ScreensTest : public TestHome {
protected:
    // Runs the viewer once on the screens given (x, y, width, height), with the settings files of `run`
    // (a folder below the test's home); gives the frames it wrote, by window.
    std::map<QString, QRect> runOn(const QString& run, const QList<QRect>& screens)
    {
        QString json = QStringLiteral("{\"screens\": [");
        for (int i = 0; i < screens.size(); ++i)
            json += QStringLiteral("%1{\"name\": \"screen%2\", \"x\": %3, \"y\": %4, \"width\": %5, \"height\": %6, "
                                   "\"logicalDpi\": 96}")
                        .arg(i ? ", " : "")
                        .arg(i)
                        .arg(screens[i].x())
                        .arg(screens[i].y())
                        .arg(screens[i].width())
                        .arg(screens[i].height());
        json += QStringLiteral("]}");
        const QString config = path(run + ".json");
        writeFile(config, json.toUtf8());

        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(runFolderVariable, path(run));
        viewer.setProcessEnvironment(environment);
        viewer.setProcessChannelMode(QProcess::MergedChannels);
        viewer.start(QCoreApplication::applicationFilePath(),
                     {"-platform", "offscreen:configfile=" + config,
                      "--gtest_filter=MainWindowTest.ScreensRunOpensTheWindowsAndStoresThem"});
        // Limits only a fault reaches, never a busy machine.
        EXPECT_TRUE(viewer.waitForFinished(600000));
        const QByteArray output = viewer.readAll();
        EXPECT_EQ(viewer.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

        std::map<QString, QRect> frames;
        for (const QByteArray& line : readFile(path(run + "/frames.txt")).split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 5)
                frames[QString::fromLatin1(f[0])] = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        }
        return frames;
    }
};

TEST_F(ScreensTest, WindowsStoredOnAScreenThatIsGoneOpenWholeOnTheOneLeft)
{
    const QRect first(0, 0, 800, 600), second(800, 0, 640, 480);
    const QString run = "two-screens";
    ASSERT_TRUE(QDir(home()).mkpath(run));
    // On the second screen: the main window inside it, the spectrum window partly off its right edge with its
    // title bar to hand, the PPV/ZX window at its top-left corner (its bottom row makes it wider than stored,
    // wider than this screen: partly off its right edge too).
    writeFile(path(run + "/zeqz.ini"),
              "[general]\r\nlanguage=english.txt\r\nsizeLeft=12300\r\nsizeTop=900\r\nsizeWidth=9000\r\n"
              "sizeHeight=6000\r\n[fft]\r\nfftsizeLeft=18000\r\nfftsizeTop=3000\r\nfftsizeWidth=6000\r\n"
              "fftsizeHeight=3000\r\n");
    writeFile(path(run + "/extraGraph.ini"),
              "[general]\r\nstandard=Sample log\r\nsizeLeft=12000\r\nsizeTop=0\r\nsizeWidth=8600\r\n"
              "sizeHeight=5780\r\n");

    std::map<QString, QRect> frames = runOn(run, {first, second});
    ASSERT_EQ(frames["screen1"], second);
    EXPECT_EQ(frames["main"].topLeft(), QPoint(820, 60));
    EXPECT_EQ(frames["spectrum"].topLeft(), QPoint(1200, 200));
    EXPECT_GT(frames["spectrum"].right(), second.right());  // partly off, and kept so
    EXPECT_EQ(frames["ppvzx"].topLeft(), QPoint(800, 0));
    // The set-up page opened over the main window, on its screen.
    EXPECT_TRUE(second.contains(frames["setup"]));
    EXPECT_LE((frames["setup"].center() - frames["main"].center()).manhattanLength(), 2);
    const std::map<QString, QRect> onTwo = frames;

    // The second screen removed: the same settings, as the last run stored them, on the first screen alone.
    frames = runOn(run, {first});
    ASSERT_EQ(frames.count("screen1"), 0u);
    ASSERT_EQ(frames["screen0"], first);
    for (const char* window : {"main", "spectrum", "ppvzx"}) {
        SCOPED_TRACE(window);
        const QRect frame = frames[window];
        EXPECT_TRUE(first.contains(frame)) << rectText(frame).toStdString();
        // Whole, and moved no further than that: against the right edge, at the height it had. The main window
        // is placed before any window shows a frame, so by the estimate of one: a few pixels further in.
        const QMargins e = windowplace::estimatedFrame;
        if (QString(window) == "main")
            EXPECT_LE(first.right() - frame.right(), e.left() + e.right()) << rectText(frame).toStdString();
        else
            EXPECT_EQ(frame.right(), first.right());
        EXPECT_EQ(frame.size(), onTwo.at(window).size());
        EXPECT_EQ(frame.top(), onTwo.at(window).top());
    }
    // The set-up page over the main window where that now is.
    EXPECT_TRUE(first.contains(frames["setup"]));
    EXPECT_LE((frames["setup"].center() - frames["main"].center()).manhattanLength(), 2);
}

}  // namespace
