/*
 * Stores link bytes in vectors of fixed capacity and converts them to strings, numbers and hex
 * digits. Positions are 1-based. Reads go through at and appends through appendByte, so a bad
 * position or a full vector throws the subscript error instead of touching memory outside the
 * array. RXInput and RXData are shared by all code that includes the header.
 */
#include "comm/link/bytevector.h"

#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "platform/hexfield.h"
#include "platform/vberror.h"

#include <QThread>
#include <cstdint>

ByteVector RXInput;
ByteVector RXData;

namespace {
[[noreturn]] void subscriptError()
{
    throw vb::Error(vb::errSubscript);
}
[[noreturn]] void overflowError()
{
    throw vb::Error(vb::errOverflow);
}

void appendByte(ByteVector& vec, std::uint8_t b)
{
    // A full vector keeps its bytes: the append fails before anything changes.
    if (vec.length >= ByteVector::capacity)
        subscriptError();
    vec.data[vec.length] = b;
    ++vec.length;
}
}  // namespace

// The limit is the capacity, not the length: a position after the last appended byte is valid and
// reads what the array holds there.
std::uint8_t ByteVector::at(int pos) const
{
    if (pos < 1 || pos > capacity)
        subscriptError();
    return data[static_cast<std::size_t>(pos - 1)];
}

// Leaves length alone, so a byte set beyond it is not part of vectorToString.
void ByteVector::set(int pos, std::uint8_t value)
{
    if (pos < 1 || pos > capacity)
        subscriptError();
    data[static_cast<std::size_t>(pos - 1)] = value;
}

namespace bytevector {

std::int32_t hexFieldToLong(const ByteVector& vec, int start, int len)
{
    const auto value = hexfield::value(getString(vec, start, len));
    if (!value)
        overflowError();
    return *value;
}

// Bytes go in one at a time and stay in after a failure: n = 4 with "AB" appends two bytes and
// then throws.
void appendString(ByteVector& vec, int n, const QByteArray& s)
{
    for (int i = 0; i < n; ++i) {
        if (i >= s.size())
            subscriptError();
        appendByte(vec, static_cast<std::uint8_t>(s[i]));
    }
}

void appendByteArray(ByteVector& vec, int n, const QByteArray& indata)
{
    const auto size = static_cast<double>(indata.size());
    // A size that differs from n is only logged. Surplus input is ignored, while input that is too
    // short throws in the loop below.
    if (size != n && debuglog::enabled()) {
        // The upper bound of an empty array is -1, written as plain digits.
        debuglog::writeLine("Error ABD: LenB(indata)= " + debuglog::number(size) + " UBound(indata) = " +
                            QByteArray::number(indata.size() - 1) + " inlength= " + debuglog::number(n));
    }
    for (int i = 0; i < n; ++i) {
        if (i >= indata.size())
            subscriptError();
        appendByte(vec, static_cast<std::uint8_t>(indata[i]));
    }
}

QByteArray getString(const ByteVector& vec, int start, int len)
{
    QByteArray s;
    for (int p = start; p < start + len; ++p)
        s.append(static_cast<char>(vec.at(p)));
    return s;
}

// Drops NUL bytes, so the bytes "A", NUL, "B" give "AB". A field of one byte is returned as it is,
// even when it is NUL.
QByteArray getStringNoNul(const ByteVector& vec, int start, int len)
{
    if (len == 1)
        return getString(vec, start, 1);
    QByteArray s;
    for (int p = start; p < start + len; ++p) {
        const auto b = vec.at(p);
        if (b != 0)
            s.append(static_cast<char>(b));
    }
    return s;
}

// The bytes are zeroed as well as the length, because at can still read beyond the length.
void clearVector(ByteVector& vec)
{
    vec.data.fill(0);
    vec.length = 0;
}

QByteArray vectorToString(const ByteVector& vec)
{
    return getString(vec, 1, vec.length);
}

// The copy is numbered from 1 again: start 3 and length 2 give positions 1 and 2.
ByteVector subVector(const ByteVector& vec, int start, int len)
{
    ByteVector out;
    for (int p = start; p < start + len; ++p)
        appendByte(out, vec.at(p));
    return out;
}

}  // namespace bytevector

namespace shared_global_utils {

// Blocks the calling thread for the whole wait, in steps of half a millisecond.
void wait_seconds(float seconds)
{
    const double start = linkclock::now();
    // Sleeps in short steps: the wait still lets no window events run, but spares the CPU.
    while (linkclock::now() - start < seconds)
        QThread::usleep(500);
}

// An empty text leaves value as the caller set it.
void hex_digit_value(const QByteArray& ch, std::int16_t& value)
{
    if (ch.isEmpty())
        return;
    value = static_cast<std::int16_t>(hexfield::digitValue(ch[0]));
}

void hex_to_byte(const QByteArray& s, std::int32_t& value)
{
    // A character missing from the four counts as a 0 digit; four digits always fit.
    value = *hexfield::value(s.left(4).leftJustified(4, '0'));
}

// Only the low byte counts: 300 is 12C in hex and gives "2C", and -1 gives "FF".
void byte_to_hex(std::int16_t value, QByteArray& text)
{
    text = hexfield::upperDigits(static_cast<std::uint8_t>(value & 0xFF), 2);
}

}  // namespace shared_global_utils
