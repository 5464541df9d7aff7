// The event header fill: a 192-byte page header in the instrument's layout becomes the event file header;
// counts the file cannot hold make it fail. Also the data-folder warning and removeChar.
#include "comm/link/fill_event_header.h"
#include "comm/link/pathutil.h"
#include "comm/transfer/eventformat/file_operations.h"
#include "eventfixtures.h"
#include "common/testhome.h"
#include "sim/registrations.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// A page header laid out byte by byte as the instrument sends it.
struct PageHeader {
    // A fresh page is all zeros, so a field that a test does not lay out reads as 0.
    QByteArray bytes = QByteArray(192, '\0');
    // Narrowing to char keeps just the low eight bits, so values above 127 such as 0xEE or 0xDF
    // land as the intended raw byte.
    void u8(int at, int v) { bytes[at] = char(v); }
    // Writes the low byte first. Negative values come out in two's complement: -150 is 0xFF6A and
    // is stored as 6A FF.
    void u16(int at, int v)
    {
        u8(at, v & 0xFF);
        u8(at + 1, (v >> 8) & 0xFF);
    }
    // Also low byte first: the event number 40001 is 0x9C41, so bytes 24 to 27 become 41 9C 00 00.
    void u32(int at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(at + i, int((v >> (8 * i)) & 0xFF));
    }
    // Stores the float's bit pattern, not its rounded value: 0.5f is 0x3F000000 and becomes 00 00
    // 00 3F.
    void f32(int at, float v) { u32(at, std::bit_cast<std::uint32_t>(v)); }
    // Replaces four bytes with four, so the page stays 192 bytes long. Once this mark is present,
    // the fill takes the sample count from bytes 18..19 instead of bytes 0..3.
    void signature() { bytes.replace(0, 4, QByteArray("XPS\xAA", 4)); }
};

// Every field a distinct value; the unused bytes carry a marker that must appear nowhere in the result.
PageHeader instrumentPage()
{
    // Bytes 0..3 and 18..19 stay zero here. The caller has to choose a layout and put the sample
    // count in one of these places, otherwise the page describes an event with no samples.
    PageHeader p;
    // None of these offsets is written again below, so the markers survive into the finished page.
    for (int at : {4, 5, 6, 10, 17, 20, 21, 22, 23, 30, 125, 138, 145, 153, 186, 191})
        p.u8(at, 0xEE);
    p.u32(24, 40001);  // event number
    p.u16(28, 117);    // serial number
    p.u8(31, 7);       // calibration year - 2000
    p.u8(32, 11);
    p.u8(33, 3);
    // The NUL in the middle and the byte above 127 show that the signature is carried as four raw
    // bytes. The explicit length is needed because a plain C string would end after the Q.
    p.bytes.replace(34, 4, QByteArray("Q\0z\xFF", 4));
    const float channelSens[4] = {0.5f, 0.25f, 2.0f, 1.5f};
    const float sensorSens[4] = {20.0f, 10.0f, 8.0f, 50.0f};
    const float thresholds[4] = {0.5f, 1.25f, -3.0f, 100.0f};
    const int freqRange[4] = {250, 315, 400, -1};
    const int peaks[4] = {1000, -2000, 3000, 32767};
    // The per-channel fields sit back to back, for example floats at 38..53 and 54..69 and words
    // at 78..85, so reading with a wrong offset or stride picks up a neighbour's distinct value.
    for (int c = 0; c < 4; ++c) {
        p.f32(38 + 4 * c, channelSens[c]);
        p.f32(54 + 4 * c, sensorSens[c]);
        p.u8(70 + c, 1 + c);
        p.u8(74 + c, 5 + c);
        p.u16(78 + 2 * c, freqRange[c]);
        p.u8(86 + c, c == 3 ? 6 : 2);
        // Channel 1 gets 3 here but 2 in the row before, so the test can tell the data unit from
        // the presentation unit if the fill mixes them up.
        p.u8(90 + c, c == 1 ? 3 : (c == 3 ? 6 : 2));
        p.f32(94 + 4 * c, thresholds[c]);
        p.u16(130 + 2 * c, peaks[c]);
    }
    // The top bit is set on purpose: the header field is a signed 16-bit number and has to end up
    // as -32767 with the same bits.
    p.u16(110, 0x8001);  // status word
    p.u16(112, 1024);
    p.u16(114, 60);
    p.u16(116, 256);
    p.u16(118, 2009);
    const int monthToSecond[5] = {4, 1, 7, 5, 9};
    for (int i = 0; i < 5; ++i)
        p.u8(120 + i, monthToSecond[i]);
    p.u16(126, 12400);
    p.u16(128, -150);
    // These 32 bytes run from 0xC0 to 0xDF at offsets 154..185 and become the header's instrument
    // block unchanged.
    for (int i = 0; i < 32; ++i)
        p.u8(154 + i, 0xC0 + i);
    return p;
}

