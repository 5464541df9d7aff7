// Format pictures of numbers: '0' a digit always shown, '#' a digit shown when significant, '.' the decimal
// point ("." always: these texts go to files and the instrument), ',' ignored (no thousands separator).
// Other characters before and after the digits are copied. Halves round away from zero on the decimal digits.
#include "platform/vb.h"
#include "platform/vbdecimal.h"

#include <cmath>

namespace vb {

namespace {

// What parse reads out of a picture: "#0.0#" gives minInteger 1, minDecimals 1 and maxDecimals 2.
struct Picture {
    QString prefix, suffix;
    int minInteger = 0;   // from the first '0' of the integer part to the point
    int minDecimals = 0;  // up to the last '0' after the point
    int maxDecimals = 0;
    // Stays false for a picture of literals alone; the result is then just those literals, without
    // the number.
    bool hasDigits = false;
};

bool isNumberChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Splits the picture into the literals before the first number character, the unbroken run of
// number characters, and the rest. A '0' or '#' after that run is copied as text.
Picture parse(const QString& picture)
{
    Picture p;
    qsizetype i = 0;
    const qsizetype n = picture.size();
    // Copies one literal at i and moves i past it. A backslash takes the next character as it is;
    // a quote takes the text up to the closing quote, or to the end of the picture when there is
    // none.
    auto literal = [&](QString& out) {
        const QChar c = picture[i];
        if (c == QLatin1Char('\\') && i + 1 < n) {
            out += picture[i + 1];
            i += 2;
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = picture.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += picture.mid(i + 1, end - i - 1);
            // Without a closing quote i becomes n + 1, so the loops must test i < n and not i !=
            // n.
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    };
    while (i < n && !isNumberChar(picture[i]))
        literal(p.prefix);
    bool afterPoint = false;
    int integerPlaces = 0, firstZero = -1;
    for (; i < n && isNumberChar(picture[i]); ++i) {
        const QChar c = picture[i];
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            continue;
        } else if (!afterPoint) {
            p.hasDigits = true;
            // From the first '0' on each place is shown, a later '#' too: "#0#" has its first '0'
            // at place 1 of 3, so minInteger is 2.
            if (c == QLatin1Char('0') && firstZero < 0)
                firstZero = integerPlaces;
            ++integerPlaces;
        } else {
            p.hasDigits = true;
            ++p.maxDecimals;
            if (c == QLatin1Char('0'))
                p.minDecimals = p.maxDecimals;
        }
    }
    p.minInteger = firstZero < 0 ? 0 : integerPlaces - firstZero;
    while (i < n)
        literal(p.suffix);
    return p;
}

QString formatDigits(double value, int significantDigits, const QString& picture)
{
    // The 7 digits mark a value that came in as a float, so narrowing it back loses nothing.
    if (picture.isEmpty())
        return significantDigits > 7 ? cstr(value) : cstrSingle(float(value));
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    const Picture p = parse(picture);
    if (!p.hasDigits)
        return p.prefix + p.suffix;

    detail::Decimal d = detail::toDecimal(value, significantDigits);
    // Rounded before the test for zero, so -0.004 with "0.00" becomes "0.00" without a sign.
    detail::roundDecimals(d, p.maxDecimals);
    const bool zero = detail::isZero(d);

    std::string integer, fraction;
    // Places beyond the stored digits are zeros: digits "5" with point 3 make 500. A point of 0 or
    // less leaves the integer part empty.
    for (int k = 0; k < d.point; ++k)
        integer.push_back(std::size_t(k) < d.digits.size() ? d.digits[std::size_t(k)] : '0');
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
    if (integer.size() < std::size_t(p.minInteger))
        integer.insert(0, std::size_t(p.minInteger) - integer.size(), '0');
    for (int k = 0; k < p.maxDecimals; ++k) {
        // Negative while still in the zeros right after the point: 0.05 has digits "5" and point
        // -1, so k = 0 gives '0' and k = 1 gives '5'.
        const long at = long(d.point) + k;
        fraction.push_back(at >= 0 && std::size_t(at) < d.digits.size() ? d.digits[std::size_t(at)] : '0');
    }
    // Only places asked for by '#' give up their zeros: 1.5 with "0.0#" is "1.5", with "0.00" it
    // is "1.50".
    while (fraction.size() > std::size_t(p.minDecimals) && fraction.back() == '0')
        fraction.pop_back();

    QString out;
    // The sign stands before the prefix: -5 with "$0" is "-$5".
    if (d.negative && !zero)
        out += QLatin1Char('-');
    out += p.prefix;
    out += QString::fromLatin1(integer);
    // The point only when decimals follow: "#0.##" of 10 is "10".
    if (!fraction.empty())
        out += QLatin1Char('.') + QString::fromLatin1(fraction);
    out += p.suffix;
    return out;
}

}  // namespace

QString format(double value, const QString& picture)
{
    return formatDigits(value, 15, picture);
}

QString formatSingle(float value, const QString& picture)
{
    return formatDigits(double(value), 7, picture);
}

}  // namespace vb
