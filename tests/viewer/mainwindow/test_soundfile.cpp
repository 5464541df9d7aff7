// The sound the main window plays: samples scaled to 16 bits and "tmp.wav" laid out byte by byte.
#include <gtest/gtest.h>

#include "common/testhome.h"
#include "platform/atomicfile.h"
#include "platform/wavfile.h"
#include "viewer/mainwindow/savewave.h"
#include "viewer/mainwindow/soundbuffer.h"

#include <cmath>
#include <limits>

namespace {

// Checks sound output in three stages: float samples scaled to 16 bits, the WAV bytes built from
// them, and the file written to disk. The two readers here assemble little-endian integers from
// single bytes, so the header is checked independently of the parser, which then reads the same
// bytes back. The write tests use a fixture that clears the global failure hook, which would
// otherwise carry over into later tests.
std::int32_t i32At(const QByteArray& b, int at)
{
    // Going through an unsigned byte prevents sign extension where char is signed. Bytes F4 07 00
    // 00 give 0x07F4, or 2036.
    return std::int32_t(std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
                        std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24);
}
std::int16_t i16At(const QByteArray& b, int at)
{
    return std::int16_t(std::uint16_t(std::uint8_t(b[at])) | std::uint16_t(std::uint8_t(b[at + 1])) << 8);
}

TEST(SoundFile, HeaderFieldsByTheTable)
{
    std::vector<std::int16_t> samples(1000);
    // Runs from -30000 to 999 * 61 - 30000 = 30939, so both signs occur and nothing overflows 16
    // bits.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(int(i) * 61 - 30000);
    const QByteArray b = saveWave::waveBytes(samples, 1024);
    // Stops here on a wrong size, since the fixed offsets below would read past a shorter array.
    ASSERT_EQ(b.size(), 44 + 2000);
    EXPECT_EQ(b.left(4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 2044 - 8 = 2036.
    EXPECT_EQ(i32At(b, 4), 2036);
    EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(i32At(b, 16), 16);
    EXPECT_EQ(i16At(b, 20), 1);
    EXPECT_EQ(i16At(b, 22), 1);
    EXPECT_EQ(i32At(b, 24), 1024);
    // Bytes per second: 1024 samples of 2 bytes on one channel.
    EXPECT_EQ(i32At(b, 28), 2048);
    EXPECT_EQ(i16At(b, 32), 2);
    EXPECT_EQ(i16At(b, 34), 16);
    EXPECT_EQ(b.mid(36, 4), "data");
    EXPECT_EQ(i32At(b, 40), 2000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(i16At(b, 44 + 2 * i), samples[std::size_t(i)]) << i;

    // The sound layer plays what this writes.
    const auto read = wavfile::parse({reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())});
    ASSERT_TRUE(read.sound) << read.error.toStdString();
    EXPECT_EQ(read.sound->sampleRate, 1024);
    EXPECT_EQ(read.sound->samples, samples);

    EXPECT_EQ(saveWave::waveBytes({}, 500).size(), 44);
}

TEST(SoundFile, ScalingClampingAndSilence)
{
    struct Case {
        const char* what;
        std::vector<float> samples;
        // Passed separately from the samples, so a row can give a peak that they exceed.
        double peak;
        std::vector<std::int16_t> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The factor is 32766 / peak: a peak of 3 gives 10922, and 1.5 becomes 16383. With a peak of 0
    // everything is silent, even infinity.
    const Case cases[] = {
        // Extremes -2 and 1: scale 16383.
        {"scale 16383", {-2, 1, 0.5f, -0.5f}, 2, {-32766, 16383, 8192, -8192}},  // 8191.5 to even
        {"peak plays at 32766", {3, -3, 1.5f}, 3, {32766, -32766, 16383}},
        // After a toolbox run the extremes can understate the samples.
        {"clamped", {10, -10, 1}, 1, {32767, -32768, 32766}},
        {"all zero", {0, 0, 0}, 0, {0, 0, 0}},
        {"not numbers", {nan, inf, -inf, 1}, 1, {0, 32767, -32768, 32766}},
        {"not numbers, silent channel", {nan, inf}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(playback::soundSamples(c.samples, c.peak), c.expected);
    }
}

class SoundFileWrite : public TestHome {
protected:
    void TearDown() override
    {
        // Runs even when a failed ASSERT leaves the test early, before its own reset.
        atomicfile::setFailureInjector({});
        TestHome::TearDown();
    }
};

TEST_F(SoundFileWrite, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const std::vector<std::int16_t> samples{1, 2, 3};
    const QString file = path("tmp.wav");
    QString error;
    ASSERT_TRUE(saveWave::saveWave(samples, 2000, file, &error)) << error.toStdString();
    EXPECT_EQ(readFile(file), saveWave::waveBytes(samples, 2000));

    atomicfile::setFailureInjector([](const QString&) { return true; });
    EXPECT_FALSE(saveWave::saveWave(std::vector<std::int16_t>{9}, 2000, file, &error));
    EXPECT_TRUE(error.contains("injected")) << error.toStdString();
    // The rejected write held one sample, so finding all three shows the old file was untouched.
    EXPECT_EQ(readFile(file), saveWave::waveBytes(samples, 2000));

    atomicfile::setFailureInjector({});
    // With the hook cleared, the failure comes from the missing folder itself.
    EXPECT_FALSE(saveWave::saveWave(samples, 2000, path("no folder/tmp.wav"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
