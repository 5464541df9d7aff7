// An event written by the communication program's writer reads back in the viewer with exactly the
// samples, timing, units and texts written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "comm/transfer/eventformat/file_operations.h"
#include "common/eventdatahome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/readdatafile.h"

namespace {

// Fills a fixed-width header field. Short texts are padded with NULs, longer ones are cut at N,
// and a text of exactly N bytes ends without a NUL. The byte count comes from the array, so NULs
// inside the text and bytes behind them reach the file too.
template <std::size_t N>
void setText(std::array<char, N>& field, const QByteArray& bytes)
{
    field.fill('\0');
    std::memcpy(field.data(), bytes.constData(), std::min<std::size_t>(N, std::size_t(bytes.size())));
}

// Builds a header for n samples on each of four channels. The caller picks the units; the other
// values are fixed, and differ between channels so that a mix-up of channels shows. The text block
// is left as EventHeader makes it.
EventHeader headerFor(std::int32_t n, const std::array<std::uint8_t, 4>& units)
{
    EventHeader h;
    h.fileId = eventfile::fileIdText;
    h.fileFormat = {1, 1};
    h.instrumentSerialNo = 4321;
    h.eventId = 777;
    // 29 February exists only in leap years, and the time lies two seconds before midnight, so a
    // shifted date or clock would change several fields.
    h.eventYear = 2024;
    h.eventMonth = 2;
    h.eventDay = 29;
    h.eventHour = 23;
    h.eventMinute = 59;
    h.eventSecond = 58;
    h.sampleFrequency = 1000;
    // Whole seconds, but at least 1: n = 999 gives 1 and n = 150001 gives 150.
    h.sampleDuration = std::int16_t(std::max(1, n / 1000));
    h.pretrigSamples = 250;
    h.channelSetup = {1, 2, 0, 4};
    h.presentationUnit = units;
    h.channelSensitivity = {0.0625f, 1.5f, 0.01f, 0.02f};
    h.sensorSensitivity = {1, 3, 0.5f, 4};
    h.threshold = {0.5f, 1.25f, 2, 0.1f};
    h.dataOffset = eventfile::headerSize;
    // The text block follows directly after the samples, so its place depends on n and the reader
    // must take it from the header.
    h.userInfoOffset = eventfile::headerSize + eventfile::bytesPerSample * n;
    h.samplesPerChannel = n;
    return h;
}

// The reader puts its result into the global eventData, so the fixture has to be the one that
// saves and restores it.
class EventFileRoundTrip : public EventDataHome {};

TEST_F(EventFileRoundTrip, SamplesTimingAndUnitsComeBackAsWritten)
{
    // One sample, two, one short of a full second at 1000 Hz, and a long record that does not end
    // on a full second.
    const std::int32_t sizes[] = {1, 2, 999, 150001};
    for (const std::int32_t n : sizes) {
        for (int unitCode = 0; unitCode < 22; ++unitCode) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", unit " << unitCode);
            const std::array<std::uint8_t, 4> units{std::uint8_t(unitCode), 3, 9, 6};
            EventHeader h = headerFor(n, units);
            // Samples are interleaved: sample i of channel ch is at 4 * i + ch.
            std::vector<std::int16_t> codes(4 * std::size_t(n));
            // Bits 16 to 31 of the product become the code: k = 0 gives 0, and k = 1 gives 0x9E37,
            // which is -25033 as a signed 16-bit value.
            for (std::size_t k = 0; k < codes.size(); ++k)
                codes[k] = std::int16_t(k * 2654435761u >> 16);  // covers both signs and both extremes
            if (n > 1) {
                // The extremes go to sample 0 of channel 0 and sample 1 of channel 1. With n = 1
                // there are only four codes, so index 5 would lie outside the vector.
                codes[0] = -32768;
                codes[5] = 32767;
            }
            const QString file = path(QStringLiteral("e%1_%2.tellurix").arg(n).arg(unitCode));
            ASSERT_EQ(File_operations::writeEventFile(h, codes, file), 1);
            const graph::ReadResult r = graph::readDatafile(file);
            ASSERT_TRUE(r.loaded());
            // A dialog during loading would leave a message in the script, so a file that loads
            // with a warning fails here.
            EXPECT_TRUE(script->messages.isEmpty());

            const EventData& ev = eventData;
            EXPECT_EQ(ev.fileType, 7);
            EXPECT_EQ(ev.nSamplesPerChannel, n);
            EXPECT_DOUBLE_EQ(ev.frq, 1000);
            EXPECT_DOUBLE_EQ(ev.dt, 0.001);
            EXPECT_DOUBLE_EQ(ev.pretrig, 0.25);
            // The field is a float, so the expected value is rounded to float before the exact
            // comparison.
            EXPECT_EQ(ev.nSecPerChannel, float(n / 1000.0));
            EXPECT_EQ(ev.serialNo, 4321);
            EXPECT_EQ(ev.eventNo, 777);
            // The year is stored in two parts: 2024 comes back as 20 and 24.
            EXPECT_EQ(ev.eventDateTime[dtCentury], 20);
            EXPECT_EQ(ev.eventDateTime[dtYear], 24);
            EXPECT_EQ(ev.eventDateTime[dtDay], 29);
            EXPECT_EQ(ev.eventDateTime[dtSecond], 58);

            // The viewer converts mm/s to ips (3) and Pa to psi (9); other codes it does not know.
            const bool known = unitCode == 2 || unitCode == 3 || unitCode == 6 || unitCode == 9;
            // Code 19 stands for a unit the viewer does not know and, below, for a channel that is
            // off.
            EXPECT_EQ(ev.chInfo[0].unit, known ? unitCode : 19);
            EXPECT_EQ(ev.chInfo[1].unit, 3);
            EXPECT_EQ(ev.chInfo[2].unit, 19);  // sensor kind 0: off
            EXPECT_TRUE(ev.channelOff[2]);
            EXPECT_EQ(ev.chInfo[3].unit, 6);
            // Channel 0 follows the unit under test; the other three have the fixed units 3, 9 and
            // 6. Channel 2 is off, yet its threshold and samples are still expected in converted
            // form.
            const double conversion[4] = {unitCode == 3 ? 0.03937 : (unitCode == 9 ? 0.00014502 : 1), 0.03937,
                                          0.00014502, 1};
            for (int ch = 0; ch < 4; ++ch) {
                // The factor is formed in double from the stored floats and rounded to float only
                // after the multiplication, because the samples are compared exactly. Channel 0
                // without conversion has 0.0625 / 1, so code -32768 becomes -2048.
                const double factor =
                    double(h.channelSensitivity[ch]) / double(h.sensorSensitivity[ch]) * conversion[ch];
                EXPECT_DOUBLE_EQ(ev.chInfo[ch].threshold, double(h.threshold[ch]) * conversion[ch]);
                for (std::int32_t i = 0; i < n; ++i)
                    if (ev.sample(ch, i) != float(codes[4 * std::size_t(i) + ch] * factor)) {
                        // One report per channel is enough; a wrong factor would otherwise give up
                        // to 150001 of them.
                        ADD_FAILURE() << "channel " << ch << " sample " << i;
                        break;
                    }
            }
        }
    }
}

