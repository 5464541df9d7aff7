// The reply buffer and the hexadecimal helpers every reply decoder relies on.
#include "comm/link/bytevector.h"
#include "comm/link/debuglog.h"
#include "comm/link/linkstate.h"
#include "platform/vberror.h"
#include "common/testhome.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Appends through the code under test with the exact byte count, so zero bytes are counted in the
// length like others.
ByteVector vectorOf(const QByteArray& bytes)
{
    ByteVector v;
    bytevector::appendString(v, static_cast<int>(bytes.size()), bytes);
    return v;
}

// Returns 0 when f throws nothing, so comparing the result with an error number also fails if no
// error came. Exceptions of another type pass through and fail the test.
int errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(ByteVector, HexFieldToLong)
{
    struct Case {
        QByteArray text;
        std::optional<std::int32_t> value;  // nullopt = overflow
    } cases[] = {
        {"00A3", 163}, {"0000", 0}, {"7FFFFFFF", 2147483647}, {"80000000", std::nullopt},
        {"a", 42},  // no digit check: lower case is misread, as the instrument never sends it
        {"FFF", 4095}, {"", 0},
    };
    // A letter counts as its character code less 55: "A" (65) gives 10, and "a" (97) gives 42.
    // "80000000" is one more than the largest 32-bit value and must overflow, not turn negative.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The empty text still needs a byte at position 1, so the 0 comes from the length 0 and
        // not from an empty buffer.
        const ByteVector v = vectorOf(c.text.isEmpty() ? QByteArray("Z") : c.text);
        const int len = static_cast<int>(c.text.size());
        if (c.value) {
            EXPECT_EQ(bytevector::hexFieldToLong(v, 1, len), *c.value);
        } else {
            EXPECT_EQ(errorNumberOf([&] { bytevector::hexFieldToLong(v, 1, len); }), vb::errOverflow);
        }
    }
}

TEST(ByteVector, StringsAndNulBytes)
{
    // The explicit size keeps the zero byte; built from the literal alone, the text would end
    // after "A".
    const ByteVector v = vectorOf(QByteArray("A\0B", 3));
    EXPECT_EQ(bytevector::getString(v, 1, 0), QByteArray());
    EXPECT_EQ(bytevector::getString(v, 2, 1), QByteArray(1, '\0'));
    EXPECT_EQ(bytevector::getStringNoNul(v, 2, 1), QByteArray(1, '\0'));  // len 1 keeps even a zero byte
    EXPECT_EQ(bytevector::getStringNoNul(v, 1, 3), QByteArray("AB"));
    EXPECT_EQ(bytevector::vectorToString(v), QByteArray("A\0B", 3));
    // Positions outside the buffer are refused, never read.
    EXPECT_EQ(errorNumberOf([&] { bytevector::getString(v, 8192, 2); }), vb::errSubscript);
    // Positions count from 1, so 0 is already outside. Above, two bytes from position 8192 would
    // need 8193, one past the end.
    EXPECT_EQ(errorNumberOf([&] { bytevector::getString(v, 0, 1); }), vb::errSubscript);
}

TEST(ByteVector, SubVectorZeroFillsAndKeepsLength)
{
    ByteVector v = vectorOf("0123456789ABCDEFGHIJ");
    const ByteVector empty = bytevector::subVector(v, 17, 0);
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.data[0], 0);
    // Position 11 is index 10 of the text, the "A".
    const ByteVector part = bytevector::subVector(v, 11, 4);
    EXPECT_EQ(part.length, 4);
    EXPECT_EQ(bytevector::vectorToString(part), QByteArray("ABCD"));
    // The data array counts from 0, so this is the first byte behind the four copied: zero, not
    // the "E" of the source.
    EXPECT_EQ(part.data[4], 0);
    bytevector::clearVector(v);
    EXPECT_EQ(v.length, 0);
    EXPECT_EQ(v.data[5], 0);
}

TEST(ByteVector, AppendStopsAtTheFullBuffer)
{
    ByteVector v;
    // Two places are left for three bytes: "x" and "y" land in positions 8191 and 8192, and "z"
    // raises the error. What was written before the error stays and is counted.
    v.length = 8190;
    EXPECT_EQ(errorNumberOf([&] { bytevector::appendString(v, 3, "xyz"); }), vb::errSubscript);
    EXPECT_EQ(v.length, 8192);
    EXPECT_EQ(v.at(8191), 'x');
    EXPECT_EQ(v.at(8192), 'y');
}

class AppendByteArrayLog : public TestHome {};

TEST_F(AppendByteArrayLog, MismatchWritesTheErrorAbdLine)
{
    prot::resetLinkState();
    prot::state.DebugMode = true;
    ASSERT_TRUE(debuglog::open());
    ByteVector v;
    // The stated length is 4 but two bytes come: both are appended before the error, and the log
    // shows 1 as their last index.
    EXPECT_EQ(errorNumberOf([&] { bytevector::appendByteArray(v, 4, "ab"); }), vb::errSubscript);
    EXPECT_EQ(v.length, 2);
    bytevector::appendByteArray(v, 2, "cd");  // sizes agree: no line
    debuglog::close();
    const QByteArray log = readFile(debuglog::fileName());
    EXPECT_TRUE(log.endsWith("Error ABD: LenB(indata)=  2  UBound(indata) = 1 inlength=  4 \r\n")) << log.toStdString();
    EXPECT_EQ(log.count("Error ABD"), 1);
    EXPECT_EQ(bytevector::vectorToString(v), QByteArray("abcd"));
    prot::resetLinkState();
}

TEST(SharedGlobalUtils, HexHelpers)
{
    std::int16_t d = 7;
    shared_global_utils::hex_digit_value("", d);
    EXPECT_EQ(d, 7);
    shared_global_utils::hex_digit_value("F", d);
    EXPECT_EQ(d, 15);
    shared_global_utils::hex_digit_value("9", d);
    EXPECT_EQ(d, 9);
    std::int32_t v = 0;
    shared_global_utils::hex_to_byte("0FFF", v);
    EXPECT_EQ(v, 4095);
    shared_global_utils::hex_to_byte("0320", v);
    EXPECT_EQ(v, 800);
    // The low byte alone is kept: 256 (hex 100) gives "00", and -1 gives "FF".
    struct {
        std::int16_t value;
        const char* text;
    } cases[] = {{5, "05"}, {255, "FF"}, {256, "00"}, {-1, "FF"}, {0x1A, "1A"}};
    for (const auto& c : cases) {
        QByteArray t;
        shared_global_utils::byte_to_hex(c.value, t);
        EXPECT_EQ(t, QByteArray(c.text)) << c.value;
    }
}

}  // namespace
