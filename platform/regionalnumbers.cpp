#include "platform/regionalnumbers.h"

#include "platform/vb.h"
#include "platform/vbdecimal.h"

#include <cmath>

namespace vb {

RegionalNumbers::RegionalNumbers(const QLocale& locale)
    : decimalPoint_(locale.decimalPoint()), negativeSign_(locale.negativeSign())
{
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator))
        groupSeparator_ = locale.groupSeparator();
}

void RegionalNumbers::appendFixed(QString& out, double value, int significantDigits, int decimals) const
{
    if (std::isnan(value)) {
        out += QLatin1String("NaN");
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? QLatin1String("-Inf") : QLatin1String("Inf");
        return;
    }
    detail::Decimal d = detail::toDecimal(value, significantDigits);
    detail::roundDecimals(d, decimals);
    if (d.negative && !detail::isZero(d))
        out += negativeSign_;

    const int integerDigits = d.point > 0 ? d.point : 0;
    const auto digitAt = [&d](long at) {
        return at >= 0 && std::size_t(at) < d.digits.size() ? QLatin1Char(d.digits[std::size_t(at)]) : QLatin1Char('0');
    };
    if (integerDigits == 0) {
        out += QLatin1Char('0');
    } else {
        for (int k = 0; k < integerDigits; ++k) {
            if (k > 0 && (integerDigits - k) % 3 == 0)
                out += groupSeparator_;
            out += digitAt(k);
        }
    }
    if (decimals > 0) {
        out += decimalPoint_;
        for (int k = 0; k < decimals; ++k)
            out += digitAt(long(d.point) + k);
    }
}

void RegionalNumbers::appendFormatNumber(QString& out, double value, int decimals) const
{
    appendFixed(out, value, 15, decimals);
}

void RegionalNumbers::appendFormatNumberSingle(QString& out, float value, int decimals) const
{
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

QString RegionalNumbers::cstr(double value) const
{
    QString text = vb::cstr(value);
    if (decimalPoint_ != QLatin1String("."))
        text.replace(QLatin1Char('.'), decimalPoint_);
    return text;
}

QString RegionalNumbers::cstrSingle(float value) const
{
    QString text = vb::cstrSingle(value);
    if (decimalPoint_ != QLatin1String("."))
        text.replace(QLatin1Char('.'), decimalPoint_);
    return text;
}

void RegionalNumbers::appendCstrSingle(QString& out, float value) const
{
    out += cstrSingle(value);
}

}  // namespace vb
