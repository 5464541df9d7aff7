#pragma once
// Conversions of the VB runtime that the programs' texts and files depend on. One tested home for each rule:
// - format pictures ("#0.000", "0.0", "00") round halves away from zero and print no thousands separator;
// - conversion to whole numbers (CInt, CLng) rounds halves to even;
// - Val reads the longest leading number and ignores the rest; CLng/CDbl/CBool refuse what does not convert;
// - a number written by a print statement has a leading blank for its sign (or "-") and a trailing blank;
// - CStr of a Single gives at most 7 significant digits, of a Double 15, no trailing zeros, "." as separator.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace vb {

QString format(double value, const QString& picture);
// The same for a Single: its decimal digits are its 7 significant ones (Format(CSng(2.675), "0.00") = "2.68").
QString formatSingle(float value, const QString& picture);

// Halves to even; nullopt when the result does not fit the type (VB's "Overflow").
std::optional<std::int16_t> cint(double value);
std::optional<std::int32_t> clng(double value);

double val(const QString& text);  // never fails: "12abc" -> 12, "abc" -> 0, "&H1F" -> 31
std::optional<double> cdbl(const QString& text);
std::optional<std::int32_t> clng(const QString& text);  // CDbl then halves to even
std::optional<bool> cbool(const QString& text);         // "True"/"False" (any case) or a number (non-zero = True)

QString printNumber(double value);       // " 5 ", "-5 ", " 0.5 "
QString printNumberSingle(float value);  // the same with a Single's 7 significant digits
QString cstr(double value);              // 15 significant digits
QString cstrSingle(float value);         // 7 significant digits
QString boolText(bool value);            // "True" / "False"

// VB Format date pictures: yyyy, yy, mm, dd, hh, nn, ss (m after h is minutes, as in VB), other characters kept.
QString formatDateTime(const QDateTime& when, const QString& picture);
QString dateText(const QDate& date);  // Date$: "mm-dd-yyyy"
QString timeText(const QTime& time);  // Time$: "hh:mm:ss"

}  // namespace vb
