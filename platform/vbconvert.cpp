// Number conversions of the VB runtime: whole numbers halves-to-even, Val, CDbl/CLng/CBool from text, CStr and
// the print statement's number text. Texts always use "." as the decimal point.
#include "platform/vb.h"
#include "platform/vbdecimal.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vb {

namespace {

template <typename T>
std::optional<T> wholeNumber(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value);  // default rounding mode: halves to even
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

// Gives -1 for a character that is no digit and for one too large for the base: '9' in base 8 ends
// the number.
int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        v = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        v = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        v = c.unicode() - 'A' + 10;
    return v < base ? v : -1;
}

// "&H1F" / "&O17": VB gives a 16-bit value when the digits fit 16 bits, else 32 bits (so "&HFFFF" is -1).
double radixValue(const QString& s, qsizetype& i, int base, bool* any)
{
    // Summed in a double, so a long run of digits cannot wrap round as an integer would.
    double v = 0;
    *any = false;
    // i is left on the first character that is no digit, which lets cdbl see whether anything
    // follows the number.
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i], base);
        if (d < 0)
            break;
        v = v * base + d;
        *any = true;
    }
    // The value decides the width, not the count of digits: &H8000 is -32768, but &H10000 no
    // longer fits 16 bits and stays 65536.
    if (v <= 0xFFFF)
        return double(std::int16_t(std::uint16_t(v)));
    // Likewise &HFFFFFFFF is -1. Anything larger stays a positive double, which clng then refuses
    // as out of range.
    if (v <= 0xFFFFFFFFu)
        return double(std::int32_t(std::uint32_t(v)));
    return v;
}

// Reads a decimal number (sign, digits, point, exponent E or D) from s at i. `skip` are characters ignored
// anywhere (Val ignores blanks inside numbers). Returns false when no digit was read.
bool decimalNumber(const QString& s, qsizetype& i, bool skipBlanks, double* out)
{
    // Val passes true and reads "1 2" as 12. cdbl passes false, so reading stops at the blank and
    // the leftover text makes it refuse.
    auto skip = [&] {
        while (skipBlanks && i < s.size() &&
               (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t') || s[i] == QLatin1Char('\n') ||
                s[i] == QLatin1Char('\r')))
            ++i;
    };
    std::string text;
    skip();
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        text.push_back(char(s[i].unicode()));
        ++i;
    }
    bool digits = false, point = false;
    for (;;) {
        skip();
        if (i >= s.size())
            break;
        const QChar c = s[i];
        // isDigit() also accepts the digits of other scripts; the limit of 128 keeps the narrowing
        // to char exact.
        if (c.isDigit() && c.unicode() < 128) {
            text.push_back(char(c.unicode()));
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            text.push_back('.');
            point = true;
        } else {
            // A second point ends the number too: "1.2.3" reads as 1.2, with i on the second
            // point.
            break;
        }
        ++i;
    }
    // A lone sign or point is no number. *out is not written in that case, though i may have
    // moved.
    if (!digits)
        return false;
    // Exponent only when a digit follows it.
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                         s[i] == QLatin1Char('D'))) {
        // Looks ahead with j and moves i only once an exponent digit is found. "12e+" therefore
        // reads as 12 with i still on the "e": Val gives 12, cdbl refuses. The letter is stored as
        // "e" because from_chars does not know "D".
        qsizetype j = i + 1;
        std::string exp = "e";
        auto skipAt = [&] {
            while (skipBlanks && j < s.size() && (s[j] == QLatin1Char(' ') || s[j] == QLatin1Char('\t')))
                ++j;
        };
        skipAt();
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp.push_back(char(s[j++].unicode()));
        bool expDigits = false;
        for (;;) {
            skipAt();
            if (j < s.size() && s[j].unicode() < 128 && s[j].isDigit()) {
                exp.push_back(char(s[j++].unicode()));
                expDigits = true;
            } else {
                break;
            }
        }
        if (expDigits) {
            text += exp;
            i = j;
        }
    }
    // from_chars ignores the C locale, which Qt sets from the environment (a "," locale must not matter).
    const char* first = text.c_str();
    // from_chars accepts a leading minus but not a plus.
    if (*first == '+')
        ++first;
    double v = 0;
    const auto r = std::from_chars(first, text.c_str() + text.size(), v);
    // from_chars leaves v unchanged when the number is out of range, so the result is chosen here:
    // "1e-400" gives 0, "-1e400" minus infinity, which cdbl refuses as not finite.
    if (r.ec == std::errc::result_out_of_range)
        v = text.find("e-") != std::string::npos ? 0.0
                                                 : std::numeric_limits<double>::infinity() * (text[0] == '-' ? -1 : 1);
    *out = v;
    return true;
}

