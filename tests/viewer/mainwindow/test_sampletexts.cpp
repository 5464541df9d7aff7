// The loaded event's samples as text: one channel for the clipboard and the four-channel debug dump.
#include <gtest/gtest.h>

#include "common/testhome.h"
#include "platform/atomicfile.h"
#include "platform/qtprint.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/sampletexts.h"

#include <QDir>

namespace {

// Formats with a decimal comma and, where digits are grouped, a dot between thousands.
const QLocale german(QLocale::German, QLocale::Germany);

TEST(SampleTexts, ChannelTextHasOneLinePerSample)
{
    const std::vector<float> samples{0.5f, -1.0f, 2.0f};
    EXPECT_EQ(sampleTexts::channelText(samples, vb::RegionalNumbers(QLocale::c())), "0.5\r\n-1\r\n2\r\n");
    EXPECT_EQ(sampleTexts::channelText(samples, vb::RegionalNumbers(german)), "0,5\r\n-1\r\n2\r\n");
    // One third comes out with seven significant digits, a seven-digit whole number stays whole,
    // and 1e-6 takes exponent form with a two-digit exponent.
    const std::vector<float> digits{1.0f / 3.0f, 1234567.0f, 1e-6f};
    EXPECT_EQ(sampleTexts::channelText(digits, vb::RegionalNumbers(QLocale::c())), "0.3333333\r\n1234567\r\n1E-06\r\n");
    // No samples give an empty text, not a lone line break.
    EXPECT_EQ(sampleTexts::channelText({}, vb::RegionalNumbers(QLocale::c())), "");
}

// Builds an event in memory from a formula. The sample store is sized for four channels before the
// loop writes into it through sample(). As value is a plain function pointer, the lambdas passed
// here can't capture anything.
EventData event(std::int32_t n, double pretrig, double dt, float (*value)(int ch, int i))
{
    EventData e;
    e.nSamplesPerChannel = n;
    e.pretrig = pretrig;
    e.dt = dt;
    e.samples.resize(4 * std::size_t(n));
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < n; ++i)
            e.sample(ch, i) = value(ch, i);
    return e;
}

class SampleDump : public TestHome {
protected:
    void TearDown() override
    {
        // The injector is set globally, so it is cleared even when a test stops early, or it would
        // fail writes in later tests.
        atomicfile::setFailureInjector({});
        TestHome::TearDown();
    }
    // The last line break is cut off before splitting, otherwise the list would end in an extra
    // empty entry and its size would not be the sample count.
    QList<QByteArray> lines(const QString& file)
    {
        QByteArray text = readFile(file);
        EXPECT_TRUE(text.endsWith("\r\n"));
        text.chop(2);
        QList<QByteArray> l;
        for (const QByteArray& line : text.split('\n'))
            l << (line.endsWith('\r') ? line.chopped(1) : line);
        return l;
    }
};

TEST_F(SampleDump, TimeAndFourChannelsPerLine)
{
    // Times count from the trigger: sample 1 lies at 1 * 0.0005 - 0.001 = -0.0005 s. Channel 3
    // holds 4 * 0.25 = 1 and then 4 * -1.5 = -6.
    const EventData e = event(2, 0.001, 0.0005, [](int ch, int i) { return float(ch + 1) * (i ? -1.5f : 0.25f); });
    const QString file = path("debug_ascii_data.txt");
    QString error;
    ASSERT_TRUE(sampleTexts::writeSampleDump(file, e, vb::RegionalNumbers(QLocale::c()), &error))
        << error.toStdString();
    EXPECT_EQ(readFile(file), "-0.00100\t0.2500\t0.5000\t0.7500\t1.0000\r\n"
                              "-0.00050\t-1.5000\t-3.0000\t-4.5000\t-6.0000\r\n");

    ASSERT_TRUE(sampleTexts::writeSampleDump(file, e, vb::RegionalNumbers(german)));
    EXPECT_EQ(readFile(file), "-0,00100\t0,2500\t0,5000\t0,7500\t1,0000\r\n"
                              "-0,00050\t-1,5000\t-3,0000\t-4,5000\t-6,0000\r\n");
}

TEST_F(SampleDump, EverySampleOfALongEventWithGrouping)
{
    // 40000 samples go past 32767, the largest 16-bit index. Sample 32768 has the time 32768 *
    // 0.001 - 1 = 31.768 s, and its fourth channel, 3276800, is large enough to show the grouping.
    const EventData e = event(40000, 1, 0.001, [](int ch, int i) { return ch == 3 ? float(i) * 100.0f : float(ch); });
    const QString file = path("debug_ascii_data.txt");
    ASSERT_TRUE(sampleTexts::writeSampleDump(file, e, vb::RegionalNumbers(german)));
    const QList<QByteArray> l = lines(file);
    ASSERT_EQ(l.size(), 40000);
    EXPECT_EQ(l[0], "-1,00000\t0,0000\t1,0000\t2,0000\t0,0000");
    EXPECT_EQ(l[32768], "31,76800\t0,0000\t1,0000\t2,0000\t3.276.800,0000");
    EXPECT_EQ(l[39999], "38,99900\t0,0000\t1,0000\t2,0000\t3.999.900,0000");
}

TEST_F(SampleDump, AFailedWriteLeavesNoFileAndTheOldOneAlone)
{
    const EventData e = event(10000, 0, 0.001, [](int, int i) { return float(i); });
    const QString file = path("debug_ascii_data.txt");
    writeFile(file, "old\r\n");
    // Returning true for every path makes the write fail, whichever file it touches.
    atomicfile::setFailureInjector([](const QString&) { return true; });
    QString error;
    EXPECT_FALSE(sampleTexts::writeSampleDump(file, e, vb::RegionalNumbers(QLocale::c()), &error));
    EXPECT_TRUE(error.contains("injected")) << error.toStdString();
    EXPECT_EQ(readFile(file), "old\r\n");
    atomicfile::setFailureInjector({});
    {
        // The dump needs at least 37 bytes for each of its 10000 lines, so it passes this limit
        // early in the writing.
        FileSizeLimit limit(4096);  // a full disk half way through
        EXPECT_FALSE(sampleTexts::writeSampleDump(file, e, vb::RegionalNumbers(QLocale::c()), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(file), "old\r\n");
    // The old file must also be the only one in the folder, so a partly written temporary file
    // left behind would fail here.
    EXPECT_EQ(QDir(home()).entryList(QDir::Files), QStringList{"debug_ascii_data.txt"});
}

}  // namespace
