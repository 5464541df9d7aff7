// The sound layer: the WAV reader refuses every inconsistent header, the ALSA player plays on a worker thread
// (on ALSA's "null" device here) and answers at once when it cannot, and the recording player keeps the files.
#include "qtprint.h"
#include "platform/sound.h"
#include "platform/sound_alsa.h"
#include "platform/sound_fake.h"
#include "platform/wavfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The tests build WAV files in memory: wave() gives a consistent file, and put16 and put32 then
// overwrite single little-endian fields to damage it. Parser tests hand the bytes straight to
// wavfile::parse, while player tests first write them to a temporary directory, because play takes
// a path. AlsaPlayer runs on the "null" device or on a device name that does not exist. The last
// tests go through sound::playSound, which uses the device named by the environment or, while one
// lives, a ScopedRecorder.
void put16(QByteArray& b, int at, std::uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
// Writes the low byte first over four bytes the array already has: 8000, which is 0x1F40, becomes
// 40 1F 00 00.
void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = char((v >> (8 * k)) & 0xFF);
}

// A canonical 16-bit PCM file: the header fields as a player expects them, then frames of counting samples.
QByteArray wave(int frames, int channels = 1, std::uint32_t rate = 8000)
{
    // A sample takes two bytes, so wave(3) has 6 data bytes and is 50 bytes long.
    const int dataBytes = 2 * channels * frames;
    QByteArray b(44 + dataBytes, '\0');
    b.replace(0, 4, "RIFF");
    // The RIFF size does not count its own eight-byte header: 44 + dataBytes - 8.
    put32(b, 4, std::uint32_t(36 + dataBytes));
    b.replace(8, 8, "WAVEfmt ");
    put32(b, 16, 16);
    put16(b, 20, 1);
    put16(b, 22, std::uint16_t(channels));
    put32(b, 24, rate);
    // The byte rate is the sample rate times the frame size, 16000 for 8000 Hz mono. The reader
    // checks it against the other fields.
    put32(b, 28, rate * 2 * std::uint32_t(channels));
    put16(b, 32, std::uint16_t(2 * channels));
    put16(b, 34, 16);
    b.replace(36, 4, "data");
    put32(b, 40, std::uint32_t(dataBytes));
    // The count runs over samples, not frames, so a stereo file starts with -100 on the first
    // channel and -99 on the second.
    for (int k = 0; k < channels * frames; ++k)
        put16(b, 44 + 2 * k, std::uint16_t(std::int16_t(k - 100)));
    return b;
}

wavfile::ReadResult parse(const QByteArray& b)
{
    return wavfile::parse({reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())});
}

TEST(WavFile, ReadsSixteenBitPcm)
{
    const auto mono = parse(wave(3));
    ASSERT_TRUE(mono.sound) << mono.error.toStdString();
    EXPECT_EQ(mono.sound->channels, 1);
    EXPECT_EQ(mono.sound->sampleRate, 8000);
    EXPECT_EQ(mono.sound->samples, (std::vector<std::int16_t>{-100, -99, -98}));

    const auto stereo = parse(wave(2, 2, 44100));
    ASSERT_TRUE(stereo.sound) << stereo.error.toStdString();
    EXPECT_EQ(stereo.sound->frames(), 2u);
    EXPECT_EQ(stereo.sound->samples.size(), 4u);

    // Blocks the player does not know are stepped over, odd ones with their pad byte.
    QByteArray listed = wave(2);
    // The block gives its length as 3, so the zero after "abc" is the pad byte. The literal is
    // split because \x00 would otherwise take "abc" as further hex digits, and the length 12 is
    // given because the text has zeros inside.
    listed.insert(36, QByteArray("LIST\x03\x00\x00\x00"
                                 "abc\0",
                                 12));
    // The file grew by 12 bytes, and without the new RIFF size it would no longer agree with its
    // header.
    put32(listed, 4, std::uint32_t(listed.size() - 8));
    const auto withList = parse(listed);
    ASSERT_TRUE(withList.sound) << withList.error.toStdString();
    EXPECT_EQ(withList.sound->samples, (std::vector<std::int16_t>{-100, -99}));

    EXPECT_TRUE(parse(wave(0)).sound);  // no samples at all is still a file
}

