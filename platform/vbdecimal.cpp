/*
 * Turns a double into decimal digits with a position for the point, rounds that form on its
 * digits, and writes it as plain or exponent text. The point is counted from the front of the
 * digits: 12.5 is "125" with point 2, 0.05 is "5" with point -1. Dropping zeros at the end
 * therefore leaves the value alone. Zero is normalised to the single digit "0" with point 1.
 */
#include "platform/vbdecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb::detail {

// Negative zero loses its sign. Infinity and NaN also come out as the digit 0, so a caller must
// test for them first, as writeDefaultText does. significantDigits must be at least 1.
Decimal toDecimal(double value, int significantDigits)
{
    Decimal d;
    d.negative = std::signbit(value) && value != 0.0;
    if (value == 0.0 || !std::isfinite(value)) {
        d.digits.assign(1, '0');
        d.point = 1;
        return d;
    }
    char buf[64];
    // to_chars, not printf: the C locale may use ',' as its decimal point.
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significantDigits - 1);
    const std::string text(buf, r.ptr);  // d.dddde[+-]xx
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            d.digits.push_back(text[i]);
    // 12.5 is written "1.25e+01": the exponent 1 plus 1 gives point 2.
    d.point = std::atoi(text.c_str() + e + 1) + 1;
    stripTrailingZeros(d);
    return d;
}

void stripTrailingZeros(Decimal& d)
{
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits == "0")
        d.point = 1;
}

bool isZero(const Decimal& d)
{
    return d.digits.find_first_not_of('0') == std::string::npos;
}

// Rounds halves away from zero by looking at the first dropped digit alone: "2675" with point 1
// and 2 decimals keeps 3 digits, sees the 5 and becomes "268", that is 2.68.
void roundDecimals(Decimal& d, int decimals)
{
    const long keep = long(d.point) + decimals;  // digits that stay
    if (keep >= long(d.digits.size()))
        return;
    // The rounding place lies more than one place before the first digit, so the value is below
    // half a unit: 0.004 to 1 decimal is 0.
    if (keep < 0) {
        d.digits.assign(1, '0');
        d.point = 1;
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        long i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[std::size_t(i)] == '9') {
                d.digits[std::size_t(i)] = '0';
            } else {
                ++d.digits[std::size_t(i)];
                break;
            }
        }
        // Every kept digit was a 9, or none was kept. 9.99 to 1 decimal goes from "99" to "100"
        // with point 2, that is 10; 0.06 keeps no digit and becomes "1" with point 0, that is 0.1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    if (d.digits.empty()) {
        d.digits.assign(1, '0');
        d.point = 1;
        return;
    }
    stripTrailingZeros(d);
}

// Returns the number of characters written and adds no terminating zero. The room in out is not
// checked, so the caller must supply enough.
std::size_t writeDefaultText(char* out, double value, int significantDigits)
{
    char* p = out;
    const auto put = [&p](const char* text) {
        while (*text)
            *p++ = *text++;
    };
    if (!std::isfinite(value)) {
        put(std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"));
        return std::size_t(p - out);
    }
    const Decimal d = toDecimal(value, significantDigits);
    if (isZero(d)) {
        *p++ = '0';
        return 1;
    }
    const int exponent = d.point - 1;
    const int n = int(d.digits.size());
    const auto digits = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            *p++ = d.digits[std::size_t(k)];
    };
    if (d.negative)
        *p++ = '-';
    // With 15 digits, 0.0001 is still written plainly, while 0.00001 becomes "1E-05" and 1e15
    // becomes "1E+15".
    if (exponent < -4 || exponent >= significantDigits) {
        digits(0, 1);
        if (n > 1) {
            *p++ = '.';
            digits(1, n);
        }
        *p++ = 'E';
        *p++ = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e >= 100)
            *p++ = char('0' + e / 100);
        *p++ = char('0' + e / 10 % 10);
        *p++ = char('0' + e % 10);
    } else if (d.point <= 0) {
        *p++ = '0';
        *p++ = '.';
        // A point of -1 needs one zero before the digits: "5" gives "0.05".
        for (int k = 0; k < -d.point; ++k)
            *p++ = '0';
        digits(0, n);
    } else if (d.point >= n) {
        digits(0, n);
        // Puts back the zeros stripped from a whole number: "12" with point 4 gives "1200".
        for (int k = n; k < d.point; ++k)
            *p++ = '0';
    } else {
        digits(0, d.point);
        *p++ = '.';
        digits(d.point, n);
    }
    return std::size_t(p - out);
}

}  // namespace vb::detail
