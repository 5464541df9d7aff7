// Windows-1252 / UTF-8 decoding and the bounds-checked binary field readers.
#include "qtprint.h"
#include "platform/binaryfields.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

namespace {

// The tests fix text decoding and field access by exact bytes. Windows-1252 must map both ways
// without loss, and decodeText drops a UTF-8 byte order mark and reads bytes that are not valid
// UTF-8 as Windows-1252. The field readers take an offset and give an empty result when the field
// does not fit or its digits are not decimal. The writers append to a string, so a field's offset
// is the sum of the widths before it.
TEST(TextCodec, EveryCp1252ByteRoundTrips)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = textcodec::fromCp1252(all);
    // One character for each byte, also for the five codes Windows-1252 leaves undefined, such as
    // 0x81; otherwise the way back could not restore them.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(textcodec::toCp1252(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xB5], QChar(0x00B5));  // micro sign of the unit "µm"
}

TEST(TextCodec, UnmappableCharactersBecomeQuestionMarks)
{
    // The euro has a code of its own, 0x80. The emoji is a surrogate pair in a QString and must
    // still give one question mark, not two.
    EXPECT_EQ(textcodec::toCp1252(QString::fromUtf8("a\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80z")), "a\x80??z");
}

TEST(TextCodec, Utf8Validation)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool valid;
    };
    // The overlong forms would decode to "/" (0x2F) if only the bit layout were checked, and F4 90
    // 80 80 would be U+110000, one past the last code point.
    const Case cases[] = {
        {"ASCII", "plain", true},
        {"two-byte", "V\xC3\xA4lja", true},
        {"four-byte", "\xF0\x9F\x98\x80", true},
        {"Latin-1 byte", "V\xE4lja", false},
        {"truncated sequence", "\xE2\x82", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lone continuation", "\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textcodec::isValidUtf8(c.bytes), c.valid);
    }
    EXPECT_EQ(textcodec::decodeText("\xEF\xBB\xBFx"), "x");
    // B5 alone is a continuation byte and so not valid UTF-8, which leaves the Windows-1252 micro
    // sign.
    EXPECT_EQ(textcodec::decodeText("\xB5m"), QString::fromUtf8("\xC2\xB5m"));
}

TEST(BinaryFields, ReadsLittleEndianWithinBounds)
{
    // The length is given because the bytes contain zeros, at which the string would otherwise
    // end.
    const std::string bytes("\x34\x12\xFE\xFF\x78\x56\x34\x12\x00\x00\x80\x3F", 12);
    const auto b = binaryfields::asBytes(bytes);
    EXPECT_EQ(binaryfields::u16le(b, 0), 0x1234);
    EXPECT_EQ(binaryfields::i16le(b, 2), -2);
    EXPECT_EQ(binaryfields::u32le(b, 4), 0x12345678u);
    EXPECT_EQ(binaryfields::f32le(b, 8), 1.0f);
    EXPECT_EQ(binaryfields::u8(b, 11), 0x3F);
    // A field that runs past the end, or an offset beyond it (also one that would wrap), gives nothing.
    EXPECT_FALSE(binaryfields::u8(b, 12));
    EXPECT_FALSE(binaryfields::u16le(b, 11));
    EXPECT_FALSE(binaryfields::u32le(b, 9));
    // Eight bytes from offset 5 would need index 12, and the last one is 11.
    EXPECT_FALSE(binaryfields::f64le(b, 5));
    // SIZE_MAX - 1 + 4 wraps round to 2, so a check that adds offset and width would let this
    // pass.
    EXPECT_FALSE(binaryfields::u32le(b, SIZE_MAX - 1));
    EXPECT_FALSE(binaryfields::bcd(b, SIZE_MAX, 2));
    EXPECT_FALSE(binaryfields::u8(binaryfields::Bytes(), 0));
}

TEST(BinaryFields, WritersRoundTrip)
{
    std::string out;
    binaryfields::putU8(out, 0xAB);
    binaryfields::putI16le(out, -300);
    binaryfields::putU32le(out, 0xDEADBEEF);
    binaryfields::putF32le(out, -2.5f);
    binaryfields::putF64le(out, 1e300);
    binaryfields::putI32le(out, -7);
    binaryfields::putU16le(out, 0x0102);
    ASSERT_EQ(out.size(), 1u + 2 + 4 + 4 + 8 + 4 + 2);
    // -300 is 0xFED4, stored low byte first.
    EXPECT_EQ(out.substr(1, 2), std::string("\xD4\xFE", 2));
    const auto b = binaryfields::asBytes(out);
    EXPECT_EQ(binaryfields::u8(b, 0), 0xAB);
    EXPECT_EQ(binaryfields::i16le(b, 1), -300);
    EXPECT_EQ(binaryfields::u32le(b, 3), 0xDEADBEEFu);
    EXPECT_EQ(binaryfields::f32le(b, 7), -2.5f);
    EXPECT_EQ(binaryfields::f64le(b, 11), 1e300);
    EXPECT_EQ(binaryfields::i32le(b, 19), -7);
    EXPECT_EQ(binaryfields::u16le(b, 23), 0x0102);
}

TEST(BinaryFields, Bcd)
{
    const std::string bytes("\x20\x24\x12\x31\x9A\x99\x99\x99\x99\x99", 10);
    const auto b = binaryfields::asBytes(bytes);
    // Each byte holds two decimal digits with the high one first, and the bytes follow in reading
    // order, unlike the little-endian fields.
    EXPECT_EQ(binaryfields::bcd(b, 0, 2), 2024u);
    EXPECT_EQ(binaryfields::bcd(b, 2, 2), 1231u);
    EXPECT_EQ(binaryfields::bcd(b, 0, 4), 20241231u);
    EXPECT_FALSE(binaryfields::bcd(b, 4, 1));  // nibble A
    EXPECT_FALSE(binaryfields::bcd(b, 5, 5));  // 9999999999 does not fit 32 bits
    EXPECT_FALSE(binaryfields::bcd(b, 9, 2));  // past the end
    EXPECT_EQ(binaryfields::bcdByte(0x59), 59);
    EXPECT_FALSE(binaryfields::bcdByte(0x5F));
}

}  // namespace
