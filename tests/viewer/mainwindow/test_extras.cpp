// Taking the event out of the main window: a channel to the clipboard, a channel played as sound, the strips and
// the window as bitmap files, and the debug dumps. Events are written by the tests; sound goes to the recording
// player, or to ALSA's "null" device where the real layer is meant.
#include "mainwindowfixture.h"

#include "platform/atomicfile.h"
#include "platform/sound.h"
#include "platform/sound_fake.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/rawtextdump.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/savewave.h"
#include "viewer/mainwindow/select_play_channel.h"
#include "viewer/mainwindow/soundbuffer.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Drives the viewer's menu actions and click handlers on an event loaded from a file, then
// compares what they leave behind with results worked out by hand. viewerWith writes and loads the
// event, which fills the global eventData, and channelsOn picks the channels that playback and
// pictures use. Replies to questions and file dialogs are queued in script before the action runs,
// because the action consumes them. Locale, working directory and failure injector are shared by
// the whole process, so the fixture puts them back after a test.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Pins the locale the regional numbers follow, for one test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    // Default-constructed before the constructor body runs, so it captures the default locale that
    // was in force before setDefault replaces it.
    QLocale saved_;
};

class ExtrasTest : public MainWindowTest {
protected:
    // Number formats in the expected texts depend on the default locale, so the C locale is pinned
    // here whatever the machine uses. A test that needs another one opens a LocaleScope.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QLocale::setDefault(QLocale::c());
        // A known text, so that content left over from an earlier test cannot pass for the result
        // of a copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        // The injector outlives the test that set it; left in place, it would make later writes
        // fail as well.
        atomicfile::setFailureInjector({});
        QDir::setCurrent(savedCurrent_);
        QLocale::setDefault(QLocale::c());
        MainWindowTest::TearDown();
    }
    // The viewer with an event of n samples per channel loaded.
    zeq& viewerWith(int n, std::int16_t frq, const std::function<std::int16_t(int, int)>& code,
                    const std::function<void(fixtures::EventFileSpec&)>& change = {})
    {
        // The codes pass through the real file format and loader. With the default sensitivities
        // one code is one unit, so a test can read its codes as sample values unless change alters
        // the sensitivities, which has to happen before the file is written.
        fixtures::EventFileSpec spec = event(n, frq, code);
        if (change)
            change(spec);
        zeq& main = showViewer();
        main.loadEventFile(writeEvent("e.tellurix", spec));
        EXPECT_TRUE(eventData.dataLoaded);
        // Drops what loading may have reported, so that a test's message checks cover just the
        // action it performs.
        script->messages.clear();
        return main;
    }
    // Entry 0 is channel 1, and 1 means on. Picture files and playChannel count from 0 as well,
    // while the play dialog's Option1 buttons count from 1.
    static void channelsOn(const std::array<int, 4>& on) { options_::settings().setChannelStates(on); }
    QString tmpWav() const { return path("tmp.wav"); }
    // The settings file's raw bytes, so a comparison notices a rewrite that changes any entry or
    // its layout.
    QByteArray zeqz() { return readFile(path("zeqz.ini")); }

    // Initialised when the fixture is constructed, before a test body can change the directory.
    QString savedCurrent_ = QDir::currentPath();
};

// ---- Clipboard ----

TEST_F(ExtrasTest, ClipboardHoldsTheChannelOneSampleALine)
{
    zeq& main = viewerWith(
        3, 1000,
        [](int ch, int i) {
            // The codes are 1, -2, 4 times the channel number and the sensitivity is 0.5. Channel
            // 1 therefore gives 0.5, -1, 2, and channel 4 gives 4 * 0.5 = 2, then -4 and 8.
            return std::int16_t((ch + 1) * (i == 0 ? 1 : i == 1 ? -2 : 4));
        },
        [](fixtures::EventFileSpec& s) {
            s.channelSens = {0.5f, 0.5f, 0.5f, 0.5f};
        });
    main.ch[0]->trigger();
    EXPECT_EQ(clipboardText(), "0.5\r\n-1\r\n2\r\n");
    main.ch[3]->trigger();
    EXPECT_EQ(clipboardText(), "2\r\n-4\r\n8\r\n");
    {
        // The copy follows the default locale at the moment it runs: 0.5 becomes 0,5 without
        // reloading the event. The inner block ends the German locale before the remaining checks.
        const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        main.copyChannelToClipboard(0);
        EXPECT_EQ(clipboardText(), "0,5\r\n-1\r\n2\r\n");
    }
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(script->busy());
}