class FillEventHeader : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // Both flags are globals that outlive a test. The folder warning test, for one, ends with
        // its warning switched off, so each test has to start from known values.
        GLOBAL::LargeRegistration = false;
        GLOBAL::DontShowAppPathWarning = false;
    }
};

TEST_F(FillEventHeader, TurnsBothPageLayoutsIntoTheHeader)
{
    PageHeader withSignature = instrumentPage();
    withSignature.signature();
    // 0x2710 is 10000, the same count that the other page carries as a 32-bit number in bytes
    // 0..3. Both layouts must therefore give one and the same header.
    withSignature.u16(18, 0x2710);
    PageHeader withoutSignature = instrumentPage();
    withoutSignature.u32(0, 10000);

    for (const PageHeader* page : {&withSignature, &withoutSignature}) {
        SCOPED_TRACE(page == &withSignature ? "signature" : "no signature");
        EventHeader h;
        h.eventSpare = 0x5A;  // not part of the page: left alone
        ASSERT_TRUE(GLOBAL::fillEventHeader(page->bytes, h));
        EXPECT_FALSE(GLOBAL::LargeRegistration);

        // Starts from the shared sample header and replaces the fields in which this page differs
        // from it. The others, such as the peaks and thresholds, must match as they stand.
        EventHeader e = fixtures::sampleHeader(10000);
        e.eventId = 40001;
        e.calibrationYear = 2007;
        e.calibrationSignature = {'Q', '\0', 'z', '\xFF'};
        // The raw signed value is kept; the fill does no scaling.
        e.temperature = -150;
        e.instrumentStatus = std::int16_t(0x8001);
        e.pretrigSamples = 256;
        e.dataUnit = {2, 2, 2, 6};
        e.presentationUnit = {2, 3, 2, 6};
        e.eventSpare = 0x5A;
        // Compare as file bytes: every field at once, with a readable position on a mismatch.
        const std::string got = eventfile::packHeader(h);
        const std::string want = eventfile::packHeader(e);
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ((unsigned char)got[i], (unsigned char)want[i]) << "position " << i + 1;
        // Samples start at byte 170 and take 8 bytes per sample, two for each of four channels:
        // 170 + 8 * 10000 = 80170.
        EXPECT_EQ(h.userInfoOffset, 80170);
        // The page carries no user texts, so the 410-byte text block must stay all zeros.
        EXPECT_EQ(eventfile::packUserInfo(h.userInfo), std::string(410, '\0'));
    }
}

