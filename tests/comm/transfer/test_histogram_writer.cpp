// The histogram file writer: exact lines, locale-dependent numbers and times, scaling, and atomic writing.
#include "comm/transfer/eventformat/file_operations.h"
#include "comm/transfer/eventformat/histogram.h"
#include "eventfixtures.h"
#include "platform/atomicfile.h"
#include "common/testhome.h"

#include <QLocale>
#include <optional>

namespace {

class HistogramWriter : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // Remembers the default before it is changed; QLocale::setDefault affects the whole
        // process and would leak into later tests.
        saved_ = QLocale();
        // Fixes decimal commas and the date form, so the exact lines do not depend on the machine
        // that runs the tests.
        QLocale::setDefault(QLocale(QStringLiteral("sv_SE")));
    }
    void TearDown() override
    {
        // Done here and not in the test bodies, because TearDown also runs after a failed ASSERT
        // has left the test early.
        QLocale::setDefault(saved_);
        atomicfile::setFailureInjector({});
        TestHome::TearDown();
    }

    // Writes the histogram and returns its lines without their line ends, after checking that each
    // one ends in CR LF.
    QList<QByteArray> writeLines(const EventHeader& h, const std::vector<std::int16_t>& codes)
    {
        const QString file = path("117_0012.histogram");
        EXPECT_EQ(File_operations::writeHistogramFile(h, codes, file), 1);
        const QByteArray text = readFile(file);
        EXPECT_TRUE(text.endsWith("\r\n"));
        QList<QByteArray> lines = text.split('\n');
        // Splitting at LF leaves one empty piece after the last line end. The empty line that
        // remains last in the result is a real blank line of the file.
        lines.removeLast();  // after the final CR LF
        for (QByteArray& l : lines) {
            EXPECT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        return lines;
    }

    QLocale saved_;
};

// Interleaved as V, L, T, A for each interval. The values include 0, both signs and both ends of
// the 16-bit range.
const std::vector<std::int16_t> threeIntervals{100, -200, 300, 400, 0, 1, -1, 32767, -32768, 5, 10, 20};