// Checks both sides of the limit: exactly 20000 samples are copied without a question, 20001 bring
// it up.
TEST_F(ExtrasTest, ClipboardAsksAboveTwentyThousandSamples)
{
    zeq& main = viewerWith(20000, 2000, [](int, int i) { return std::int16_t(i % 100); });
    // If the question came up here it would be answered No, so the full 20000 lines also show that
    // it was not asked.
    script->answers = {ui::Answer::No};
    main.copyChannelToClipboard(1);
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_EQ(clipboardText().count(QStringLiteral("\r\n")), 20000);

    main.loadEventFile(
        writeEvent("more.tellurix", event(20001, 2000, [](int, int i) { return std::int16_t(i % 100); })));
    script->messages.clear();
    // Assigned rather than appended, because the No queued for the first copy was not used up.
    script->answers = {ui::Answer::No};
    main.copyChannelToClipboard(1);
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "This operation might be slow. Do you want to continue?");
    EXPECT_EQ(script->messages[0].title, "Continue?");
    EXPECT_EQ(script->messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(clipboardText(), "");  // No leaves it empty
    EXPECT_FALSE(script->busy());

    script->answers = {ui::Answer::Yes};
    main.copyChannelToClipboard(1);
    const QString text = clipboardText();
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 20001);
    EXPECT_TRUE(text.startsWith("0\r\n1\r\n2\r\n"));
    // Sample 19999 has the value 99 and the last one, sample 20000, is 20000 % 100 = 0, so this
    // ending shows that the final sample is included.
    EXPECT_TRUE(text.endsWith("99\r\n0\r\n"));
    EXPECT_FALSE(script->busy());
}

// ---- Playback ----

std::int32_t i32At(const QByteArray& b, int at)
{
    // Assembles the little-endian bytes of a WAV header field. Going through uint8_t keeps a byte
    // of 0x80 or more from being sign-extended over the higher ones: F4 07 00 00 gives 0x7F4 =
    // 2036.
    return std::int32_t(std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
                        std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24);
}

TEST_F(ExtrasTest, OneChannelOnPlaysAtOnceFromTmpWav)
{
    sound::ScopedRecorder recorder;
    // Channel 2 runs from -2 to 1: the scale is 16383.
    zeq& main = viewerWith(4, 2000, [](int ch, int i) {
        // The other channels hold a constant 5, so playing the wrong one would give different
        // bytes.
        return std::int16_t(ch == 1 ? (i == 0 ? -2 : i == 1 ? 1 : 0) : 5);
    });
    channelsOn({0, 1, 0, 0});
    main.mPlay->trigger();
    EXPECT_FALSE(Form<select_play_channel>::loaded());
    ASSERT_EQ(recorder->played.size(), 1);
    EXPECT_EQ(recorder->played[0].file, tmpWav());
    // The peak magnitude is scaled to 32766. Here it is 2, so one unit becomes 32766 / 2 = 16383
    // and -2 becomes -32766.
    const std::vector<std::int16_t> expected{-32766, 16383, 0, 0};
    EXPECT_EQ(recorder->played[0].bytes, saveWave::waveBytes(expected, 2000));
    EXPECT_EQ(readFile(tmpWav()), recorder->played[0].bytes);  // left there after the playback
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ExtrasTest, TmpWavOfAThousandSamplesAtTheEventsRate)
{
    sound::ScopedRecorder recorder;
    // The values run from -150 to 149, so sample 0 already holds the peak magnitude.
    zeq& main = viewerWith(1000, 1024, [](int, int i) { return std::int16_t(i % 300 - 150); });
    channelsOn({1, 0, 0, 0});
    main.mPlay_Click();
    ASSERT_EQ(recorder->played.size(), 1);
    const QByteArray& b = recorder->played[0].bytes;
    // A 44-byte header followed by 1000 samples of two bytes.
    ASSERT_EQ(b.size(), 44 + 2000);
    // The RIFF size leaves out the first 8 bytes of the file: 2044 - 8 = 2036.
    EXPECT_EQ(i32At(b, 4), 2036);
    EXPECT_EQ(i32At(b, 24), 1024);
    // Bytes per second, for one channel of 16-bit samples: 1024 * 2. The sample rate stands just
    // before it at offset 24, the length of the sample data at offset 40.
    EXPECT_EQ(i32At(b, 28), 2048);
    EXPECT_EQ(i32At(b, 40), 2000);
    // Samples 150 is the peak magnitude: -150 plays at -32766.
    EXPECT_EQ(b.mid(44, 2), QByteArray("\x02\x80", 2));
}