TEST_F(EventFileRoundTrip, TextsComeBackCutAtTheirNulWithLineBreaks)
{
    EventHeader h = headerFor(3, {2, 2, 2, 2});
    // The explicit lengths here and below keep the bytes behind the NUL; a plain literal would end
    // there and the stale bytes would never be written.
    setText(h.userInfo.client, QByteArray("Client AB\0stale bytes", 21));
    setText(h.userInfo.operation, QByteArray(30, 'O'));        // full width, no NUL
    setText(h.userInfo.location, QByteArray(29, 'L') + '\0');  // 29 characters as the viewer writes them
    setText(h.userInfo.operator_, QByteArray("\0after", 6));   // empty
    setText(h.userInfo.notes, "N\xe9tes");                     // Windows-1252 byte kept as a byte
    setText(h.userInfo.company, "Company");
    setText(h.userInfo.supplement, "Supp");
    setText(h.userInfo.free, QByteArray("line 1~line 2~~end\0~old~text", 28));
    // Three samples on four channels; their values do not matter here.
    const std::vector<std::int16_t> codes(12, 5);
    const QString file = path("texts.tellurix");
    ASSERT_EQ(File_operations::writeEventFile(h, codes, file), 1);
    const graph::ReadResult r = graph::readDatafile(file);
    ASSERT_TRUE(r.loaded());
    ASSERT_TRUE(r.userInfo);
    const graph::UserInfoTexts& t = *r.userInfo;
    EXPECT_EQ(t[graph::infoClient], "Client AB");
    EXPECT_EQ(t[graph::infoOperation], QByteArray(30, 'O'));
    EXPECT_EQ(t[graph::infoLocation], QByteArray(29, 'L'));
    EXPECT_EQ(t[graph::infoOperator], "");
    EXPECT_EQ(t[graph::infoNotes], "N\xe9tes");
    EXPECT_EQ(t[graph::infoCompany], "Company");
    EXPECT_EQ(t[graph::infoSupplement], "Supp");
    // Each ~ becomes a CR LF, so the double one leaves an empty line. The text is cut at the NUL
    // first, so nothing of "~old~text" appears.
    EXPECT_EQ(t[graph::infoFree], "line 1\r\nline 2\r\n\r\nend");

    // A freshly transferred file has an all-NUL block: every text empty.
    EventHeader fresh = headerFor(3, {2, 2, 2, 2});
    ASSERT_EQ(File_operations::writeEventFile(fresh, codes, path("fresh.tellurix")), 1);
    const graph::ReadResult f = graph::readDatafile(path("fresh.tellurix"));
    ASSERT_TRUE(f.loaded());
    for (const QByteArray& text : *f.userInfo)
        EXPECT_TRUE(text.isEmpty());
}

}  // namespace
