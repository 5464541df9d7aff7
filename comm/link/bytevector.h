#pragma once
// The fixed 8192-byte receive buffer every reply passes through, its operations (one-based positions,
// as the instrument's frame fields are counted) and the two shared instances RXInput and RXData.
// Out-of-range positions throw vb::Error(vb::errSubscript); values too big for their type throw
// vb::Error(vb::errOverflow). Nothing here is ever written past the buffer.
#include <QByteArray>
#include <array>
#include <cstdint>

struct ByteVector {
    static constexpr int capacity = 8192;
    std::array<std::uint8_t, capacity> data{};
    std::int16_t length = 0;  // bytes in use from position 1

    // The byte at one-based position pos (1..capacity); throws vb::Error(errSubscript) outside.
    std::uint8_t at(int pos) const;
    void set(int pos, std::uint8_t value);
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(data.data()), length); }
};

// The bytes of the reply frame being collected, from its ":" on (frame receiver, modem dialogue).
extern ByteVector RXInput;
// The payload of the last intact reply (written only by the reply check).
extern ByteVector RXData;

namespace bytevector {

// Hexadecimal digits at positions start..start+len-1 (no digit check, as the instrument sends upper case).
std::int32_t hexFieldToLong(const ByteVector& vec, int start, int len);
// Appends the first n bytes of s (one byte per character).
void appendString(ByteVector& vec, int n, const QByteArray& s);
// Appends the first n bytes of indata; writes the "Error ABD" debug line when n disagrees with its size.
void appendByteArray(ByteVector& vec, int n, const QByteArray& indata);
QByteArray getString(const ByteVector& vec, int start, int len);
QByteArray getStringNoNul(const ByteVector& vec, int start, int len);  // zero bytes left out (len != 1)
void clearVector(ByteVector& vec);
QByteArray vectorToString(const ByteVector& vec);  // positions 1..length
ByteVector subVector(const ByteVector& vec, int start, int len);

}  // namespace bytevector

// The busy wait and hexadecimal helpers shared by the link set-up, the worker timer and the transfer.
namespace shared_global_utils {

// Returns after at least `seconds` (measured on the seconds-since-midnight clock, across midnight).
// Lets no window events run; sleeps in short steps instead of spinning.
void wait_seconds(float seconds);
// Value of the first character of ch as a hex digit; value unchanged when ch is empty.
void hex_digit_value(const QByteArray& ch, std::int16_t& value);
// The first four characters of s as a four-digit hex number.
void hex_to_byte(const QByteArray& s, std::int32_t& value);
// The last two upper-case hex digits of value ("05", "FF"; 256 -> "00", -1 -> "FF").
void byte_to_hex(std::int16_t value, QByteArray& text);

}  // namespace shared_global_utils