TEST_F(ExtrasTest, TwoChannelsOnAskWhichWithTheLowerPreselected)
{
    sound::ScopedRecorder recorder;
    // Channel n holds -100n, 0, 100n, so the channels differ in size but look alike once scaled to
    // their own peaks.
    zeq& main = viewerWith(3, 1000, [](int ch, int i) { return std::int16_t((ch + 1) * 100 * (i - 1)); });
    channelsOn({0, 1, 0, 1});
    struct Case {
        const char* what;
        std::function<void(select_play_channel&)> answer;
        int played;  // channel, or -1 for nothing
    };
    const Case cases[] = {
        {"OK on the preselected channel", [](select_play_channel& d) { d.ok->click(); }, 1},
        {"the other channel",
         [](select_play_channel& d) {
             // Option1 counts from 1, so this is channel 4, which the case table lists as played
             // channel 3.
             d.Option1[4]->click();
             d.ok->click();
         },
         3},
        {"Cancel",
         [](select_play_channel& d) {
             // Another channel is chosen first, to show that Cancel discards the choice as well.
             d.Option1[4]->click();
             d.cancel->click();
         },
         -1},
        {"closed", [](select_play_channel& d) { d.close(); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->played.clear();
        bool asked = false;
        // mPlay_Click does not return while the dialog is open, so the answer must be queued
        // beforehand; the timer fires inside the dialog's own event loop. The answer has to close
        // the dialog, or the click would never come back.
        QTimer::singleShot(0, [&] {
            select_play_channel* d = Form<select_play_channel>::ifLoaded();
            // A failed ASSERT leaves just this lambda, not the test. asked is set after it, so the
            // outer check on asked notices both a dialog that was missing and a timer that did not
            // fire.
            ASSERT_TRUE(d && d->isVisible());
            asked = true;
            EXPECT_EQ(d->windowTitle(), "Play channel");
            const bool shown[] = {false, true, false, true};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(d->Option1[std::size_t(i + 1)]->isVisible(), shown[i]) << i;
                EXPECT_EQ(d->Option1[std::size_t(i + 1)]->text(), QStringLiteral("Channel %1").arg(i + 1));
            }
            EXPECT_TRUE(d->Option1[2]->isChecked());
            // Preselected before any click: index 1 is channel 2, the lower of the two that are
            // on, matching the checked Option1[2].
            EXPECT_EQ(d->playChannel, 1);
            EXPECT_EQ(d->accepted, 2);
            c.answer(*d);
        });
        main.mPlay_Click();
        EXPECT_TRUE(asked);
        if (c.played < 0) {
            EXPECT_TRUE(recorder->played.isEmpty());
            continue;
        }
        ASSERT_EQ(recorder->played.size(), 1);
        const std::vector<std::int16_t> expected{-32766, 0, 32766};
        EXPECT_EQ(recorder->played[0].bytes, saveWave::waveBytes(expected, 1000));
        // The recorded bytes are the same whichever channel is played, so the dialog's playChannel
        // has to tell which one was taken.
        EXPECT_EQ(Form<select_play_channel>::get().playChannel, c.played);
    }
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ExtrasTest, SilenceAndClampingInsteadOfACrash)
{
    sound::ScopedRecorder recorder;
    zeq& main = viewerWith(3, 1000, [](int ch, int i) { return std::int16_t(ch == 0 ? 0 : (i + 1) * 1000); });
    channelsOn({1, 0, 0, 0});
    main.mPlay_Click();  // an all-zero channel plays silence
    ASSERT_EQ(recorder->played.size(), 1);
    // The peak is 0 here, so there is no scale to divide out; the result is still a complete file
    // with three zero samples.
    EXPECT_EQ(recorder->played[0].bytes, saveWave::waveBytes(std::vector<std::int16_t>(3, 0), 1000));

    // After a toolbox run the extremes can understate the samples.
    eventData.chMax[1] = 1000;
    eventData.chMin[1] = -1000;
    channelsOn({0, 1, 0, 0});
    main.mPlay_Click();
    ASSERT_EQ(recorder->played.size(), 2);
    // With a stated peak of 1000 the scale is 32.766. Sample 1000 gives 32766, but 2000 gives
    // 65532 and 3000 gives 98298, both held at 32767. Cut down to 16 bits without the clamp, 65532
    // would turn into -4.
    EXPECT_EQ(recorder->played[1].bytes, saveWave::waveBytes(std::vector<std::int16_t>{32766, 32767, 32767}, 1000));
}

TEST_F(ExtrasTest, APlaybackThatCannotHappenSaysWhyOnce)
{
    sound::ScopedRecorder recorder;
    zeq& main = viewerWith(10, 1000, [](int, int i) { return std::int16_t(i); });
    channelsOn({1, 0, 0, 0});
    const QString noSound = ini::languageTextFrom(ini::state().languageFilePath, "play", "noSound");
    // Ties the text to its known wording, so that the comparisons below cannot succeed with a
    // missing language entry on both sides.
    ASSERT_EQ(noSound, "The channel cannot be played as sound:");

    recorder->refuseWith = "the sound device \"default\" cannot be opened: Device or resource busy";
    main.mPlay_Click();
    EXPECT_EQ(messageTexts(), QStringList{noSound + "\r\n" + recorder->refuseWith});

    // tmp.wav cannot be written: the older one stays, nothing is played.
    recorder->refuseWith.clear();
    script->messages.clear();
    writeFile(tmpWav(), "older");
    // Fails just the write of tmp.wav; writes to other files go through.
    atomicfile::setFailureInjector([](const QString& p) { return p.endsWith("tmp.wav"); });
    main.mPlay_Click();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.startsWith(noSound + "\r\n")) << script->messages[0].text.toStdString();
    EXPECT_TRUE(script->messages[0].text.contains("injected write failure"));
    // The list has not been cleared since the start of the test, so this also shows that the
    // playback refused earlier was not recorded as played.
    EXPECT_TRUE(recorder->played.isEmpty());
    EXPECT_EQ(readFile(tmpWav()), "older");

    // The window stays usable: the next playback goes.
    atomicfile::setFailureInjector({});
    main.mPlay->trigger();
    // The same window and recorder after two failures: exactly one playback, the one that worked.
    EXPECT_EQ(recorder->played.size(), 1);
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ExtrasTest, PlaysThroughAlsa)
{
    const QByteArray saved = qgetenv("TELLURIX_SOUND_DEVICE");
    // No ScopedRecorder in this test, so the click reaches the real player.
    zeq& main = viewerWith(2000, 2000, [](int, int i) { return std::int16_t((i % 40) * 50 - 1000); });
    channelsOn({0, 0, 1, 0});
    qputenv("TELLURIX_SOUND_DEVICE", "null");
    main.mPlay_Click();
    EXPECT_TRUE(script->messages.isEmpty());
    // The device name is read again for each playback: the second click meets the new value in the
    // same running viewer.
    qputenv("TELLURIX_SOUND_DEVICE", "tellurix_no_such_device");
    main.mPlay_Click();
    EXPECT_EQ(
        messageTexts(),
        QStringList{"The channel cannot be played as sound:\r\nthere is no sound device \"tellurix_no_such_device\""});
    sound::player().stop();
    // qgetenv returns an empty array for an unset variable too, so an empty saved value is put
    // back by unsetting it.
    if (saved.isEmpty())
        qunsetenv("TELLURIX_SOUND_DEVICE");
    else
        qputenv("TELLURIX_SOUND_DEVICE", saved);
}

