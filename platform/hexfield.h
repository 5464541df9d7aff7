#pragma once
// Hexadecimal fields as the instrument's frames carry them: upper-case digits, fixed widths.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace hexfield {

// The value of one digit byte: the code - 55 above "9" (so "A".."F" give 10..15), else the code - 48. No check
// that it is a digit: the instrument sends only upper-case digits, anything else gives a meaningless digit.
int digitValue(char digit);
// The value of the digits, most significant first (none: 0); nullopt when a step leaves the 32-bit signed range.
std::optional<std::int32_t> value(QByteArrayView digits);
// One or more upper-case digits, "0".."9" and "A".."F", and nothing else.
bool isUpperDigits(QByteArrayView digits);
// A field read at the edge: one or more upper-case digits ("0".."9", "A".."F") whose value fits 32 bits, else
// nullopt.
std::optional<std::int32_t> checkedValue(QByteArrayView digits);
// The upper-case digits of value, "0"-padded in front to at least minDigits.
QByteArray upperDigits(std::uint64_t value, int minDigits = 1);

}  // namespace hexfield
