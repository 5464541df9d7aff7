// What the main window makes of the instrument's replies, and the payloads it sends: identification and
// version, status and battery, clock, registration parameters, thresholds, and the registration list's records,
// rows and requests. Records come from the simulator, which shares no code with the program.
#include "comm/control/instrument_replies.h"
#include "comm/control/registrationlist.h"
#include "payloads.h"
#include "sim/registrations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace replies = instrument_replies;

namespace {

// The index stays at 0x12 for each registration made here; RecordsBecomeRows relies on that when
// it checks registrationIndex.
sim::Registration registration(std::uint8_t status, std::int16_t event, QDateTime when, std::array<float, 4> maxima)
{
    sim::Registration r;
    r.index = 0x12;
    r.eventNumber = event;
    r.when = when;
    r.status = status;
    r.maxima = maxima;
    return r;
}

}  // namespace

// The text is trimmed first and then split at the underscores. Parsing stops at the first part
// that is no number: "1_x_5" yields major 1 and leaves the revision empty too, although 5 alone
// would parse.
TEST(InstrumentReplies, IdentificationGivesTheVersionAsFarAsItParses)
{
    // The payload with zero bytes needs its explicit length of 7, since QByteArray would otherwise
    // end at the first zero. Its literal is split before the 7 because "\07" would be read as a
    // single octal escape. With eleven blanks one survives in the text, yet the major part still
    // parses.
    const struct {
        QByteArray payload;
        QByteArray text;
        std::optional<int> major, minor, revision;
    } cases[] = {
        {"  1_2_5", "1_2_5", 1, 2, 5},
        {"1_2_6", "1_2_6", 1, 2, 6},
        {"V125", "V125", {}, {}, {}},
        {"1_x_5", "1_x_5", 1, {}, {}},
        {"1.5_2_5", "1.5_2_5", 2, 2, 5},  // parts round to whole numbers
        {QByteArray("1_2_\0\0"
                    "7",
                    7),
         "1_2_7", 1, 2, 7},                                                // zero bytes are dropped
        {QByteArray(11, ' ') + "1_2_5", " 1_2_5", 1, 2, 5},                // at most ten blanks are skipped
        {"1_70000_5", "1_70000_5", 1, {}, {}},                             // too big for 16 bits: not a number
        {"123456789012345678901234", "12345678901234567890", {}, {}, {}},  // twenty characters at most
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        const replies::Identification id = replies::identification(c.payload);
        EXPECT_EQ(id.text, c.text);
        // Each part is widened to int so that a missing part and a wrong number both fail the same
        // comparison with the table.
        EXPECT_EQ(id.major ? std::optional<int>(*id.major) : std::nullopt, c.major);
        EXPECT_EQ(id.minor ? std::optional<int>(*id.minor) : std::nullopt, c.minor);
        EXPECT_EQ(id.revision ? std::optional<int>(*id.revision) : std::nullopt, c.revision);
    }
}

// A version weighs 100 * major + 10 * minor + revision, so 1.2.5 is 125, 1.1.9 is 119 and 1.3.0 is
// 130. The comparison is strict: 1.2.5 is not above itself.
TEST(InstrumentReplies, VersionsCompareByTheirWeightedSums)
{
    const struct {
        int major, minor, revision;
        bool above125;
    } cases[] = {
        {1, 2, 5, false},  {1, 2, 6, true}, {1, 3, 0, true}, {1, 1, 9, false}, {1, 10, 0, true},  // counts as 2.0.0
        {400, 0, 0, true},  // 40000: beyond 16 bits, still compared
    };
    // The limit comes first and the version under test second; swapping them would turn the
    // answers round.
    for (const auto& c : cases)
        EXPECT_EQ(replies::versionAbove(1, 2, 5, c.major, c.minor, c.revision), c.above125)
            << c.major << "." << c.minor << "." << c.revision;
}

// The first character is the lock flag, and the last four are the battery voltage in millivolts as
// hex: 0B54 is 2900. The second character affects neither result, as the "x" shows. The bar counts
// hundredths of a volt and is held within 150 to 300, so 3.20 V gives 300 and 1.40 V gives 150.
TEST(InstrumentReplies, StatusGivesTheClockLockAndTheBattery)
{
    const struct {
        QByteArray payload;
        bool locked;
        std::optional<int> millivolts;
        const char* text;
        int bar;
    } cases[] = {
        {"1x0B54", true, 2900, "2.90 V", 290},
        {"000C80", false, 3200, "3.20 V", 300},
        {"000578", false, 1400, "1.40 V", 150},
        {"000BB8", false, 3000, "3.00 V", 300},
        {"00", false, {}, "", 0},
        {"000b54", false, {}, "", 0},  // the instrument writes upper-case digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        EXPECT_EQ(replies::clockLocked(c.payload), c.locked);
        ASSERT_EQ(replies::batteryMillivolts(c.payload), c.millivolts);
        // Without a reading there is nothing to convert, and the text and bar in those table rows
        // are mere fillers.
        if (c.millivolts) {
            EXPECT_EQ(replies::batteryText(*c.millivolts / 1000.0), c.text);
            EXPECT_EQ(replies::batteryBarValue(*c.millivolts / 1000.0), c.bar);
        }
    }
}