TEST(WavFile, RefusesEveryInconsistentHeader)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }, "not a RIFF/WAVE"},
        {"not RIFF", [](QByteArray& b) { b.replace(0, 4, "RIFX"); }, "not a RIFF/WAVE"},
        {"not WAVE", [](QByteArray& b) { b.replace(8, 4, "AVI "); }, "not a RIFF/WAVE"},
        {"cut short", [](QByteArray& b) { b.chop(2); }, "promises"},
        {"RIFF size beyond the file", [](QByteArray& b) { put32(b, 4, 0xFFFFFFFF); }, "promises"},
        {"format block too small", [](QByteArray& b) { put32(b, 16, 14); }, "16 are needed"},
        {"format block past the end", [](QByteArray& b) { put32(b, 16, 0x7FFFFFF0); }, "runs past the end"},
        {"float samples", [](QByteArray& b) { put16(b, 20, 3); }, "not PCM"},
        {"no channels", [](QByteArray& b) { put16(b, 22, 0); }, "0 channels"},
        {"three channels", [](QByteArray& b) { put16(b, 22, 3); }, "3 channels"},
        {"rate zero", [](QByteArray& b) { put32(b, 24, 0); }, "not playable"},
        {"byte rate wrong", [](QByteArray& b) { put32(b, 28, 8001); }, "bytes per second"},
        {"frame size wrong", [](QByteArray& b) { put16(b, 32, 4); }, "frame is given as 4 bytes"},
        {"eight bits", [](QByteArray& b) { put16(b, 34, 8); }, "8 bits"},
        {"data past the end", [](QByteArray& b) { put32(b, 40, 1000); }, "runs past the end"},
        {"data ends inside a frame", [](QByteArray& b) { put32(b, 40, 3); }, "inside a frame"},
        {"data before format", [](QByteArray& b) { b.replace(12, 4, "junk"); }, "come before their format"},
        {"no format block",
         [](QByteArray& b) {
             // Both blocks are renamed: with the data block left in place the reader would meet
             // samples first and give the reason of the case above.
             b.replace(12, 4, "junk");
             b.replace(36, 4, "note");
         },
         "no format block"},
        {"no data block", [](QByteArray& b) { b.replace(36, 4, "note"); }, "no samples"},
        {"header of a block cut",
         [](QByteArray& b) {
             // Forty bytes leave only four of the eight header bytes at offset 36. The RIFF size
             // becomes 40 - 8 = 32, so that the size check passes and the cut header is what gets
             // refused.
             b.truncate(40);
             put32(b, 4, 32);
         },
         "header at byte 36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh file of 52 bytes for each case keeps the damages from adding up. "cut short",
        // for example, leaves 50 bytes under a header that still promises 52.
        QByteArray b = wave(4);
        c.damage(b);
        const auto r = parse(b);
        EXPECT_FALSE(r.sound);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
    }
    QByteArray twice = wave(1);
    // The 24 bytes from offset 12 are the whole format block, 8 of header and 16 of fields; the
    // copy goes right behind the original.
    twice.insert(36, twice.mid(12, 24));
    put32(twice, 4, std::uint32_t(twice.size() - 8));
    EXPECT_EQ(parse(twice).error, "the file has two format blocks");
}

