// The event file writer: exact bytes of the layout, refusal of inconsistent headers, and atomic replacement.
#include "comm/transfer/eventformat/file_operations.h"
#include "eventfixtures.h"
#include "platform/atomicfile.h"
#include "common/testhome.h"

#include <bit>
#include <optional>

namespace {

// Each test runs in the folder that TestHome provides as home(), so a listing of that folder can
// show both a wanted file and an unwanted leftover. The one thing the fixture adds is the reset of
// the failure injector.
class EventFileWriter : public TestHome {
protected:
    void TearDown() override
    {
        // The injector is set through a free function and not held by the fixture, so without this
        // an injected failure could reach a later test.
        atomicfile::setFailureInjector({});
        TestHome::TearDown();
    }
};

// Little-endian writers for the expected image, addressed by the layout's 1-based positions.
struct Image {
    QByteArray bytes;
    // Zero filling makes every position a test doesn't set an expectation of NUL, such as position
    // 38 and the text block.
    explicit Image(int size) : bytes(size, '\0') {}
    void u8(int pos, int v) { bytes[pos - 1] = char(v); }
    void i16(int pos, int v)
    {
        // Negative values come out in two's complement: -2 gives FE at pos and FF at pos + 1.
        u8(pos, v & 0xFF);
        u8(pos + 1, (v >> 8) & 0xFF);
    }
    // Taking the value unsigned keeps the shifts free of sign extension; 178 becomes B2 00 00 00.
    void i32(int pos, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(pos + i, int((v >> (8 * i)) & 0xFF));
    }
    // Compares floats by their bit pattern, not by value: 1.0f is 0x3F800000 and is stored as 00
    // 00 80 3F.
    void f32(int pos, float v) { i32(pos, std::bit_cast<std::uint32_t>(v)); }
    void text(int pos, const char* s, int len)
    {
        for (int i = 0; i < len; ++i)
            u8(pos + i, (unsigned char)s[i]);
    }
};

TEST_F(EventFileWriter, OneSamplePerChannelGivesTheExactLayout)
{
    const EventHeader h = fixtures::sampleHeader(1);
    const std::vector<std::int16_t> codes{1, -2, 300, -32768};
    const QString file = path("117_0012.tellurix");
    ASSERT_EQ(File_operations::writeEventFile(h, codes, file), 1);

    // 170 header bytes, 8 for one sample of four channels and 410 of text make 588.
    Image e(588);
    e.text(1, "TELLURIX  ", 10);
    e.u8(11, 1);
    e.u8(12, 1);
    e.i16(13, 117);
    e.i16(15, 2008);
    e.u8(17, 11);
    e.u8(18, 3);
    e.text(19, "ABc\xE9", 4);
    e.i16(23, 12400);
    e.i16(25, 2150);
    e.i32(27, 0x01020304);
    e.i16(31, 2009);
    e.u8(33, 4);
    e.u8(34, 1);
    e.u8(35, 7);
    e.u8(36, 5);
    e.u8(37, 9);
    e.i16(39, 1024);
    e.i16(41, 60);
    e.i16(43, -2);
    e.i16(45, 0x1234);
    // Each channel array is stored whole before the next begins, so the step is the element size:
    // the floats from 63 lie at 63, 67, 71 and 75, and the next array starts at 79.
    for (int c = 0; c < 4; ++c) {
        e.u8(47 + c, h.channelSetup[c]);
        e.u8(51 + c, h.channelStd[c]);
        e.u8(55 + c, h.dataUnit[c]);
        e.u8(59 + c, h.presentationUnit[c]);
        e.f32(63 + 4 * c, h.channelSensitivity[c]);
        e.f32(79 + 4 * c, h.sensorSensitivity[c]);
        e.i16(95 + 2 * c, h.frequencyRange[c]);
        e.i16(103 + 2 * c, h.peakCodes[c]);
        e.f32(111 + 4 * c, h.threshold[c]);
    }
    for (int i = 0; i < 32; ++i)
        e.u8(127 + i, 0xC0 + i);
    e.i32(159, 170);
    e.i32(163, 178);
    e.i32(167, 1);
    // V, L, T, A of the one sample, low byte first; the 410 text bytes stay NUL.
    e.text(171, "\x01\x00\xFE\xFF\x2C\x01\x00\x80", 8);

    const QByteArray written = readFile(file);
    // Must stop the test on a wrong size, because the loop below indexes all 588 bytes.
    ASSERT_EQ(written.size(), 588);
    for (int i = 0; i < 588; ++i)
        ASSERT_EQ((unsigned char)written[i], (unsigned char)e.bytes[i]) << "position " << i + 1;
    EXPECT_EQ(fixtures::entries(home()), QStringList({"117_0012.tellurix", "config"}));  // no temporary file left
}

TEST_F(EventFileWriter, LongRegistrationPutsTheTextBlockPastTheSixteenBitRange)
{
    const std::int32_t n = 10000;
    EventHeader h = fixtures::sampleHeader(n);
    h.userInfo.client = {'K', 'u', 'n', 'd'};
    // Four codes per sample, 40000 in all. The values below run past 16 bits and wrap in the cast,
    // which gives varied codes of both signs.
    std::vector<std::int16_t> codes(4 * n);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = std::int16_t(i * 7 - 20000);
    const QString file = path("long.tellurix");
    ASSERT_EQ(File_operations::writeEventFile(h, codes, file), 1);

    const QByteArray b = readFile(file);
    ASSERT_EQ(b.size(), 580 + 8 * n);
    // Index 162 is position 163 of the layout, the text offset: 170 + 8 * 10000. Cut to 16 bits it
    // would read 14634.
    EXPECT_EQ(b.mid(162, 4), QByteArray("\x2A\x39\x01\x00", 4));  // 80170
    // The last sample starts at byte 80162 and ends right where the text begins. The expected
    // bytes are taken from memory as they lie, which matches the file's order on a little-endian
    // host.
    EXPECT_EQ(b.mid(170 + 8 * (n - 1), 8).toHex(),
              QByteArray::fromRawData(reinterpret_cast<const char*>(&codes[4 * (n - 1)]), 8).toHex());
    EXPECT_EQ(b.mid(80170, 5), QByteArray("Kund\0", 5));
    // 380 bytes remain after the first 30 of the text block, so this count means that all of them
    // are NUL.
    EXPECT_EQ(b.mid(80170 + 30).count('\0'), 380);
}

TEST_F(EventFileWriter, RefusesHeadersThatDoNotDescribeTheSamples)
{
    struct Case {
        const char* name;
        std::int32_t n, dataOffset, userInfoOffset;
        std::size_t codes;
    };
    // For n = 2 the consistent values are 170, 186 and 8 codes. The first two rows satisfy 170 +
    // 8n and 4n as well, so only the count itself can get them refused; 178 and 194 would fit one
    // and three samples.
    const Case cases[] = {
        {"no samples", 0, 170, 170, 0},
        {"negative count", -1, 170, 162, 0},
        {"header fill never ran", 2, 0, 0, 8},
        {"data offset inside the header", 2, 100, 186, 8},
        {"text offset too short", 2, 170, 178, 8},
        {"text offset too long", 2, 170, 194, 8},
        {"array short of 4n codes", 2, 170, 186, 7},
        {"array longer than 4n codes", 2, 170, 186, 9},
    };
    const QStringList before = fixtures::entries(home());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a valid header, so the fields set below are the only reason for a refusal.
        EventHeader h = fixtures::sampleHeader(1);
        h.samplesPerChannel = c.n;
        h.dataOffset = c.dataOffset;
        h.userInfoOffset = c.userInfoOffset;
        const std::vector<std::int16_t> codes(c.codes, 5);
        EXPECT_EQ(File_operations::writeEventFile(h, codes, path("x.tellurix")), 0);
        EXPECT_EQ(fixtures::entries(home()), before);
    }
}