TEST(InstrumentReplies, ClockTextsAndTheClockSetRequest)
{
    // The reply is fourteen digits, year first. The refused ones below have, in turn, month 13, 30
    // February, hour 25, only thirteen characters, and a letter O in place of a zero.
    const auto when = replies::clockReply("20240311080509");
    ASSERT_TRUE(when);
    // The three blanks between the parts come from timeText; dateText ends with the year, as the
    // calibration date below shows.
    EXPECT_EQ(replies::dateText(when->date()) + replies::timeText(when->time()), "Mon 11 Mar 2024   08:05:09");
    for (const QByteArray bad :
         {"20241311080509", "20240230080509", "20240311250000", "2024031108050", "2024O311080509"})
        EXPECT_FALSE(replies::clockReply(bad)) << bad.toStdString();
    EXPECT_EQ(replies::dateText(*replies::calibrationReply("20230517")), "Wed 17 May 2023");
    // The leading 1 marks a write; the fourteen digits after it have the same layout that
    // clockReply reads.
    EXPECT_EQ(replies::clockSetRequest(QDateTime(QDate(2024, 3, 11), QTime(8, 5, 9))), "120240311080509");
}

TEST(InstrumentReplies, RegistrationParametersBothWays)
{
    // Two hex digits give the length in seconds: 0A is 10 and 64 is 100. The frequency follows, as
    // four hex digits in Hz for newer instruments (07D0 is 2000) and two in kHz for older ones.
    // The frequency index counts within the list for that kind: index 1 is 500 Hz on a newer
    // instrument but 2 kHz on an older one.
    const struct {
        QByteArray payload;
        bool newer;
        std::optional<std::pair<int, int>> indexes;  // length, frequency
    } reads[] = {
        {"0A07D0", true, {{6, 3}}},  // 10 s, 2000 Hz
        {"0701F4", true, {{0, 1}}},  // 7 s is not in the list: Auto; 500 Hz
        {"6402", false, {{15, 1}}},  // 100 s, 2 kHz
        {"0A0003", true, {{6, 0}}},  // a frequency not in the list: the first
        {"0A", true, {}},            // too short
        {"0a07d0", true, {}},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.payload.toStdString());
        const auto got = replies::registrationParamsReply(r.payload, r.newer);
        // This must be an ASSERT: the block below dereferences r.indexes whenever a reply was
        // decoded.
        ASSERT_EQ(got.has_value(), r.indexes.has_value());
        if (got) {
            EXPECT_EQ(got->lengthIndex, r.indexes->first);
            EXPECT_EQ(got->frequencyIndex, r.indexes->second);
        }
    }
    // "4 s" writes 04 and "100 s" 64; the frequency items send the codes 1, 2, 1, 3, 1.
    EXPECT_EQ(replies::registrationParamsRequest(4, 0), "10401");
    EXPECT_EQ(replies::registrationParamsRequest(15, 1), "16402");
    EXPECT_EQ(replies::registrationParamsRequest(0, 2), "10001");
    EXPECT_EQ(replies::registrationParamsRequest(6, 3), "10A03");
    // Items 0, 2 and 4 all send 01, so the code in a request does not tell which item was chosen.
    EXPECT_EQ(replies::registrationParamsRequest(6, 4), "10A01");
}

TEST(InstrumentReplies, ThresholdsBothWays)
{
    // Each threshold takes eight hex digits, 32 in all. One digit fewer makes the whole reply
    // invalid rather than giving three values.
    const QByteArray reply = floatHex(0.3f) + floatHex(132.5f) + floatHex(92) + floatHex(1001);
    const auto values = replies::thresholdsReply(reply);
    ASSERT_TRUE(values);
    // In the first channel 0.3 counts as off and is stored as 0, whereas Mic is off at 1001 and
    // keeps that number as its stored value.
    const struct {
        const char* text;
        float stored;
    } shown[4] = {{"OFF", 0}, {"132.5", 132.5f}, {"92", 92}, {"MIC OFF", 1001}};
    for (int c = 0; c < 4; ++c) {
        const auto s = replies::shownThreshold(c, (*values)[std::size_t(c)], "OFF", "MIC OFF");
        EXPECT_EQ(s.text, shown[c].text) << c;
        EXPECT_EQ(s.stored, shown[c].stored) << c;
    }
    EXPECT_EQ(replies::shownThreshold(0, 1001, "OFF", "MIC OFF").text, "1001") << "only Mic has an off value";
    EXPECT_FALSE(replies::thresholdsReply(reply.left(31)));

    const std::array<float, 4> written{1.5f, 0, 200, 1001};
    // The request is compared with floatHex as well as read back, because an error shared by the
    // writing and reading code would cancel out in the round trip alone.
    const QByteArray request = replies::thresholdsRequest(written);
    EXPECT_EQ(request, "1" + floatHex(1.5f) + floatHex(0) + floatHex(200) + floatHex(1001));
    EXPECT_EQ(replies::thresholdsReply(request.mid(1)), written);
}

