#pragma once
// The decimal digits of a number as VB's runtime sees them: rounded to a number of significant digits first,
// so 2.675 is the decimal 2.675 (not the binary 2.67499...). Shared by the format pictures and CStr.
#include <string>

namespace vb::detail {

struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; "0" for zero
    int point = 1;       // digits before the decimal point (may be <= 0 or beyond the digits)
};

Decimal toDecimal(double value, int significantDigits);
// Rounds to `decimals` places after the point, halves away from zero.
void roundDecimals(Decimal& d, int decimals);
void stripTrailingZeros(Decimal& d);
bool isZero(const Decimal& d);

// CStr's text of a number ("." as the decimal point, an exponent from E-05 and from the digit count up),
// written to out without allocating; returns its length.
inline constexpr std::size_t defaultTextCapacity = 32;
std::size_t writeDefaultText(char* out, double value, int significantDigits);

}  // namespace vb::detail
