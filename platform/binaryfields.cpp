/*
 * Turns bytes into numbers and back, low byte first, whatever the machine's own byte order. The
 * typed readers go through readLe, which checks the range and then assembles the value by shifts;
 * the putters go through putLe, which appends to the caller's string, so a record is built by
 * calling them in field order. The BCD readers stand apart and take the high byte first.
 */
#include "platform/binaryfields.h"

#include <bit>
#include <cstring>

namespace binaryfields {

namespace {

bool fits(Bytes b, std::size_t offset, std::size_t size)
{
    // Subtracting instead of adding offset and size keeps a huge offset from wrapping round: 10
    // bytes, offset 8 and size 4 compare 4 with 2 and fail.
    return offset <= b.size() && size <= b.size() - offset;
}

template <typename T>
std::optional<T> readLe(Bytes b, std::size_t offset)
{
    if (!fits(b, offset, sizeof(T)))
        return std::nullopt;
    using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    U u = 0;
    // Byte i lands at bit 8 * i: the bytes 34 12 (hex) give 0x1234.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u |= U(b[offset + i]) << (8 * i);
    // The bits are taken over unchanged, so FF FF read as int16 is -1 and a float keeps its exact
    // pattern.
    return std::bit_cast<T>(u);
}

template <typename T>
void putLe(std::string& out, T v)
{
    using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    const U u = std::bit_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace

Bytes asBytes(std::string_view s)
{
    return Bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

std::optional<std::uint8_t> u8(Bytes b, std::size_t offset)
{
    return readLe<std::uint8_t>(b, offset);
}
std::optional<std::uint16_t> u16le(Bytes b, std::size_t offset)
{
    return readLe<std::uint16_t>(b, offset);
}
std::optional<std::int16_t> i16le(Bytes b, std::size_t offset)
{
    return readLe<std::int16_t>(b, offset);
}
std::optional<std::uint32_t> u32le(Bytes b, std::size_t offset)
{
    return readLe<std::uint32_t>(b, offset);
}
std::optional<std::int32_t> i32le(Bytes b, std::size_t offset)
{
    return readLe<std::int32_t>(b, offset);
}
std::optional<float> f32le(Bytes b, std::size_t offset)
{
    return readLe<float>(b, offset);
}
std::optional<double> f64le(Bytes b, std::size_t offset)
{
    return readLe<double>(b, offset);
}

std::optional<std::uint8_t> bcdByte(std::uint8_t byte)
{
    const int hi = byte >> 4, lo = byte & 0x0F;
    if (hi > 9 || lo > 9)
        return std::nullopt;
    return static_cast<std::uint8_t>(hi * 10 + lo);
}

std::optional<std::uint32_t> bcd(Bytes b, std::size_t offset, std::size_t byteCount)
{
    if (!fits(b, offset, byteCount))
        return std::nullopt;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < byteCount; ++i) {
        const auto d = bcdByte(b[offset + i]);
        if (!d)
            return std::nullopt;
        // Two digits move up per byte: 12 34 (hex) gives 12 * 100 + 34 = 1234.
        v = v * 100 + *d;
        // Checked in each round, so v fits 32 bits before the next step and the 64-bit product
        // cannot overflow.
        if (v > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

void putU8(std::string& out, std::uint8_t v)
{
    putLe(out, v);
}
void putU16le(std::string& out, std::uint16_t v)
{
    putLe(out, v);
}
void putI16le(std::string& out, std::int16_t v)
{
    putLe(out, v);
}
void putU32le(std::string& out, std::uint32_t v)
{
    putLe(out, v);
}
void putI32le(std::string& out, std::int32_t v)
{
    putLe(out, v);
}
void putF32le(std::string& out, float v)
{
    putLe(out, v);
}
void putF64le(std::string& out, double v)
{
    putLe(out, v);
}

}  // namespace binaryfields