// The label or event number fills nine characters and the date follows without a separator, so
// "HISTOGRAM" touches it. The maxima are right-aligned in columns of 7, 8, 8 and 7 characters with
// one decimal. The exact half 0.25 must become 0.3, where printf usually rounds to the even digit
// and gives 0.2.
TEST(RegistrationList, RecordsBecomeRows)
{
    const QDateTime when(QDate(2009, 4, 1), QTime(8, 5, 9));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        sim::Registration reg;
        QString row;
        bool transferable;
    } cases[] = {
        {registration(0, 12, when, {1.5f, 10, 0.5f, 3}), "   12    2009-04-01 08:05:09    1.5    10.0     0.5    3.0",
         true},
        {registration(0, 1234, when, {0.25f, 12345.67f, 0.05f, 101.2f}),
         "   1234  2009-04-01 08:05:09    0.3 12345.7     0.1  101.2", true},
        {registration(19, 5, when, {}), "LOBAT    2009-04-01 08:05:09", false},
        {registration(20, 5, when, {}), "HISTOGRAM2009-04-01 08:05:09", true},
        {registration(21, 5, when, {}), "DEAD TIME2009-04-01 08:05:09", false},
        {registration(1, 5, when, {}), "REG ON   2009-04-01 08:05:09", false},
        {registration(99, 5, when, {}), "         2009-04-01 08:05:09", false},
        {registration(0, 7, when, {nan, 1, 1, 1}), "   7     2009-04-01 08:05:09    NaN     1.0     1.0    1.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        // The filler 0x41 reads as a float of about 12.08 in either byte order, so maxima that
        // slipped through would be visible.
        QByteArray record = sim::listRecord(c.reg);
        // Maxima bytes in a status entry too: the row must not show them.
        if (c.reg.status != 0)
            for (int b = 12; b < 28; ++b)
                record[b] = char(0x41);
        const auto entry = registration_list::parseRecord(record);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->registrationIndex, 0x12);
        EXPECT_EQ(entry->eventNumber, c.reg.eventNumber);
        EXPECT_EQ(entry->dateTime, "20090401080509");
        EXPECT_EQ(registration_list::rowText(*entry).toStdString(), c.row.toStdString());
        EXPECT_EQ(entry->transferable(), c.transferable);
        // Event maxima are checked through the row text only; an equality check would fail for the
        // NaN case, as NaN never equals itself.
        if (c.reg.status != 0) {
            EXPECT_EQ(entry->maxima, (std::array<float, 4>{})) << "maxima count for events only";
        }
    }
    // One byte short of the 28 that a record takes.
    EXPECT_FALSE(registration_list::parseRecord(QByteArray(27, '\0')));
}

TEST(RegistrationList, RequestsAndRecordCounts)
{
    EXPECT_EQ(registration_list::firstRequest(), "FFF04");
    // The start index is written as upper-case hex, padded to at least three digits and growing to
    // four when needed, followed by 0A.
    const struct {
        std::int16_t start;
        const char* payload;
    } next[] = {{0x12, "0120A"}, {0x123, "1230A"}, {0x1234, "12340A"}, {0x14, "0140A"}, {0, "0000A"}};
    for (const auto& n : next)
        EXPECT_EQ(registration_list::nextRequest(n.start), n.payload) << n.start;

    // The content of the records does not matter here: the count is the hex number in the last two
    // characters, accepted only if at least that many 28-byte records precede it. Surplus records
    // are tolerated, so two records with "01" give 1.
    const QByteArray record(28, 'r');
    const struct {
        QByteArray payload;
        std::optional<int> count;
    } counts[] = {
        {record + record + "02", 2}, {"00", 0}, {record + "02", {}},  // a record the count announces is missing
        {record + record + "01", 1}, {"0", {}}, {"0g", {}},
    };
    for (const auto& c : counts)
        EXPECT_EQ(registration_list::recordCount(c.payload), c.count) << c.payload.right(2).toStdString();
}