class SoundTest : public ::testing::Test {
protected:
    // A second call with the same name overwrites the first file, which the recorder test relies
    // on. The QFile closes on return, so the bytes are written out before a player opens the path.
    QString file(const QByteArray& bytes, const QString& name = QStringLiteral("s.wav"))
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

// Everything written to the standard error output while it lives, to check that ALSA printed nothing.
class StderrCapture {
public:
    StderrCapture()
    {
        // Text still buffered belongs to the old target and has to leave before the descriptor is
        // switched.
        std::fflush(stderr);
        // The duplicate keeps the real error output open so that finish() can put it back.
        // Switching the descriptor itself also catches what a C library prints.
        saved_ = dup(2);
        file_ = std::tmpfile();
        dup2(fileno(file_), 2);
    }
    // Puts the real error output back first and then reads the text from the temporary file. It
    // closes both the duplicate and the file, so it can be called only once for each capture.
    QByteArray finish()
    {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        // The writes left the file position at the end, so reading has to start over from the
        // beginning.
        std::rewind(file_);
        QByteArray text;
        char buf[256];
        while (const std::size_t n = std::fread(buf, 1, sizeof buf, file_))
            text.append(buf, qsizetype(n));
        std::fclose(file_);
        return text;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

TEST_F(SoundTest, PlaysAFileToItsEndOnTheNullDevice)
{
    sound::AlsaPlayer player(QStringLiteral("null"));
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const auto outcome = player.play(file(wave(10000, channels)));
        ASSERT_TRUE(outcome.started) << outcome.reason.toStdString();
        const auto ending = player.waitUntilEnded();
        EXPECT_TRUE(ending.playedToEnd) << ending.error.toStdString();
        // The count is in frames: the stereo round writes 20000 samples but still 10000 frames.
        EXPECT_EQ(ending.framesWritten, 10000);
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(SoundTest, AMissingDeviceAnswersAtOnceWithItsReasonAndPrintsNothing)
{
    sound::AlsaPlayer player(QStringLiteral("tellurix_no_such_device"));
    StderrCapture stderrText;
    const auto outcome = player.play(file(wave(100)));
    // The capture ends before the other checks, so that their failure messages reach the real
    // error output.
    EXPECT_EQ(stderrText.finish(), QByteArray());
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.reason, "there is no sound device \"tellurix_no_such_device\"");
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(SoundTest, AFileThatIsNoSoundIsRefusedBeforeTheDevice)
{
    sound::AlsaPlayer player(QStringLiteral("tellurix_no_such_device"));
    // The device does not exist either, so a reason that speaks of the file shows that the file is
    // checked first.
    QByteArray eightBit = wave(10);
    put16(eightBit, 34, 8);
    EXPECT_EQ(player.play(file(eightBit)).reason, "the samples have 8 bits, not 16");
    const auto missing = player.play(dir_.filePath("none.wav"));
    EXPECT_FALSE(missing.started);
    EXPECT_TRUE(missing.reason.startsWith(dir_.filePath("none.wav") + " cannot be read"))
        << missing.reason.toStdString();
}

TEST_F(SoundTest, EachPlaybackStopsTheOneBeforeAndTheEndStopsTheLast)
{
    // 480000 frames at 8000 a second make one minute of sound.
    const QString longSound = file(wave(8000 * 60), QStringLiteral("long.wav"));
    const QString shortSound = file(wave(500), QStringLiteral("short.wav"));
    {
        sound::AlsaPlayer player(QStringLiteral("null"));
        // Even rounds start the long sound and odd ones the short, with no wait between them, so a
        // start can meet the one before at any stage.
        for (int k = 0; k < 40; ++k) {
            const auto outcome = player.play(k % 2 ? shortSound : longSound);
            ASSERT_TRUE(outcome.started) << outcome.reason.toStdString();
        }
        player.stop();
        EXPECT_FALSE(player.isPlaying());
        ASSERT_TRUE(player.play(longSound).started);
    }  // the player's end (the program's end) stops the sound without waiting for it
    SUCCEED();
}

TEST_F(SoundTest, TheDefaultPlayerUsesTheDeviceTheEnvironmentNames)
{
    const QByteArray saved = qgetenv("TELLURIX_SOUND_DEVICE");
    qunsetenv("TELLURIX_SOUND_DEVICE");
    EXPECT_EQ(sound::deviceName(), "default");
    qputenv("TELLURIX_SOUND_DEVICE", "tellurix_no_such_device");
    EXPECT_EQ(sound::playSound(file(wave(10))).reason, "there is no sound device \"tellurix_no_such_device\"");
    qputenv("TELLURIX_SOUND_DEVICE", "null");
    EXPECT_TRUE(sound::playSound(file(wave(10))).started);
    // playSound started a shared player, which is stopped here before the device name changes
    // back.
    sound::player().stop();
    qputenv("TELLURIX_SOUND_DEVICE", saved);
    // qgetenv gives an empty array for a variable that is not set, so an empty value is turned
    // back into no variable at all.
    if (saved.isEmpty())
        qunsetenv("TELLURIX_SOUND_DEVICE");
}

TEST_F(SoundTest, TheRecordingPlayerKeepsTheFilesHandedOver)
{
    const QString path = file(wave(3));
    {
        sound::ScopedRecorder recorder;
        EXPECT_TRUE(sound::playSound(path).started);
        file(wave(5));  // the program overwrites its file for the next sound
        EXPECT_TRUE(sound::playSound(path).started);
        ASSERT_EQ(recorder->played.size(), 2);
        EXPECT_EQ(recorder->played[0].file, path);
        // The file holds five frames by now, so the recorder must have taken the bytes at the
        // hand-over and not just the path.
        EXPECT_EQ(recorder->played[0].bytes, wave(3));
        EXPECT_EQ(recorder->played[1].bytes, wave(5));

        // A refusal comes back as the reason, and the refused file is not added to the list.
        recorder->refuseWith = QStringLiteral("no sound device");
        EXPECT_EQ(sound::playSound(path).reason, "no sound device");
        EXPECT_EQ(recorder->played.size(), 2);
    }
    // The recorder's end must take it out again, or later sounds would go to a destroyed object.
    EXPECT_EQ(sound::installedPlayer(), nullptr);
}

}  // namespace