// Only looks, without moving i; the callers step over the two characters themselves.
bool radixPrefix(const QString& s, qsizetype i, int* base)
{
    if (i + 1 >= s.size() || s[i] != QLatin1Char('&'))
        return false;
    const QChar k = s[i + 1].toUpper();
    if (k == QLatin1Char('H'))
        *base = 16;
    else if (k == QLatin1Char('O'))
        *base = 8;
    else
        return false;
    return true;
}

// writeDefaultText adds no terminating zero, so the string is built from the length it returns.
QString cstrDigits(double value, int significant)
{
    char text[detail::defaultTextCapacity];
    return QString::fromLatin1(text, qsizetype(detail::writeDefaultText(text, value, significant)));
}

}  // namespace

std::optional<std::int16_t> cint(double value)
{
    return wholeNumber<std::int16_t>(value);
}
std::optional<std::int32_t> clng(double value)
{
    return wholeNumber<std::int32_t>(value);
}

// The prefix is looked for before any sign: "-&H1F" goes to the decimal reader, which finds no
// digit after the minus, and gives 0.
double val(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                               text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
        ++i;
    int base = 10;
    if (radixPrefix(text, i, &base)) {
        i += 2;
        bool any = false;
        return radixValue(text, i, base, &any);
    }
    double v = 0;
    return decimalNumber(text, i, true, &v) ? v : 0.0;
}

// Unlike val, the whole trimmed text has to be used up: "12abc" stops at 2 of 5 characters and
// gives nullopt, as do "&H" without digits and an empty text.
std::optional<double> cdbl(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    int base = 10;
    double v = 0;
    if (radixPrefix(s, 0, &base)) {
        i = 2;
        bool any = false;
        v = radixValue(s, i, base, &any);
        if (!any)
            return std::nullopt;
    } else if (!decimalNumber(s, i, false, &v)) {
        return std::nullopt;
    }
    if (i != s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Text that is no number and a number too large, such as "1e10", both give nullopt.
std::optional<std::int32_t> clng(const QString& text)
{
    const auto v = cdbl(text);
    return v ? clng(*v) : std::nullopt;
}

// The words are tried first and anything else must pass cdbl, so "0.0" is false, "-1" is true and
// "yes" is nullopt.
std::optional<bool> cbool(const QString& text)
{
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto v = cdbl(s);
    if (!v)
        return std::nullopt;
    return *v != 0.0;
}

// Rounding to 15 digits hides binary noise: 0.1 + 0.2 gives "0.3".
QString cstr(double value)
{
    return cstrDigits(value, 15);
}
// Widening to double is exact, so the 7 digits are those of the Single: 0.1f gives "0.1".
QString cstrSingle(float value)
{
    return cstrDigits(double(value), 7);
}

// The sign is judged from the text, not the value, so negative zero, written "0", still gets the
// leading blank.
QString printNumber(double value)
{
    const QString text = cstr(value);
    return (text.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral(" ")) + text + QLatin1Char(' ');
}

QString printNumberSingle(float value)
{
    const QString text = cstrSingle(value);
    return (text.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral(" ")) + text + QLatin1Char(' ');
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace vb
