// How a transfer addresses a registration's memory and reads the replies, without the line: request data
// strings, block sizes at page ends, and whole registrations rebuilt from replies of every odd kind.
#include "comm/transfer/memoryblocks.h"

#include <gtest/gtest.h>

namespace {

using memoryblocks::Cursor;

// A registration's memory as the instrument holds it: pages of a 192-byte header (marked 0xEE) and 8000
// bytes of codes; codes count 0, 1, 2, ... so any shift shows.
struct Memory {
    QByteArray bytes;
    std::vector<std::int16_t> codes;
    explicit Memory(std::int64_t n)
    {
        const std::int64_t dataBytes = 8 * n;
        const std::int64_t pages = std::max<std::int64_t>(1, (dataBytes + 7999) / 8000);
        bytes = QByteArray(qsizetype(pages * 8192), char(0xEE));
        std::int64_t pos = 192;
        for (std::int64_t i = 0; i < 4 * n; ++i) {
            if (pos % 8192 == 0)
                pos += 192;
            const auto code = std::int16_t(i * 7 - 30000);
            codes.push_back(code);
            bytes[qsizetype(pos)] = char(std::uint16_t(code) & 0xFF);
            bytes[qsizetype(pos + 1)] = char(std::uint16_t(code) >> 8);
            pos += 2;
        }
    }
};

QByteArray hex3(std::int64_t v)
{
    return QByteArray::number(qlonglong(v), 16).toUpper().rightJustified(3, '0');
}

}  // namespace

TEST(MemoryBlocks, RequestDataStrings)
{
    const struct {
        std::int16_t registration;
        std::int64_t position, count;
        bool large;
        const char* request;
    } cases[] = {
        {5, 192, 192, false, "005000000C00C00"},    // the header request
        {26, 192, 800, false, "01A000000C03200"},   // first data block
        {26, 8384, 800, false, "01A000020C03200"},  // first block of the second page
        {7, 192, 800, true, "007000000000C03200"},  // the long position field
        {0x1234, 1048768, 8, true, "1234000001000C00080"},
        {-1, 192, 1, false, "FFFF000000C00010"},  // a negative index as its 16-bit pattern
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const QByteArray part = memoryblocks::registrationPart(c.registration);
        EXPECT_EQ(memoryblocks::request(part, c.position, c.count, c.large), c.request);
    }
    EXPECT_EQ(memoryblocks::headerRequest(memoryblocks::registrationPart(5)), "005000000C00C00");
}

// Whole registrations through the block loop, with the instrument answering in several ways; every way must
// give exactly the codes of its memory, with blocks of at most 800 bytes that never cross a page end.
TEST(MemoryBlocks, WholeRegistrationsComeBackExactly)
{
    enum Way { Full, Short, Odd, Overstated, ZeroFirst };
    const char* wayName[] = {"full", "short", "odd", "overstated count", "zero bytes first"};
    for (std::int64_t n : {1, 99, 1000, 1001, 2000, 2503}) {
        const Memory memory(n);
        for (Way way : {Full, Short, Odd, Overstated, ZeroFirst}) {
            SCOPED_TRACE(testing::Message() << "n=" << n << ", " << wayName[way]);
            Cursor cursor;
            cursor.total = 4 * n;
            std::vector<std::int16_t> codes;
            int requests = 0, fullBlocks = 0;
            bool zeroSent = false;
            while (std::int64_t(codes.size()) < cursor.total && requests < 10000) {
                const std::int64_t count = memoryblocks::nextCount(cursor, std::int64_t(codes.size()));
                ASSERT_GT(count, 0);
                ASSERT_LE(count, 800);
                ASSERT_LE(cursor.position % 8192 + count, 8192) << "a block crosses a page end";
                ASSERT_GE(cursor.position % 8192, 192) << "a block starts in a page header";
                ++requests;
                std::int64_t sent = count;
                QByteArray countField;
                switch (way) {
                case Full: ++fullBlocks; break;
                case Short: sent = std::max<std::int64_t>(2, count / 3); break;
                case Odd: sent = count > 2 ? count - 1 : count; break;
                case Overstated: countField = hex3(count + 64); break;
                case ZeroFirst:
                    if (!zeroSent)
                        sent = 0;
                    zeroSent = true;
                    break;
                }
                const QByteArray payload = memory.bytes.mid(qsizetype(cursor.position), qsizetype(sent)) +
                                           (countField.isEmpty() ? hex3(sent) : countField);
                ASSERT_TRUE(memoryblocks::takeReply(payload, cursor, codes));
            }
            EXPECT_TRUE(codes == memory.codes);
            if (way == Full) {
                EXPECT_EQ(fullBlocks, (8 * n + 799) / 800) << "ten blocks per page, the last one the rest";
            }
        }
    }
}

TEST(MemoryBlocks, RepliesThatCannotBeReadChangeNothing)
{
    for (const char* payload : {"", "0", "12", "XYZ", "0G0"}) {
        SCOPED_TRACE(payload);
        Cursor cursor;
        cursor.total = 400;
        std::vector<std::int16_t> codes;
        EXPECT_FALSE(memoryblocks::takeReply(payload, cursor, codes));
        EXPECT_TRUE(codes.empty());
        EXPECT_EQ(cursor.position, 192);
        EXPECT_EQ(cursor.pageEnd, 8192);
    }
}

TEST(MemoryBlocks, AReplyRunningIntoTheNextPageSkipsItsHeader)
{
    // The last block of a page, answered with 1000 bytes: 800 of page 0, the next page's header, 8 more.
    const Memory memory(2000);
    Cursor cursor;
    cursor.total = 8000;
    cursor.position = 7392;
    std::vector<std::int16_t> codes(3600);  // what pages before held
    const QByteArray payload = memory.bytes.mid(7392, 1000) + hex3(1000);
    ASSERT_TRUE(memoryblocks::takeReply(payload, cursor, codes));
    ASSERT_EQ(codes.size(), 3600u + 404u);
    for (std::size_t k = 3600; k < codes.size(); ++k)
        EXPECT_EQ(codes[k], memory.codes[k]) << k;
    EXPECT_EQ(cursor.position, 8192 + 192 + 8);
    EXPECT_EQ(cursor.pageEnd, 16384);
}