TEST_F(HistogramWriter, WritesTheExactLinesAcrossMidnight)
{
    EventHeader h = fixtures::sampleHeader(3);
    // With a duration of 60 seconds the first interval ends at exactly 00:00:00 on the next day.
    h.eventHour = 23;
    h.eventMinute = 59;
    h.eventSecond = 0;

    // A scaled value is code * channel sensitivity / sensor sensitivity. In the first row V is 100
    // * 0.5 / 20 = 2.5, T is 300 * 2 / 8 = 75 and A is 400 * 1.5 / 50 = 12. L gives -200 * 0.25 /
    // 10 = -5, which is divided by 25.4 to get inches.
    const QList<QByteArray> expected{
        "File ID : \tTELLURIX  ",
        "File format : \t11",
        "Instrument serial no : \t117",
        "Calibration date : \t2008-11-03",
        "Calibration signature : \tABc\xE9",
        "Battery voltage : \t12,4",
        "Temperature : \t21,5",
        "Event ID : \t16909060",
        "Event date : \t2009-04-01",
        "Event time : \t23:59:00",
        "Sample frequency : \t1024",
        "Sample duration : \t60",
        "Pretrig samples : \t-2",
        "Status : \t4660",
        "Samples per channel : \t3",
        "Channel no\tChannel type\tChannel STD?\tData unit?\tPresentation unit\tChannel sensitivity\t"
        "Sensor sensitivity\tFrequency range\tPeek?\tThreshold",
        "0\t1\t5\t2\t2\t0,5\t20\t250\t1000\t0,5",
        "1\t2\t6\t2\t3\t0,25\t10\t315\t-2000\t1,25",
        "2\t3\t7\t2\t2\t2\t8\t400\t3000\t-3",
        "3\t4\t8\t6\t6\t1,5\t50\t-1\t32767\t100",
        "",
        "==== PEAK VALUES ====",
        "",
        "Peak time\tV-Raw\tL-Raw\tT-Raw\tA-Raw\tV\tL\tT\tA",
        // The first interval ends at midnight: the date alone, then " 00:00:00". L is shown in inches.
        "2009-04-02 00:00:00\t100\t-200\t300\t400\t2,5\t-0,196850393700787\t75\t12",
        "2009-04-02 00:01:00\t0\t1\t-1\t32767\t0\t0,000984251968503937\t-0,25\t983,01",
        "2009-04-02 00:02:00\t-32768\t5\t10\t20\t-819,2\t0,00492125984251968\t2,5\t0,6",
        "",
    };
    const QList<QByteArray> lines = writeLines(h, threeIntervals);
    // 15 header lines, 5 for the channel table, 4 up to the peak heading, 3 intervals and the
    // closing blank line. The loop below indexes all 28, so a wrong count must stop the test.
    ASSERT_EQ(lines.size(), 28);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST_F(HistogramWriter, NumbersAndTimesFollowTheUserLocale)
{
    // Replaces the Swedish default from SetUp; TearDown puts the original back.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const QList<QByteArray> lines = writeLines(fixtures::sampleHeader(3), threeIntervals);
    EXPECT_EQ(lines[5], "Battery voltage : \t12.4");
    EXPECT_EQ(lines[6], "Temperature : \t21.5");
    EXPECT_EQ(lines[9], "Event time : \t07:05:09");
    EXPECT_EQ(lines[8], "Event date : \t2009-04-01");  // the header's own date form, whatever the locale
    EXPECT_TRUE(lines[24].startsWith("4/1/09 7:06:09 AM\t100\t")) << lines[24].toStdString();
    EXPECT_TRUE(lines[17].endsWith("\t0.25\t10\t315\t-2000\t1.25")) << lines[17].toStdString();
}

TEST_F(HistogramWriter, MicrophoneValueIsScaledUnlessShownInPascal)
{
    struct Case {
        std::uint8_t micUnit;
        QByteArray value;
    };
    // Unit 6 shows the plain value 12. Other units multiply it by 0.0001451, giving 0.0017412, and
    // this includes 2, which is not a pressure unit of its own here but takes the same path as 9.
    for (const Case& c : {Case{6, "12"}, Case{9, "0,0017412"}, Case{2, "0,0017412"}}) {
        SCOPED_TRACE(c.micUnit);
        EventHeader h = fixtures::sampleHeader(1);
        // Index 3 is the microphone channel; the other three keep their units, so T still reads
        // 75.
        h.presentationUnit[3] = c.micUnit;
        const QList<QByteArray> lines = writeLines(h, {100, -200, 300, 400});
        ASSERT_EQ(lines.size(), 26);
        EXPECT_TRUE(lines[24].endsWith("\t75\t" + c.value)) << lines[24].toStdString();
    }
}

TEST_F(HistogramWriter, NoIntervalsGiveTheFixedLinesOnly)
{
    const QList<QByteArray> lines = writeLines(fixtures::sampleHeader(0), {});
    // The 25 lines that do not depend on the interval count: 24 up to the peak heading and the
    // closing blank line.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[14], "Samples per channel : \t0");
    EXPECT_EQ(lines[23].left(9), "Peak time");
    EXPECT_EQ(lines[24], "");
}

TEST_F(HistogramWriter, LongHistogramHasOneLinePerInterval)
{
    const std::int32_t n = 3000;  // about 200 kB: written in several slices
    const QList<QByteArray> lines = writeLines(fixtures::sampleHeader(n), std::vector<std::int16_t>(4 * n, -5));
    // Losing or repeating a line where two slices meet would change this count.
    ASSERT_EQ(lines.size(), 25 + n);
    // 3000 minutes after 2009-04-01 07:05:09.
    EXPECT_TRUE(lines[24 + n - 1].startsWith("2009-04-03 09:05:09\t-5\t")) << lines[24 + n - 1].toStdString();
    EXPECT_EQ(lines.last(), "");
}

TEST_F(HistogramWriter, FailuresLeaveNoFileAndTheOldOneIntact)
{
    const QByteArray old("an earlier histogram");
    writeFile(path("kept.histogram"), old);
    EventHeader zeroSensor = fixtures::sampleHeader(3);
    // The scaling divides by this value, so channel T cannot be computed.
    zeroSensor.sensorSensitivity[2] = 0.0f;
    EventHeader badDate = fixtures::sampleHeader(3);
    // The calendar has no year 0, so there is no start time to add the intervals to.
    badDate.eventYear = 0;
    // Runs past the last representable date after 3600 lines, a few slices already handed to the file.
    EventHeader lateEnd = fixtures::sampleHeader(5000);
    lateEnd.eventYear = 9999;
    lateEnd.eventMonth = 12;
    lateEnd.eventDay = 31;
    lateEnd.eventHour = 23;
    // One-second intervals starting after 23:00 on the last day of 9999 run past midnight well
    // before the 5000th.
    lateEnd.sampleDuration = 1;

    struct Case {
        const char* name;
        EventHeader header;
        std::vector<std::int16_t> codes;
        QString target;
        bool inject;
        // Zero means that no limit is set for the case.
        rlim_t sizeLimit = 0;  // a real write failure, which also stops root
    };
    // Cases aimed at the kept file prove that an old histogram survives; those aimed at a new name
    // prove that none appears. The two size limits strike at different moments: 400 bytes is less
    // than even the short file needs, while 100000 stops the long one of about 200 kB partway.
    const Case cases[] = {
        {"zero sensor sensitivity", zeroSensor, threeIntervals, path("kept.histogram"), false},
        {"no valid trigger date", badDate, threeIntervals, path("new.histogram"), false},
        {"date runs out late", lateEnd, std::vector<std::int16_t>(20000, 3), path("kept.histogram"), false},
        {"fewer codes than intervals", fixtures::sampleHeader(3), {1, 2, 3, 4}, path("new.histogram"), false},
        {"write error", fixtures::sampleHeader(3), threeIntervals, path("kept.histogram"), true},
        {"target is a folder", fixtures::sampleHeader(3), threeIntervals, home(), false},
        {"last lines beyond the file size limit", fixtures::sampleHeader(3), threeIntervals, path("kept.histogram"),
         false, 400},
        {"slices beyond the file size limit", fixtures::sampleHeader(3000), std::vector<std::int16_t>(12000, 4),
         path("kept.histogram"), false, 100000},
    };
    // Taken after the old file was written, so it is part of the list. Comparing the whole folder
    // also catches a temporary file left behind.
    const QStringList before = fixtures::entries(home());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew on each pass, so the injected failure cannot carry over to the cases after it.
        atomicfile::setFailureInjector(c.inject ? atomicfile::FailureInjector([](const QString&) { return true; })
                                                : atomicfile::FailureInjector());
        // Optional, so that the limit exists just for the cases that ask for one and can be ended
        // before the checks.
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit)
            limit.emplace(c.sizeLimit);
        EXPECT_EQ(File_operations::writeHistogramFile(c.header, c.codes, c.target), 0);
        // Ends the limit as soon as the write has returned, before the files are inspected.
        limit.reset();
        // Checked in every case, including those that write to another target.
        EXPECT_EQ(readFile(path("kept.histogram")), old);
        EXPECT_EQ(fixtures::entries(home()), before);
    }
}

}  // namespace

