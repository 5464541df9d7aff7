/*
 * Converts between upper-case hex digits and integers; checkedValue tests the digits before value
 * adds them up, while value alone takes them unchecked.
 */
#include "platform/hexfield.h"

#include <algorithm>
#include <limits>

namespace hexfield {

int digitValue(char digit)
{
    const int code = static_cast<unsigned char>(digit);
    return code > '9' ? code - 55 : code - 48;
}

std::optional<std::int32_t> value(QByteArrayView digits)
{
    std::int64_t v = 0;
    for (const char d : digits) {
        v = v * 16 + digitValue(d);
        // Tested at each step, so the 64-bit v cannot overflow on long input: 7FFFFFFF passes,
        // 80000000 does not.
        if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

bool isUpperDigits(QByteArrayView digits)
{
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                            [](char d) { return (d >= '0' && d <= '9') || (d >= 'A' && d <= 'F'); });
}

std::optional<std::int32_t> checkedValue(QByteArrayView digits)
{
    if (!isUpperDigits(digits))
        return std::nullopt;
    return value(digits);
}

QByteArray upperDigits(std::uint64_t value, int minDigits)
{
    // Pads but does not cut: 10 with minDigits 4 gives 000A, 0x12345 stays 12345.
    return QByteArray::number(qulonglong(value), 16).toUpper().rightJustified(minDigits, '0');
}

}  // namespace hexfield
