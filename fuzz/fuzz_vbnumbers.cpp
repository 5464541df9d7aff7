// fuzz-libs: tlx_platform
// The number conversions on any text: nothing crashes, and what converts survives its own text: CStr read
// back gives the number again (15 or 7 significant digits), CInt/CLng stay within a half of the value, and a
// format picture taken from the input formats every value without trouble.
#include "platform/vb.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_vbnumbers: %s\n", what);
        std::abort();
    }
}

bool near(double a, double b, double relative)
{
    return a == b || std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

void numberChecks(double v)
{
    if (!std::isfinite(v))
        return;
    const QString text = vb::cstr(v);
    const std::optional<double> back = vb::cdbl(text);
    check(back && near(*back, v, 1e-14), "CDbl(CStr(x)) is not x");
    check(near(vb::val(text), v, 1e-14), "Val(CStr(x)) is not x");
    const float single = float(v);
    if (std::isfinite(single)) {
        const std::optional<double> backSingle = vb::cdbl(vb::cstrSingle(single));
        check(backSingle && near(*backSingle, single, 1e-6), "CDbl(CStr(CSng(x))) is not CSng(x)");
        (void)vb::printNumberSingle(single);
    }
    if (const auto i = vb::cint(v))
        check(std::fabs(*i - v) <= 0.5, "CInt is more than a half away");
    else
        check(!(v > -32768.5 && v < 32767.5), "CInt refused a value in range");
    if (const auto l = vb::clng(v))
        check(std::fabs(*l - v) <= 0.5, "CLng is more than a half away");
    else
        check(!(v > -2147483648.5 && v < 2147483647.5), "CLng refused a value in range");
    const QString printed = vb::printNumber(v);
    check(printed.endsWith(QLatin1Char(' ')) &&
              (printed.startsWith(QLatin1Char(' ')) || printed.startsWith(QLatin1Char('-'))),
          "printed number without its blanks");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is a number text, optionally followed by "\x01" and a format picture.
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = all.indexOf('\x01');
    const QString text = QString::fromLatin1(cut < 0 ? all : all.left(cut));
    const QString picture = cut < 0 ? QStringLiteral("#0.000") : QString::fromLatin1(all.mid(cut + 1).left(64));

    const double v = vb::val(text);
    check(!std::isnan(v), "Val gave NaN");
    numberChecks(v);
    if (const auto d = vb::cdbl(text)) {
        numberChecks(*d);
        (void)vb::format(*d, picture);
        (void)vb::formatSingle(float(*d), picture);
    }
    (void)vb::clng(text);
    (void)vb::cbool(text);
    (void)vb::format(v, picture);
    (void)vb::formatDateTime(QDateTime(QDate(2009, 4, 1), QTime(8, 5, 9)), picture);
    return 0;
}