TEST_F(EventFileWriter, ReplacesALongerOlderFileWhole)
{
    const QString file = path("old.tellurix");
    writeFile(file, QByteArray(5000, 'Z'));
    // The codes are all FF bytes, so a 'Z' found later can't come from the samples.
    const std::vector<std::int16_t> codes(8, -1);
    ASSERT_EQ(File_operations::writeEventFile(fixtures::sampleHeader(2), codes, file), 1);
    const QByteArray b = readFile(file);
    // 580 + 8 * 2; overwriting in place without truncating would leave 5000 bytes.
    EXPECT_EQ(b.size(), 596);
    EXPECT_FALSE(b.contains('Z'));
}

TEST_F(EventFileWriter, AFailedWriteLeavesTheOldFileAndCreatesNothing)
{
    const std::vector<std::int16_t> shortCodes(4, 9);
    const std::vector<std::int16_t> longCodes(4 * 10000, -9);
    const QByteArray old("an earlier event, byte for byte");
    writeFile(path("kept.tellurix"), old);
    QDir(home()).mkpath("folder.tellurix");
    writeFile(path("plainfile"), "x");

    struct Case {
        const char* name;
        QString target;
        const std::vector<std::int16_t>& codes;
        bool inject;
        rlim_t sizeLimit;  // 0: none
    };
    const Case cases[] = {
        {"write error over an existing file", path("kept.tellurix"), shortCodes, true, 0},
        {"write error on a new file", path("new.tellurix"), shortCodes, true, 0},
        {"target name is a folder", path("folder.tellurix"), shortCodes, false, 0},
        {"parent folder is a regular file", path("plainfile/e.tellurix"), shortCodes, false, 0},
        // Real failures of the file system, which also stop root: the last bytes of a short file, and the
        // samples of a long one, cannot be written.
        {"short file beyond the file size limit", path("kept.tellurix"), shortCodes, false, 300},
        {"samples beyond the file size limit", path("kept.tellurix"), longCodes, false, 40000},
    };
    // Taken after the folder and the files above are made, so they belong to the expected listing.
    const QStringList before = fixtures::entries(home());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so that an injected failure doesn't carry over to the next one.
        atomicfile::setFailureInjector(c.inject ? atomicfile::FailureInjector([](const QString&) { return true; })
                                                : atomicfile::FailureInjector());
        // Gives 1 or 10000 samples to match the codes, so the 0 below comes from the failed write
        // and not from the header check.
        EventHeader h = fixtures::sampleHeader(std::int32_t(c.codes.size() / 4));
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit)
            limit.emplace(c.sizeLimit);
        EXPECT_EQ(File_operations::writeEventFile(h, c.codes, c.target), 0);
        // Ends the limit right after the write, before the checks run.
        limit.reset();
        EXPECT_EQ(readFile(path("kept.tellurix")), old);
        EXPECT_EQ(fixtures::entries(home()), before);
    }
}

}  // namespace
