/*
 * Turns numbers into text by first getting plain decimal digits from the shared detail helpers and
 * then putting in the separators and sign cached by the constructor. Fixed-decimal calls all end
 * in appendFixed, and default-form calls in appendDefaultText, with 15 significant digits for a
 * double and 7 for a float. The append variants extend the caller's string, and the returning ones
 * wrap the same path around an empty string. Only format goes another way, editing the finished
 * text of vb::format.
 */
#include "platform/regionalnumbers.h"

#include "platform/vb.h"
#include "platform/vbdecimal.h"

#include <QVarLengthArray>

#include <cmath>

namespace vb {

RegionalNumbers::RegionalNumbers(const QLocale& locale)
    : decimalPoint_(locale.decimalPoint()), negativeSign_(locale.negativeSign())
{
    // When the locale omits grouping the separator stays empty, so appendFixed needs no grouping
    // flag: appending it adds nothing.
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator))
        groupSeparator_ = locale.groupSeparator();
}

void RegionalNumbers::appendFixed(QString& out, double value, int significantDigits, int decimals) const
{
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? QLatin1String("NaN") : (value < 0 ? QLatin1String("-Inf") : QLatin1String("Inf"));
        return;
    }
    detail::Decimal d = detail::toDecimal(value, significantDigits);
    detail::roundDecimals(d, decimals);
    // The text is put together here and appended once: long columns of numbers grow their text in one step each.
    QVarLengthArray<QChar, 64> text;
    const auto append = [&text](const QString& s) { text.append(s.constData(), s.size()); };
    // Positions outside the stored digits read as zero. With digits "5", point -1 and 3 decimals,
    // indexes -1, 0 and 1 give 0.050.
    const auto digitAt = [&d](long at) {
        return QLatin1Char(at >= 0 && std::size_t(at) < d.digits.size() ? d.digits[std::size_t(at)] : '0');
    };
    // Must follow roundDecimals: the zero test has to see the rounded digits, so -0.001 at 2
    // decimals prints without a sign.
    if (d.negative && !detail::isZero(d))
        append(negativeSign_);
    const int integerDigits = d.point > 0 ? d.point : 0;
    if (integerDigits == 0)
        text.append(QLatin1Char('0'));
    for (int k = 0; k < integerDigits; ++k) {
        // Counts from the right: 1234567 has 7 integer digits, so separators go before k = 1 and k
        // = 4.
        if (k > 0 && (integerDigits - k) % 3 == 0)
            append(groupSeparator_);
        text.append(digitAt(k));
    }
    if (decimals > 0) {
        append(decimalPoint_);
        for (int k = 0; k < decimals; ++k)
            text.append(digitAt(long(d.point) + k));
    }
    out.append(text.constData(), text.size());
}

void RegionalNumbers::appendFormatNumber(QString& out, double value, int decimals) const
{
    appendFixed(out, value, 15, decimals);
}

void RegionalNumbers::appendFormatNumberSingle(QString& out, float value, int decimals) const
{
    // Widening keeps the float's binary error: 0.1f becomes 0.10000000149..., which 7 digits cut
    // back to 0.1.
    appendFixed(out, double(value), 7, decimals);
}

QString RegionalNumbers::formatNumber(double value, int decimals) const
{
    QString out;
    appendFormatNumber(out, value, decimals);
    return out;
}

QString RegionalNumbers::formatNumberSingle(float value, int decimals) const
{
    QString out;
    appendFormatNumberSingle(out, value, decimals);
    return out;
}

void RegionalNumbers::appendDefaultText(QString& out, double value, int significantDigits) const
{
    char ascii[detail::defaultTextCapacity];
    const std::size_t n = detail::writeDefaultText(ascii, value, significantDigits);
    QVarLengthArray<QChar, detail::defaultTextCapacity + 8> text;
    for (std::size_t k = 0; k < n; ++k) {
        // The separator is appended as a string, since a locale may give more than one UTF-16
        // unit.
        if (ascii[k] == '.')
            text.append(decimalPoint_.constData(), decimalPoint_.size());
        else
            text.append(QLatin1Char(ascii[k]));
    }
    out.append(text.constData(), text.size());
}

QString RegionalNumbers::cstr(double value) const
{
    QString out;
    appendDefaultText(out, value, 15);
    return out;
}

QString RegionalNumbers::cstrSingle(float value) const
{
    QString out;
    appendDefaultText(out, double(value), 7);
    return out;
}

QString RegionalNumbers::format(double value, const QString& picture) const
{
    QString text = vb::format(value, picture);
    // The pictures print no group separator, so a point in the text is the decimal one.
    if (decimalPoint_ != QStringLiteral("."))
        text.replace(QLatin1Char('.'), decimalPoint_);
    return text;
}

void RegionalNumbers::appendCstrSingle(QString& out, float value) const
{
    appendDefaultText(out, double(value), 7);
}

}  // namespace vb
