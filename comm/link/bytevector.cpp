#include "comm/link/bytevector.h"

#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "platform/vberror.h"

#include <QThread>
#include <cstdint>

ByteVector RXInput;
ByteVector RXData;

namespace {
[[noreturn]] void subscriptError() { throw vb::Error(vb::errSubscript); }
[[noreturn]] void overflowError() { throw vb::Error(vb::errOverflow); }

void appendByte(ByteVector& vec, std::uint8_t b) {
    // A full vector keeps its bytes: the append fails before anything changes.
    if (vec.length >= ByteVector::capacity) subscriptError();
    vec.data[vec.length] = b;
    ++vec.length;
}
}  // namespace

std::uint8_t ByteVector::at(int pos) const {
    if (pos < 1 || pos > capacity) subscriptError();
    return data[static_cast<std::size_t>(pos - 1)];
}

void ByteVector::set(int pos, std::uint8_t value) {
    if (pos < 1 || pos > capacity) subscriptError();
    data[static_cast<std::size_t>(pos - 1)] = value;
}

namespace bytevector {

std::int32_t hexFieldToLong(const ByteVector& vec, int start, int len) {
    std::int64_t value = 0;
    for (int p = start; p < start + len; ++p) {
        const int code = vec.at(p);
        const int digit = code > '9' ? code - 55 : code - 48;
        value = value * 16 + digit;
        if (value > INT32_MAX || value < INT32_MIN) overflowError();
    }
    return static_cast<std::int32_t>(value);
}

void appendString(ByteVector& vec, int n, const QByteArray& s) {
    for (int i = 0; i < n; ++i) {
        if (i >= s.size()) subscriptError();
        appendByte(vec, static_cast<std::uint8_t>(s[i]));
    }
}

void appendByteArray(ByteVector& vec, int n, const QByteArray& indata) {
    const auto size = static_cast<double>(indata.size());
    if (size != n && debuglog::enabled()) {
        // The upper bound of an empty array is -1, written as plain digits.
        debuglog::writeLine("Error ABD: LenB(indata)= " + debuglog::number(size) + " UBound(indata) = " +
                            QByteArray::number(indata.size() - 1) + " inlength= " + debuglog::number(n));
    }
    for (int i = 0; i < n; ++i) {
        if (i >= indata.size()) subscriptError();
        appendByte(vec, static_cast<std::uint8_t>(indata[i]));
    }
}

QByteArray getString(const ByteVector& vec, int start, int len) {
    QByteArray s;
    for (int p = start; p < start + len; ++p) s.append(static_cast<char>(vec.at(p)));
    return s;
}

QByteArray getStringNoNul(const ByteVector& vec, int start, int len) {
    if (len == 1) return getString(vec, start, 1);
    QByteArray s;
    for (int p = start; p < start + len; ++p) {
        const auto b = vec.at(p);
        if (b != 0) s.append(static_cast<char>(b));
    }
    return s;
}

void clearVector(ByteVector& vec) {
    vec.data.fill(0);
    vec.length = 0;
}

QByteArray vectorToString(const ByteVector& vec) { return getString(vec, 1, vec.length); }

ByteVector subVector(const ByteVector& vec, int start, int len) {
    ByteVector out;
    for (int p = start; p < start + len; ++p) appendByte(out, vec.at(p));
    return out;
}

}  // namespace bytevector

namespace shared_global_utils {

void wait_seconds(float seconds) {
    const double start = linkclock::now();
    // Sleeps in short steps: the wait still lets no window events run, but spares the CPU.
    while (linkclock::now() - start < seconds) QThread::usleep(500);
}

void hex_digit_value(const QByteArray& ch, std::int16_t& value) {
    if (ch.isEmpty()) return;
    const int c = static_cast<std::uint8_t>(ch[0]);
    value = static_cast<std::int16_t>(c >= 58 ? c - 55 : c - 48);
}

void hex_to_byte(const QByteArray& s, std::int32_t& value) {
    std::int32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        std::int16_t d = 0;
        hex_digit_value(s.mid(i, 1), d);
        v = v * 16 + d;
    }
    value = v;
}

void byte_to_hex(std::int16_t value, QByteArray& text) {
    text = QByteArray::number(static_cast<std::uint8_t>(value & 0xFF), 16).toUpper().rightJustified(2, '0');
}

}  // namespace shared_global_utils
