#pragma once
// Numbers as the user's regional settings show them, for texts a person reads (the clipboard, debug dumps):
// FormatNumber's fixed decimals with the locale's decimal separator, digit grouping and negative sign, and CStr's
// default form with the locale's decimal separator. Files the programs read back keep vb::format and vb::cstr.
// The separators are taken from the locale once, when the object is made, so long columns of numbers ask the
// locale nothing per number.
#include <QLocale>
#include <QString>

namespace vb {

class RegionalNumbers {
public:
    explicit RegionalNumbers(const QLocale& locale = QLocale());

    // Exactly `decimals` places, halves away from zero on the decimal digits; grouped unless the locale omits
    // group separators (the C locale does). A value that rounds to zero shows no sign.
    QString formatNumber(double value, int decimals) const;
    // The same for a Single: its decimal digits are its 7 significant ones.
    QString formatNumberSingle(float value, int decimals) const;
    // CStr with the regional decimal separator: 15 (Single: 7) significant digits, no trailing zeros.
    QString cstr(double value) const;
    QString cstrSingle(float value) const;
    // A format picture ("#0.###") as vb::format reads it, with the regional decimal separator.
    QString format(double value, const QString& picture) const;

    // The same, appended: a long text grows without a temporary per number.
    void appendFormatNumber(QString& out, double value, int decimals) const;
    void appendFormatNumberSingle(QString& out, float value, int decimals) const;
    void appendCstrSingle(QString& out, float value) const;

private:
    void appendFixed(QString& out, double value, int significantDigits, int decimals) const;
    void appendDefaultText(QString& out, double value, int significantDigits) const;
    QString decimalPoint_;
    QString groupSeparator_;  // empty: no grouping
    QString negativeSign_;
};

}  // namespace vb