TEST_F(FillEventHeader, FillsFromTheSimulatedInstrumentsMemory)
{
    // The first 192 bytes of an event's memory, as the instrument serves them, with and without the signature.
    const sim::HeaderInfo info;
    const std::vector<sim::Registration> registrations = sim::defaultRegistrations(info);
    struct Case {
        int index;
        std::int32_t n;
        bool large;
        // Rounding up matters in all three cases: 1500 / 2000 = 0.75 gives 1, 2500 / 2000 = 1.25
        // gives 2, and 131072 / 2000 = 65.536 gives 66.
        std::int16_t seconds;  // what the samples cover at 2 kHz, rounded up
    };
    for (const Case& c : {Case{2, 1500, false, 1}, Case{4, 2500, false, 2}, Case{7, 131072, true, 66}}) {
        SCOPED_TRACE(c.index);
        const auto reg = std::find_if(registrations.begin(), registrations.end(),
                                      [&](const sim::Registration& r) { return r.index == c.index; });
        // Has to stop the test here, because the lines below dereference the iterator.
        ASSERT_NE(reg, registrations.end());
        ASSERT_EQ(reg->signature, c.index == 2);

        EventHeader e;
        e.fileId = eventfile::fileIdText;
        e.fileFormat = {1, 1};
        e.instrumentSerialNo = 1234;
        e.calibrationYear = 2023;
        e.calibrationMonth = 5;
        e.calibrationDay = 17;
        e.calibrationSignature = {'T', 'L', 'X', 'C'};
        e.batteryVoltage = 2900;
        e.temperature = 2150;
        e.eventId = reg->eventNumber;
        e.eventYear = 2024;
        e.eventMonth = 3;
        e.eventDay = 11;
        e.eventHour = std::uint8_t(reg->when.time().hour());
        e.eventMinute = std::uint8_t(reg->when.time().minute());
        e.eventSecond = std::uint8_t(reg->when.time().second());
        e.sampleFrequency = 2000;
        e.sampleDuration = c.seconds;
        e.pretrigSamples = 256;
        e.instrumentStatus = 1;
        e.channelSetup = {1, 1, 1, 1};
        e.channelStd = {1, 1, 1, 2};
        e.dataUnit = {2, 2, 2, 6};
        e.presentationUnit = {2, 2, 2, 6};
        e.channelSensitivity = {0.01f, 0.01f, 0.01f, 0.002f};
        e.sensorSensitivity = {1.0f, 1.0f, 1.0f, 0.05f};
        e.frequencyRange = {315, 315, 315, 250};
        e.threshold = info.thresholds;
        // Codes are interleaved by channel, so i % 4 is the channel. The strict comparison keeps
        // the first of two equal magnitudes with its sign, and std::abs works on int, so -32768
        // does not overflow.
        for (std::size_t i = 0; i < reg->codes.size(); ++i) {  // the instrument's peak: largest magnitude
            std::int16_t& peak = e.peakCodes[i % 4];
            if (std::abs(reg->codes[i]) > std::abs(peak))
                peak = reg->codes[i];
        }
        for (std::size_t i = 0; i < e.instrumentBlock.size(); ++i)
            e.instrumentBlock[i] = std::uint8_t(0x40 + i);
        e.dataOffset = 170;
        // For 1500 samples the texts start at 170 + 12000 = 12170.
        e.userInfoOffset = 170 + 8 * c.n;
        e.samplesPerChannel = c.n;

        EventHeader h;
        // Starts from the opposite value, so the check passes only if the fill writes the flag in
        // both directions and does not merely leave it alone.
        GLOBAL::LargeRegistration = !c.large;
        ASSERT_TRUE(GLOBAL::fillEventHeader(reg->memory.left(192), h));
        EXPECT_EQ(GLOBAL::LargeRegistration, c.large);
        const std::string got = eventfile::packHeader(h);
        const std::string want = eventfile::packHeader(e);
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ((unsigned char)got[i], (unsigned char)want[i]) << "position " << i + 1;
        EXPECT_EQ(eventfile::packUserInfo(h.userInfo), std::string(410, '\0'));

        // The file's sample block is the instrument's memory without its page headers.
        if (c.index == 2) {
            // 1500 samples are 12000 bytes, which do not fit in one 8192-byte page. The first page
            // holds 192 header bytes and 8000 sample bytes; the second has its own 192-byte header
            // before the remaining 4000. In the file the two pieces must join without a gap at 170
            // + 8000 = 8170.
            ASSERT_EQ(File_operations::writeEventFile(h, reg->codes, path("e.tellurix")), 1);
            const QByteArray file = readFile(path("e.tellurix"));
            ASSERT_EQ(file.size(), 580 + 8 * c.n);
            EXPECT_TRUE(file.mid(170, 8000) == reg->memory.mid(192, 8000));
            EXPECT_TRUE(file.mid(8170, 4000) == reg->memory.mid(8192 + 192, 4000));
        }
    }
}

