/*
 * Converts between bytes and QString for UTF-8 and Windows-1252. decodeText checks the whole input
 * as UTF-8 and otherwise falls back to the table, which has a character for every byte, so
 * decoding has no failure case. toCp1252 searches the same table in reverse.
 */
#include "platform/textcodec.h"

#include <QList>
#include <array>

namespace textcodec {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five unassigned bytes map to the C1 control of the
// same value, so every byte decodes and encodes back unchanged.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Gives the byte for a code point, or -1 when there is none: U+20AC is at index 0 and gives 0x80,
// while U+0080 is not in the table and gives -1.
int cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte (no overlongs, no surrogates)
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c == 0xE0) {
            // E0 80 80 would be an overlong form, so the second byte starts at A0.
            extra = 2, lo = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            extra = 2;
        } else if (c == 0xED) {
            // ED A0 80 would be the surrogate U+D800, so the second byte ends at 9F.
            extra = 2, hi = 0x9F;
        } else if (c == 0xF0) {
            extra = 3, lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            extra = 3;
        } else if (c == 0xF4) {
            // F4 90 would start beyond U+10FFFF, the last code point.
            extra = 3, hi = 0x8F;
        } else {
            return false;
        }
        // Checked before the following bytes are read: a lead that needs 2 more with only 2 bytes
        // left, itself included, is cut off.
        if (n - i <= extra)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += extra + 1;
    }
    return true;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Going by code points turns a surrogate pair into one '?' instead of two.
    for (const uint c : text.toUcs4()) {
        const int b = cp1252Byte(c);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString decodeText(const QByteArray& bytes)
{
    if (!isValidUtf8(bytes))
        return fromCp1252(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

}  // namespace textcodec
