// The histogram reader: a written file reads back, and every broken or hostile file is refused with the
// reader's message instead of a crash or a huge allocation.
#include "comm/transfer/eventformat/file_operations.h"
#include "comm/transfer/eventformat/histogram.h"
#include "eventfixtures.h"
#include "common/testhome.h"

#include <QLocale>

namespace {

class HistogramReader : public TestHome {
protected:
    // The reader's one message for the last open, or "" when none was shown.
    QString lastMessage()
    {
        // Calling last() on an empty list is not allowed, so the case without a message is handled
        // first.
        if (script->messages.isEmpty())
            return {};
        const ui::Message& m = script->messages.last();
        // Title and icon are checked here once for all tests. EXPECT is used because ASSERT cannot
        // return from a function that yields a value.
        EXPECT_EQ(m.title, "Tellurix PC Error");
        EXPECT_EQ(m.icon, ui::Icon::Exclamation);
        return m.text;
    }
};

// Fifteen header lines, the channel table and the peak table, as the writer lays them out.
QByteArray histogramText(const QByteArray& samples = "2", int peakRows = 2)
{
    // The sample count is inserted as text and is independent of peakRows, so a test can make the
    // count and the rows disagree or put in something that is no number.
    QByteArray t = "File ID : \tTELLURIX  \r\n"
                   "File format : \t11\r\n"
                   "Instrument serial no : \t117\r\n"
                   "Calibration date : \t2008-11-03\r\n"
                   "Calibration signature : \tABCD\r\n"
                   "Battery voltage : \t12.4\r\n"
                   "Temperature : \t21.5\r\n"
                   "Event ID : \t12\r\n"
                   "Event date : \t2009-04-01\r\n"
                   "Event time : \t07:05:09\r\n"
                   "Sample frequency : \t1024\r\n"
                   "Sample duration : \t60\r\n"
                   "Pretrig samples : \t0\r\n"
                   "Status : \t0\r\n"
                   "Samples per channel : \t" +
                   samples +
                   "\r\n"
                   "Channel no\tChannel type\tChannel STD?\tData unit?\tPresentation unit\tChannel sensitivity\t"
                   "Sensor sensitivity\tFrequency range\tPeek?\tThreshold\r\n";
    // Ten tab-separated fields per channel; the broken-file test removes the tenth to provoke a
    // refusal.
    for (int c = 0; c < 4; ++c)
        t += QByteArray::number(c) + "\t1\t5\t2\t2\t0.5\t20\t250\t1000\t0.5\r\n";
    t += "\r\n==== PEAK VALUES ====\r\n\r\nPeak time\tV-Raw\tL-Raw\tT-Raw\tA-Raw\tV\tL\tT\tA\r\n";
    // Nine fields per row: the time, four raw codes and four scaled values.
    for (int i = 0; i < peakRows; ++i)
        t += "2009-04-01 07:06:09\t1\t2\t3\t4\t0.1\t0.2\t0.3\t0.4\r\n";
    return t + "\r\n";
}

TEST_F(HistogramReader, ReadsBackWhatTheWriterWrote)
{
    // A default-constructed QLocale captures the current default, which is put back after writing.
    const QLocale saved;
    // Swedish writes decimals with a comma, so the file holds 12,4 where the hand-made text has
    // 12.4.
    QLocale::setDefault(QLocale(QStringLiteral("sv_SE")));
    const QString file = path("117_0012.histogram");
    EventHeader h = fixtures::sampleHeader(3);
    const std::vector<std::int16_t> codes(12, 7);
    ASSERT_EQ(File_operations::writeHistogramFile(h, codes, file), 1);
    // Restored before the file is opened, so the reader does not depend on running under the
    // locale that the file was written with.
    QLocale::setDefault(saved);

    Histogram histogram;
    EXPECT_TRUE(histogram.HistogramOpen(file));
    EXPECT_EQ(lastMessage(), "");
    EXPECT_EQ(histogram.FilePath(), file);
    EXPECT_EQ(histogram.SerialNumber(), "117");
    // 16909060 is 0x01020304, so swapped or dropped bytes in the event number would show.
    EXPECT_EQ(histogram.EventId(), "16909060");
    EXPECT_EQ(histogram.EventDate(), "2009-04-01");
    EXPECT_EQ(histogram.EventTime(), "07:05:09");
}

TEST_F(HistogramReader, HeaderValuesKeepTheirColonsAndLoseEveryTab)
{
    QByteArray t = histogramText();
    // The value is what follows the first colon, with tabs removed and outer spaces trimmed.
    // Splitting at every colon would cut the time down to 07.
    t.replace("Event time : \t07:05:09", "Event time :  \t07:05:09  ");
    // A tab inside the value is dropped and not treated as a separator: 1, tab, 2 and a space
    // become 12.
    t.replace("Event ID : \t12", "Event ID : \t1\t2 ");
    t.replace("Event date : \t2009-04-01", "Event date 2009-04-01");
    writeFile(path("a.histogram"), t);
    Histogram histogram;
    ASSERT_TRUE(histogram.HistogramOpen(path("a.histogram")));
    EXPECT_EQ(histogram.EventTime(), "07:05:09");
    EXPECT_EQ(histogram.EventId(), "12");
    EXPECT_EQ(histogram.EventDate(), "Event date 2009-04-01");  // no ":" keeps the whole line
}

TEST_F(HistogramReader, RefusesNamesThatAreNoHistogramFile)
{
    writeFile(path("list.txt"), histogramText());
    // The content is valid, so the refusal comes from the name alone: the extension is compared
    // with regard to case.
    writeFile(path("upper.HISTOGRAM"), histogramText());
    // A folder with the right extension exists on disk but must still be reported as not found.
    QDir(home()).mkpath("folder.histogram");
    struct Case {
        QString path;
        QString message;
    };
    // The first path does not exist either, yet it gets the file name message, so the name is
    // checked before the disk is.
    const Case cases[] = {
        {path("nodot"), "Error reading histogram file. Incorrect file name"},
        {path("list.txt"), "Error reading histogram file. Not a histogram file"},
        {path("upper.HISTOGRAM"), "Error reading histogram file. Not a histogram file"},
        {path("missing.histogram"), "Error reading histogram file. File not found: " + path("missing.histogram")},
        {path("folder.histogram"), "Error reading histogram file. File not found: " + path("folder.histogram")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Histogram histogram;
        EXPECT_FALSE(histogram.HistogramOpen(c.path));
        EXPECT_EQ(lastMessage(), c.message);
        // A refused file must not leave its path behind in the object.
        EXPECT_EQ(histogram.FilePath(), "");
    }
}

TEST_F(HistogramReader, BrokenFilesGiveTheReadersErrorAndNeverTrustTheCount)
{
    const QByteArray full = histogramText();
    // Keeps the fifteen header lines with their line ends and nothing of the channel table.
    const QByteArray headerOnly = full.left(full.indexOf("Channel no"));
    const QByteArray toPeakHeading = histogramText("0", 0).chopped(2);  // "Peak time" is the last line
    QByteArray shortChannelRow = full;
    // The leading 2 picks out the third channel row; the replacement drops its threshold.
    shortChannelRow.replace("2\t1\t5\t2\t2\t0.5\t20\t250\t1000\t0.5", "2\t1\t5\t2\t2\t0.5\t20\t250\t1000");
    QByteArray shortPeakRow = full;
    // The double line end occurs after the last peak row only, so the first row keeps all its
    // fields.
    shortPeakRow.replace("\t0.3\t0.4\r\n\r\n", "\t0.3\r\n\r\n");
    QByteArray noPeakTable = full.left(full.indexOf("Peak time"));
    QByteArray textStatus = full;
    textStatus.replace("Status : \t0", "Status : \tready");
    QByteArray hugeStatus = full;
    // 40000 is a valid number but lies above 32767, which separates Overflow from Type mismatch.
    hugeStatus.replace("Status : \t0", "Status : \t40000");

    struct Case {
        const char* name;
        QByteArray content;
        QString reason;
    };
    // The reason depends on where the data stops: a missing section or one that ends with its
    // heading gives Unexpected EOF, while running out in the middle of lines that must be there
    // gives Input past end of file. The count near the 32-bit limit has a single row behind it, so
    // the reader has to fail by running out of lines and not by reserving space for two billion.
    // In the noise, the explicit length 9 keeps the leading NUL.
    const Case cases[] = {
        {"empty file", "", "Input past end of file"},
        {"cut inside the header", full.left(100), "Input past end of file"},
        {"ends right after the header", headerOnly, "Unexpected EOF"},
        {"channel heading is the last line", headerOnly + "Channel no", "Unexpected EOF"},
        {"channel rows cut short", full.left(full.indexOf("2\t1\t5")), "Input past end of file"},
        {"channel row with nine fields", shortChannelRow, "Subscript out of range"},
        {"no peak heading", noPeakTable, "Unexpected EOF"},
        {"peak heading is the last line", toPeakHeading, "Unexpected EOF"},
        // The final empty line is read as a row and lacks the fields; without it the file runs out.
        {"fewer peak rows than counted", histogramText("5", 2), "Subscript out of range"},
        {"count near the 32-bit limit", histogramText("2147483647", 1).chopped(2), "Input past end of file"},
        {"count beyond 32 bits", histogramText("99999999999", 1), "Overflow"},
        {"negative count", histogramText("-3", 1), "Subscript out of range"},
        {"peak row with eight fields", shortPeakRow, "Subscript out of range"},
        {"status is no number", textStatus, "Type mismatch"},
        {"status beyond 16 bits", hugeStatus, "Overflow"},
        {"binary noise", QByteArray("\0\xff\x01\n\n\n:\t\r", 9).repeated(40), "Type mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("broken.histogram"), c.content);
        Histogram histogram;
        // A new object for each file, so nothing read from an earlier case can influence the
        // result.
        EXPECT_FALSE(histogram.HistogramOpen(path("broken.histogram")));
        EXPECT_EQ(lastMessage().toStdString(), ("Error reading histogram file. " + c.reason).toStdString());
    }
}

TEST_F(HistogramReader, CountsThatMatchOrFallShortOfTheRowsRead)
{
    struct Case {
        QByteArray samples;
        int rows;
    };
    // A count of 0 reads no rows; a count below the rows present reads only that many; "2 intervals" reads 2.
    for (const Case& c : {Case{"0", 0}, Case{"1", 3}, Case{"2 intervals", 2}, Case{"none", 1}}) {
        SCOPED_TRACE(c.samples.toStdString());
        // The count goes into the header while c.rows sets how many rows really follow.
        writeFile(path("ok.histogram"), histogramText(c.samples, c.rows));
        Histogram histogram;
        EXPECT_TRUE(histogram.HistogramOpen(path("ok.histogram")));
        EXPECT_EQ(lastMessage(), "");
    }
}

}  // namespace