// ---- Pictures ----

QImage rgb(const QImage& image)
{
    // QImage equality also compares the pixel format, and a picture read from a BMP file need not
    // have the format of one drawn in memory. Converting both leaves the colours to decide.
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST_F(ExtrasTest, WholeStripsOnePictureFilePerChannelOn)
{
    zeq& main = viewerWith(500, 1000, [](int ch, int i) { return std::int16_t((ch + 1) * ((i % 50) - 25)); });
    channelsOn({1, 0, 1, 0});
    main.resize(900, 680);
    QTest::qWait(1);
    main.Form_Resize();
    script->files = {path("pics/x.bmp")};
    QDir(home()).mkpath("pics");
    main.mSavePicture->trigger();
    // The complete listing shows three things at once: the channel index goes before the
    // extension, channels that are off get no file, and nothing is written under the chosen name
    // x.bmp itself. entryList sorts by name, so the order is fixed.
    EXPECT_EQ(QDir(path("pics")).entryList(QDir::Files), (QStringList{"x0.bmp", "x2.bmp"}));
    for (const int ch : {0, 2}) {
        SCOPED_TRACE(ch);
        const QString file = path(QStringLiteral("pics/x%1.bmp").arg(ch));
        EXPECT_TRUE(readFile(file).startsWith("BM"));
        const QImage saved(file, "BMP");
        const QImage strip = graph::stripPicture(ch);
        ASSERT_FALSE(strip.isNull());
        // One pixel row for each decimated row of the event, so the picture's height is nPoints.
        EXPECT_EQ(saved.size(), QSize(main.graph[std::size_t(ch)]->width(), eventData.nPoints));
        EXPECT_EQ(rgb(saved), rgb(strip));
        if (const QString folder = screenshotFolder(); !folder.isEmpty() && ch == 0)
            saved.save(folder + "/zeq-strip0.png");
    }
    EXPECT_EQ(ini::iniReadFrom(path("zeqz.ini"), "general", "pictureDir", "unset"), path("pics/"));
    ASSERT_EQ(script->fileDialogs.size(), 1);
    EXPECT_TRUE(script->fileDialogs[0].save);
    EXPECT_EQ(script->fileDialogs[0].caption, "Save graph data as bitmap file");
    EXPECT_EQ(script->fileDialogs[0].folder, home() + "/*.bmp");  // the program folder by default

    // The next dialog starts in the folder last used; another suffix still makes a BMP file, named so.
    script->files = {path("pics/y.png")};
    main.mSavePicture_Click();
    EXPECT_EQ(script->fileDialogs[1].folder, path("pics/") + "*.bmp");
    EXPECT_TRUE(readFile(path("pics/y.png0.bmp")).startsWith("BM"));
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ExtrasTest, PictureNamesAndCancel)
{
    zeq& main = viewerWith(100, 1000, [](int, int i) { return std::int16_t(i); });
    channelsOn({0, 1, 0, 0});
    // Set before the snapshot, so that a cancelled dialog overwriting the remembered folder would
    // change the file.
    ini::iniWriteTo(path("zeqz.ini"), "general", "pictureDir", path("old/"));
    const QByteArray before = zeqz();
    // Cancel in either dialog: nothing written, the settings untouched.
    main.mSavePicture_Click();
    main.mSavePictureZoomed_Click();
    EXPECT_EQ(script->fileDialogs.size(), 2);
    EXPECT_EQ(zeqz(), before);

    // The case "a.bmp" has no folder and is resolved against the working directory, which must be
    // the program folder for the file to be found below.
    QDir::setCurrent(home());
    QDir(home()).mkpath("d");
    struct Case {
        const char* chosen;
        const char* pictureDir;
        QStringList written;  // below the program folder
    };
    // Channel 2 alone is on, so its index 1 is appended to the name: ev12.bmp becomes ev121.bmp.
    // The extension is recognised in either case and kept as typed, so up.BMP becomes up1.BMP,
    // while .png counts as part of the name.
    const Case cases[] = {
        {"a.bmp", "", {"a1.bmp"}},  // no folder: an empty folder is kept
        // A name without the extension gets it first, however short.
        {"/d/ab", "/d/", {"d/ab1.bmp"}},
        {"/d/abcd", "/d/", {"d/abcd1.bmp"}},
        {"/d/pic.png", "/d/", {"d/pic.png1.bmp"}},
        {"/d/up.BMP", "/d/", {"d/up1.BMP"}},
        {"/d/ev12.bmp", "/d/", {"d/ev121.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        QString chosen = QString::fromLatin1(c.chosen);
        // A leading slash in the table marks a path below the program folder, which is known only
        // at run time.
        if (chosen.startsWith('/'))
            chosen = home() + chosen;
        // Counted before the save to show afterwards that no extra file appeared. The cases use
        // different names so that each adds its own file, and zeqz.ini already exists, so updating
        // it does not change the count.
        QStringList existing = QDir(home()).entryList(QDir::Files) + QDir(path("d")).entryList(QDir::Files);
        script->files = {chosen};
        main.mSavePicture_Click();
        QString dir = QString::fromLatin1(c.pictureDir);
        if (dir.startsWith('/'))
            dir = home() + dir;
        // The fallback "unset" tells a missing entry from one stored as empty, which is what the
        // case without a folder expects.
        EXPECT_EQ(ini::iniReadFrom(path("zeqz.ini"), "general", "pictureDir", "unset"), dir);
        for (const QString& f : c.written)
            EXPECT_TRUE(readFile(path(f)).startsWith("BM")) << f.toStdString();
        const QStringList now = QDir(home()).entryList(QDir::Files) + QDir(path("d")).entryList(QDir::Files);
        EXPECT_EQ(now.size(), existing.size() + c.written.size());
        EXPECT_TRUE(script->messages.isEmpty());
    }
}

TEST_F(ExtrasTest, ANameWithoutExtensionGivesOneBitmapPerChannel)
{
    zeq& main = viewerWith(100, 1000, [](int, int i) { return std::int16_t(i); });
    channelsOn({1, 1, 1, 1});
    QDir(home()).mkpath("pics");
    script->files = {path("pics/whole")};
    main.mSavePicture_Click();
    EXPECT_EQ(QDir(path("pics")).entryList(QDir::Files),
              (QStringList{"whole0.bmp", "whole1.bmp", "whole2.bmp", "whole3.bmp"}));
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(QImage(path(QStringLiteral("pics/whole%1.bmp").arg(ch)), "BMP").size(),
                  graph::stripPicture(ch).size());

    // The window as shown: one picture, the extension added likewise.
    script->files = {path("pics/window")};
    main.mSavePictureZoomed_Click();
    EXPECT_TRUE(readFile(path("pics/window.bmp")).startsWith("BM"));
    // The extension is added to the name, not written as a second file; unlike the strips, this
    // picture gets no channel index.
    EXPECT_FALSE(QFile::exists(path("pics/window")));
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ExtrasTest, APictureThatCannotBeWrittenIsNamedAndLeavesNothing)
{
    zeq& main = viewerWith(100, 1000, [](int, int i) { return std::int16_t(i); });
    channelsOn({1, 1, 0, 0});
    const QString older = path("x0.bmp");
    writeFile(older, "older picture");
    atomicfile::setFailureInjector([](const QString&) { return true; });
    script->files = {path("x.bmp")};
    main.mSavePicture_Click();
    // The message names x0.bmp, the first of the two files, and x1.bmp does not appear either.
    ASSERT_EQ(script->messages.size(), 1);  // one message, however many channels
    const QString text = script->messages[0].text;
    EXPECT_TRUE(text.startsWith("The picture could not be saved:\r\n" + older + "\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("injected write failure"));
    EXPECT_EQ(readFile(older), "older picture");
    EXPECT_FALSE(QFile::exists(path("x1.bmp")));

    // The zoomed picture likewise; a folder where the file should be.
    atomicfile::setFailureInjector({});
    script->messages.clear();
    // A folder of that name makes the write fail by itself, now that the injector is off. It must
    // still be a folder afterwards.
    QDir(home()).mkpath("z.bmp");
    script->files = {path("z.bmp")};
    main.mSavePictureZoomed_Click();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.contains(path("z.bmp"))) << script->messages[0].text.toStdString();
    EXPECT_TRUE(QFileInfo(path("z.bmp")).isDir());
}

TEST_F(ExtrasTest, ZoomedPictureIsTheWindowFromTheSamplePanelDown)
{
    zeq& main = viewerWith(4000, 2000, [](int ch, int i) { return std::int16_t((ch + 1) * ((i % 200) - 100)); });
    main.resize(760, 560);
    main.zoomfaktorCombo->setCurrentIndex(2);
    main.zoomfaktorCombo_Click();
    main.VScroll1->setValue(300);
    QTest::qWait(1);
    script->files = {path("zoomed.bmp")};
    main.mSavePictureZoomed->trigger();
    const QImage saved(path("zoomed.bmp"), "BMP");
    ASSERT_FALSE(saved.isNull());
    // The saved area is as wide as the strip area and as high as the strip area, channelTxtBg and
    // userInfo together.
    const QSize size(main.Win->width(), main.Win->height() + main.channelTxtBg->height() + main.userInfo->height());
    EXPECT_EQ(saved.size(), size);
    const QImage shown = main.centralWidget()->grab(QRect(QPoint(0, main.sampleText->y()), size)).toImage();
    EXPECT_EQ(rgb(saved), rgb(shown));
    // The strips as scrolled: a row at the top of the strip area is a row from the middle of the strip's picture.
    ChannelStrip* strip = main.graph[0];
    // Makes sure the strip really is scrolled by more than 100 pixels; unscrolled, the row
    // comparison below would prove nothing about scrolling.
    ASSERT_LT(strip->y(), -100);
    const QImage picture = rgb(strip->picture());
    // The strip's top left corner in the saved picture's coordinates, which start at the top of
    // sampleText. Scrolling moves the corner up, so it can lie above the visible strip area.
    const QPoint origin = strip->mapTo(main.centralWidget(), QPoint(0, 0)) - QPoint(0, main.sampleText->y());
    const QImage cut = rgb(saved);
    // With the strip at y = -300, its row 300 is the first one visible and lands at the top of the
    // strip area. The second row, 37 further down, would expose a wrong offset or scale.
    for (const int row : {-strip->y(), -strip->y() + 37}) {
        SCOPED_TRACE(row);
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(cut.pixel(origin.x() + x, origin.y() + row), picture.pixel(x, row)) << x;
    }
    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        saved.save(folder + "/zeq-zoomedpicture.png");
}

// ---- Debug dumps ----

TEST_F(ExtrasTest, SampleDumpWritesEverySample)
{
    zeq& main = showViewer();
    main.dbgmnu_print2ascii_Click();  // nothing loaded: nothing happens
    EXPECT_FALSE(QFile::exists(zeq::sampleDumpPath()));
    EXPECT_FALSE(main.debugmenu->menuAction()->isVisible());  // shown only by a debug build

    // Two samples 0.0005 s apart with 0.001 s before the trigger.
    main.loadEventFile(
        writeEvent("two.tellurix", event(2, 2000, [](int ch, int i) { return std::int16_t(ch * 10 + i); })));
    main.mPrint->setEnabled(false);  // the dump asks only for a loaded event
    main.dbgmnu_print2ascii->trigger();
    EXPECT_EQ(zeq::sampleDumpPath(), path("debug_ascii_data.txt"));
    // Time from the trigger with five decimals, then the four channels with four, separated by
    // tabs. The second sample lies at 1 / 2000 - 0.001 = -0.0005 s and holds 1, 11, 21, 31.
    EXPECT_EQ(readFile(zeq::sampleDumpPath()), "-0.00100\t0.0000\t10.0000\t20.0000\t30.0000\r\n"
                                               "-0.00050\t1.0000\t11.0000\t21.0000\t31.0000\r\n");
    {
        const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        main.dbgmnu_print2ascii_Click();
        EXPECT_TRUE(readFile(zeq::sampleDumpPath()).startsWith("-0,00100\t0,0000\t10,0000\t20,0000\t30,0000\r\n"));
    }

    // The remainder keeps channel 4 within a 16-bit code, which 39999 would exceed. The length
    // takes the sample index past 32767.
    main.loadEventFile(writeEvent(
        "long.tellurix", event(40000, 2000, [](int ch, int i) { return std::int16_t(ch == 3 ? i % 30000 : ch); })));
    {
        const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        main.dbgmnu_print2ascii_Click();
    }
    const QList<QByteArray> lines = readFile(zeq::sampleDumpPath()).split('\n');
    ASSERT_EQ(lines.size(), 40001);  // and the empty piece after the last CR LF
    // Sample 32768 lies at 32768 / 2000 - 0.001 = 16.383 s, and channel 4 holds 32768 % 30000 =
    // 2768, written with the English thousands separator. The CR remains because the split is at
    // LF.
    EXPECT_EQ(lines[32768], "16.38300\t0.0000\t1.0000\t2.0000\t2,768.0000\r");
    EXPECT_EQ(lines[39999], "19.99850\t0.0000\t1.0000\t2.0000\t9,999.0000\r");
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ExtrasTest, ASampleDumpThatCannotBeWrittenSaysWhy)
{
    zeq& main = viewerWith(20000, 2000, [](int, int i) { return std::int16_t(i); });
    writeFile(zeq::sampleDumpPath(), "older dump");
    {
        // A line takes at least 37 bytes, so 20000 of them need 740000 and the limit is hit
        // partway through. The block lifts it again before the results are checked.
        FileSizeLimit limit(100000);  // the disk fills half way
        main.dbgmnu_print2ascii_Click();
    }
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.startsWith(zeq::sampleDumpPath() + " cannot be written: "))
        << script->messages[0].text.toStdString();
    // The partial output never replaces the earlier dump.
    EXPECT_EQ(readFile(zeq::sampleDumpPath()), "older dump");
    EXPECT_FALSE(script->busy());
}

TEST_F(ExtrasTest, RawFileDumpFromTheDebugMenu)
{
    zeq& main = viewerWith(10, 1000, [](int, int i) { return std::int16_t(i); });
    // Typed text that a reload of the event's fields would overwrite, so it shows later that
    // converting another file leaves the form alone.
    main.client->setText("Client of the loaded event");
    // A full copy for comparison: the conversion reads a different file and must leave the loaded
    // event and its path as they were.
    const EventData loaded = eventData;
    const QString loadedPath = mainGlobals.eventFilePath;
    const QString raw = path("ZEQ00567.001");
    writeFile(raw, fixtures::kind5File({}));

    main.dbgmnu_c2ascii_Click();  // Cancel
    ASSERT_EQ(script->fileDialogs.size(), 1);
    EXPECT_FALSE(script->fileDialogs[0].save);
    EXPECT_EQ(script->fileDialogs[0].caption, "Open ZEQ File");
    EXPECT_EQ(script->fileDialogs[0].folder, home() + "/");  // the folder of the last opened event
    EXPECT_TRUE(script->fileDialogs[0].filter.startsWith("Files(ZEQ*.?\?\?) (ZEQ*.?\?\?)"));
    EXPECT_TRUE(script->messages.isEmpty());

    script->files = {raw};
    main.dbgmnu_c2ascii->trigger();
    EXPECT_EQ(messageTexts(), QStringList{"converting channel 1, (channel 2-4 not implemented yet.)"});
    EXPECT_TRUE(readFile(graph::rawTextDumpPath()).startsWith("7500-file\r\nsens exp = 2\r\n"));
    EXPECT_EQ(eventData, loaded);
    EXPECT_EQ(mainGlobals.eventFilePath, loadedPath);
    EXPECT_EQ(main.client->text(), "Client of the loaded event");

    // A broken file: "file corrupt" after the first message, and the dump as it was.
    const QByteArray dump = readFile(graph::rawTextDumpPath());
    // Cut to its first 1000 bytes, so the file still opens but its data end early.
    writeFile(raw, fixtures::kind5File({}).left(1000));
    script->messages.clear();
    script->files = {raw};
    main.dbgmnu_c2ascii_Click();
    EXPECT_EQ(messageTexts(),
              (QStringList{"converting channel 1, (channel 2-4 not implemented yet.)", "file corrupt"}));
    EXPECT_EQ(readFile(graph::rawTextDumpPath()), dump);
    EXPECT_FALSE(script->busy());

    // A dump that cannot be written says so instead of blaming the file.
    writeFile(raw, fixtures::kind5File({}));
    // Matches the dump's name alone, so the raw file is read normally and writing the result is
    // what fails.
    atomicfile::setFailureInjector([](const QString& p) { return p.endsWith("debug_ch2ascii_data.txt"); });
    script->messages.clear();
    script->files = {raw};
    main.dbgmnu_c2ascii_Click();
    ASSERT_EQ(script->messages.size(), 2);
    EXPECT_TRUE(script->messages[1].text.startsWith(graph::rawTextDumpPath() + " cannot be written: "))
        << script->messages[1].text.toStdString();
    EXPECT_EQ(readFile(graph::rawTextDumpPath()), dump);
}

// ---- Screenshots ----

// Dark pixels inside a widget's place on a picture of its window.
bool inkIn(const QImage& picture, const QWidget& w, const QWidget& window)
{
    // The widget's place in window coordinates, cut to the picture so that pixel() is not asked
    // for a point outside it. A widget wholly outside gives an empty rectangle, the loops do not
    // run and the result is false. bottom() and right() are inclusive, hence <=.
    const QRect r = QRect(w.mapTo(&window, QPoint(0, 0)), w.size()) & picture.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                return true;
    return false;
}

// The question as the user sees it: a picture of the dialog's size with a button for each channel on, one under
// the other in channel order, the lowest chosen, and OK and Cancel; Cancel plays nothing. The picture goes to
// TELLURIX_SCREENSHOTS when it is set.
TEST_F(ExtrasTest, PlayDialogPictureShowsTheChannelsOn)
{
    sound::ScopedRecorder recorder;
    zeq& main = viewerWith(100, 1000, [](int, int i) { return std::int16_t(i); });
    channelsOn({1, 0, 1, 1});
    QTimer::singleShot(0, [&] {
        select_play_channel* d = Form<select_play_channel>::ifLoaded();
        ASSERT_TRUE(d);
        // Gives the dialog's event loop time to lay out and paint before the picture is taken.
        QTest::qWait(20);
        const QImage picture = d->grab().toImage();
        EXPECT_EQ(picture.size(), d->size());
        // Starts above the first pixel row, so a button at y = 0 would still pass.
        int lastBottom = -1;
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            QRadioButton& option = *d->Option1[std::size_t(k)];
            // Button 2 belongs to channel 2, the one that is off; it must be hidden, and it is
            // left out of the order check.
            EXPECT_EQ(option.isVisible(), k != 2);
            if (k == 2)
                continue;
            EXPECT_TRUE(inkIn(picture, option, *d));
            EXPECT_GT(option.mapTo(d, QPoint(0, 0)).y(), lastBottom);
            // The button's last pixel row. The next one must start below it, which rules out
            // overlap as well as a wrong order.
            lastBottom = option.mapTo(d, QPoint(0, option.height() - 1)).y();
        }
        EXPECT_TRUE(d->Option1[1]->isChecked());
        for (QPushButton* button : {d->ok, d->cancel}) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(inkIn(picture, *button, *d));
            // Both buttons are compared with the last channel button, not with each other, so they
            // may stand side by side.
            EXPECT_GT(button->mapTo(d, QPoint(0, 0)).y(), lastBottom);
        }
        const QString folder = screenshotFolder();
        if (!folder.isEmpty()) {
            EXPECT_TRUE(picture.save(folder + "/select_play_channel-asking.png"));
        }
        // Closes the dialog, which lets the mPlay_Click waiting below return.
        d->cancel->click();
    });
    main.mPlay_Click();
    EXPECT_TRUE(recorder->played.empty());
}

}  // namespace