TEST_F(FillEventHeader, SampleCountDecidesLargeRegistrationAndRefusesWhatTheFileCannotHold)
{
    struct Case {
        const char* name;
        QByteArray first4;
        int signatureCount;  // bytes 18..19
        bool ok;
        // Checked on failure too. A count that fits 32 bits is still stored when only the offset
        // overflows, while a first word with its top bit set leaves 0.
        std::int32_t n;
        bool large;
    };
    // The limit follows from the signed 32-bit text offset: 170 + 8 * 268435434 = 2147483642 still
    // fits, one sample more gives 2147483650 and does not. A registration is large from 131072
    // samples on. The lookalike differs from the signature in its last byte, so its four bytes are
    // read as a count with the top bit set and refused. Explicit lengths keep the NUL bytes.
    const Case cases[] = {
        {"signature, 10000", QByteArray("XPS\xAA", 4), 10000, true, 10000, false},
        {"signature, largest count", QByteArray("XPS\xAA", 4), 65535, true, 65535, false},
        {"2^17 samples", QByteArray("\x00\x00\x02\x00", 4), 0, true, 131072, true},
        {"one sample fewer", QByteArray("\xFF\xFF\x01\x00", 4), 0, true, 131071, false},
        {"no samples", QByteArray("\x00\x00\x00\x00", 4), 0, true, 0, false},
        {"largest count the file holds", QByteArray("\xEA\xFF\xFF\x0F", 4), 0, true, 268435434, true},
        {"text offset beyond 32 bits", QByteArray("\xEB\xFF\xFF\x0F", 4), 0, false, 268435435, false},
        {"8n beyond 32 bits", QByteArray("\x00\x00\x00\x10", 4), 0, false, 268435456, false},
        {"top byte 128", QByteArray("\x00\x00\x00\x80", 4), 0, false, 0, false},
        {"all ones", QByteArray("\xFF\xFF\xFF\xFF", 4), 0, false, 0, false},
        {"signature lookalike", QByteArray("XPS\xAB", 4), 10000, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageHeader p = instrumentPage();
        p.bytes.replace(0, 4, c.first4);
        p.u16(18, c.signatureCount);
        EventHeader h;
        GLOBAL::LargeRegistration = !c.large;
        EXPECT_EQ(GLOBAL::fillEventHeader(p.bytes, h), c.ok);
        EXPECT_EQ(h.samplesPerChannel, c.n);
        if (c.ok) {
            EXPECT_EQ(GLOBAL::LargeRegistration, c.large);
            // Widened to 64 bits before multiplying, so the expected value cannot overflow near
            // the limit.
            EXPECT_EQ(std::int64_t(h.userInfoOffset), 170 + 8 * std::int64_t(c.n));
        } else {
            // A failed fill leaves no offsets a writer would accept.
            EXPECT_EQ(h.dataOffset, 0);
            EXPECT_EQ(File_operations::writeEventFile(h, {}, path("x.tellurix")), 0);
        }
    }
}

TEST_F(FillEventHeader, ShortPageHeaderFillsNothing)
{
    PageHeader p = instrumentPage();
    p.signature();
    p.u16(18, 1);
    EventHeader h;
    // One byte short of a full page is enough to refuse it, and the next check shows that no field
    // was filled before the length was tested.
    EXPECT_FALSE(GLOBAL::fillEventHeader(p.bytes.left(191), h));
    EXPECT_EQ(eventfile::packHeader(h), std::string(170, '\0'));
    EXPECT_FALSE(GLOBAL::fillEventHeader({}, h));
    // A longer payload (the header request's reply may carry more) fills from its first 192 bytes.
    EXPECT_TRUE(GLOBAL::fillEventHeader(p.bytes + QByteArray(50, '\x77'), h));
    EXPECT_EQ(h.samplesPerChannel, 1);
}

TEST_F(FillEventHeader, AFilledHeaderWritesAFileOfTheRightLength)
{
    PageHeader p = instrumentPage();
    p.signature();
    p.u16(18, 3);
    EventHeader h;
    ASSERT_TRUE(GLOBAL::fillEventHeader(p.bytes, h));
    // Three samples for each of four channels; the writer needs the codes to match the count in
    // the header.
    const std::vector<std::int16_t> codes(12, -7);
    ASSERT_EQ(File_operations::writeEventFile(h, codes, path("e.tellurix")), 1);
    // 170 header bytes, 24 sample bytes and 410 text bytes make 604.
    EXPECT_EQ(readFile(path("e.tellurix")).size(), 580 + 8 * 3);
}

TEST_F(FillEventHeader, WarnsAboutDataInsideTheProgramFolder)
{
    const QString program = home();  // TELLURIX_HOME is the program folder in tests
    struct Case {
        const char* name;
        QString folder;
        bool suppressed;
        bool warns;
    };
    // The check behaves as a prefix comparison that ignores case. That is why a sibling folder
    // whose name merely begins with the program folder's name warns as well.
    const Case cases[] = {
        {"the program folder itself", program, false, true},
        {"a folder below it, other case", program.toUpper() + "/Data", false, true},
        {"a longer folder name", program + "data", false, true},
        {"a trailing slash", program + "/", false, true},
        {"elsewhere", "/srv/ProjectData", false, false},
        {"warning switched off", program + "/Data", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the size below counts the messages of this one call.
        script->messages.clear();
        GLOBAL::DontShowAppPathWarning = c.suppressed;
        GLOBAL::checkAppPathWarning(c.folder);
        // Must stop on a mismatch, since the checks below index the first message.
        ASSERT_EQ(script->messages.size(), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(script->messages[0].text, "It is recommended not to save data files in the application path. "
                                                "Please see the User's Manual for more information");
            EXPECT_EQ(script->messages[0].icon, ui::Icon::Exclamation);
            EXPECT_EQ(script->messages[0].buttons, ui::Buttons::Ok);
        }
    }
}

TEST(RemoveChar, RemovesEveryMatchingCharacterOnly)
{
    struct Case {
        QString s, ch, result;
    };
    // Matching is case sensitive and goes one character at a time: a two-character string never
    // equals a single character, and an empty one matches nothing, so both leave the text as it
    // was.
    const Case cases[] = {
        {"12:30:05", ":", "123005"}, {"AaAa", "a", "AA"}, {"a--b", "--", "a--b"}, {"", "x", ""}, {"abc", "", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLOBAL::removeChar(c.s, c.ch), c.result) << c.s.toStdString() << " / " << c.ch.toStdString();
}

}  // namespace
