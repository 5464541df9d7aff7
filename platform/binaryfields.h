#pragma once
// Little-endian and BCD field readers and writers. Every read checks the bytes present: a field that does
// not fit returns std::nullopt, never reads past the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace binaryfields {

using Bytes = std::span<const std::uint8_t>;
Bytes asBytes(std::string_view s);

std::optional<std::uint8_t> u8(Bytes b, std::size_t offset);
std::optional<std::uint16_t> u16le(Bytes b, std::size_t offset);
std::optional<std::int16_t> i16le(Bytes b, std::size_t offset);
std::optional<std::uint32_t> u32le(Bytes b, std::size_t offset);
std::optional<std::int32_t> i32le(Bytes b, std::size_t offset);
std::optional<float> f32le(Bytes b, std::size_t offset);
std::optional<double> f64le(Bytes b, std::size_t offset);
// Packed BCD, most significant byte first: each byte holds two decimal digits. A nibble above 9 gives nullopt.
std::optional<std::uint32_t> bcd(Bytes b, std::size_t offset, std::size_t byteCount);
std::optional<std::uint8_t> bcdByte(std::uint8_t byte);

void putU8(std::string& out, std::uint8_t v);
void putU16le(std::string& out, std::uint16_t v);
void putI16le(std::string& out, std::int16_t v);
void putU32le(std::string& out, std::uint32_t v);
void putI32le(std::string& out, std::int32_t v);
void putF32le(std::string& out, float v);
void putF64le(std::string& out, double v);

}  // namespace binaryfields