// The calibration signature is four raw bytes of the instrument's page header. Whatever they are, the file must
// read back through the program's own histogram reader with the right event number, serial number, date and
// time: a line end among them must not split the line, so line ends and NUL are written as "?".
TEST_F(HistogramWriter, EveryByteOfTheSignatureKeepsTheFileReadable)
{
    const QString file = path("117_0012.histogram");
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        EventHeader h = fixtures::sampleHeader(3);
        // The tested byte stands first and in the last two places, so CR or LF also occurs doubled
        // and right before the real line end. The x shows that its neighbours are not disturbed.
        h.calibrationSignature = {char(value), 'x', char(value), char(value)};
        ASSERT_EQ(File_operations::writeHistogramFile(h, threeIntervals, file), 1);

        const QList<QByteArray> lines = readFile(file).split('\n');
        // Guards the index 4 used below.
        ASSERT_GT(lines.size(), 4);
        // Three values are replaced: 0, 10 and 13. The other 253, tab and colon among them, must
        // reach the file unchanged.
        const char shown = value == '\r' || value == '\n' || value == 0 ? '?' : char(value);
        // Lines are split at LF only, so the CR of the line end is still attached and belongs to
        // the expected text.
        EXPECT_EQ(lines[4], QByteArray("Calibration signature : \t") + shown + 'x' + shown + shown + '\r');

        script->messages.clear();
        Histogram histogram;
        // The header lines after the signature are found by their position, so one additional line
        // end would shift the event number, date and time.
        ASSERT_TRUE(histogram.HistogramOpen(file));
        EXPECT_TRUE(script->messages.isEmpty());
        EXPECT_EQ(histogram.EventId(), QString::number(h.eventId));
        EXPECT_EQ(histogram.SerialNumber(), QStringLiteral("117"));
        // Month and day are padded to two digits: 4 becomes 04, as the writer puts it.
        EXPECT_EQ(histogram.EventDate(), QStringLiteral("%1-%2-%3")
                                             .arg(h.eventYear)
                                             .arg(h.eventMonth, 2, 10, QLatin1Char('0'))
                                             .arg(h.eventDay, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(histogram.EventTime(), QStringLiteral("%1:%2:%3")
                                             .arg(h.eventHour, 2, 10, QLatin1Char('0'))
                                             .arg(h.eventMinute, 2, 10, QLatin1Char('0'))
                                             .arg(h.eventSecond, 2, 10, QLatin1Char('0')));
    }
}
