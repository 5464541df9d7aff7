/*
 * Keeps the viewer's shared name tables, preferred values and program texts, together with small
 * helpers for rounding, formats and text. globalInit fills the tables once and must run before
 * unitText or sensorKindText can give names; until then those entries are empty strings. The
 * numeric and text helpers do not depend on it and report unusable arguments by throwing.
 */
#include "viewer/eventdata/global.h"

#include <cmath>
#include <cstring>

#include "platform/nultext.h"
#include "platform/paths.h"
#include "viewer/eventdata/eventdata.h"

namespace Global {

std::array<QString, unitCount> unitName;
std::array<QString, sensorKindCount> sensorKindName;
std::array<double, preferredCount> preferredValues{};
QString macroDir;
QString versionText;
QString compileDate;
std::function<void()> windowSteps;

namespace {

bool initDone = false;

// Up to index 41 the row for 10^(d-1) starts at 7 * d: index 17 = 2 * 7 + 3 holds 25. From 42 on,
// the repeated row shifts this by seven.
constexpr std::array<double, preferredCount> kPreferred = {
    0.1,    0.125,  0.2,    0.25,   0.4,   0.5,   0.8,    // 0..6
    1,      1.25,   2,      2.5,    4,     5,     8,      // 7..13
    10,     12.5,   20,     25,     40,    50,    80,     // 14..20
    100,    125,    200,    250,    400,   500,   800,    // 21..27
    1000,   1250,   2000,   2500,   4000,  5000,  8000,   // 28..34
    10000,  12500,  20000,  25000,  40000, 50000, 80000,  // 35..41
    10000,  12500,  20000,  25000,  40000, 50000, 80000,  // 42..48, the same again
    100000, 125000, 200000, 250000,                       // 49..52
};

// "Mmm dd yyyy" as the compiler writes __DATE__ -> "YYYY-MM-DD".
QString buildDate()
{
    // The position in the joined names gives the month: "Mar" is found at 6, and 6 / 3 + 1 = 3.
    static const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* d = __DATE__;
    const char* m = std::strstr(months, QByteArray(d, 3).constData());
    const int month = m ? int(m - months) / 3 + 1 : 1;
    // __DATE__ pads a one-digit day with a space, hence the trim.
    const int day = QByteArray(d + 4, 2).trimmed().toInt();
    return QStringLiteral("%1-%2-%3")
        .arg(QString::fromLatin1(d + 7, 4))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

}  // namespace

// A code outside the table gets the text of unitUndef.
QString unitText(int code)
{
    if (code < 0 || code >= unitCount)
        return unitName[unitUndef];
    return unitName[std::size_t(code)];
}

// An unknown kind is shown as its number, so 9 gives "9".
QString sensorKindText(int code)
{
    if (code < 0 || code >= sensorKindCount)
        return QString::number(code);
    return sensorKindName[std::size_t(code)];
}

// Returns true only for the call that did the work; later calls change nothing.
bool globalInit()
{
    if (initDone)
        return false;
    // Set before the work, so a call to globalInit from within windowSteps returns at once.
    initDone = true;
    eventData.channelGroup = 1;
    preferredValues = kPreferred;
    macroDir = paths::programFolder() + QStringLiteral("/macro");
    versionText = QStringLiteral(TELLURIX_VERSION);
    compileDate = buildDate();
    // The order is the unit code that channels store: 2 is mm/s, 3 ips, 6 Pa and 9 psi, as the
    // event reader assigns them. Moving an entry would relabel loaded data.
    unitName = {QString(QChar(0xB5)) + QStringLiteral("m"),
                QStringLiteral("mm"),
                QStringLiteral("mm/s"),
                QStringLiteral("ips"),
                QStringLiteral("m/s2"),
                QStringLiteral("g"),
                QStringLiteral("Pa"),
                QStringLiteral("kPa"),
                QStringLiteral("MPa"),
                QStringLiteral("psi"),
                QStringLiteral("dBA"),
                QStringLiteral("N"),
                QStringLiteral("kN"),
                QStringLiteral("mV"),
                QStringLiteral("Volt"),
                QStringLiteral("EU"),
                QStringLiteral("Pas"),
                QStringLiteral("Pa/s"),
                QStringLiteral("in"),
                QStringLiteral("undef")};
    sensorKindName = {QStringLiteral("Off"), QStringLiteral("Geo"), QStringLiteral("CCS"), QStringLiteral("GeoDC"),
                      QStringLiteral("AC")};
    // The hook is optional and runs last, when all tables are filled.
    if (windowSteps)
        windowSteps();
    return true;
}

// Clears only the flag; the tables keep their contents until globalInit writes them again.
void resetGlobalInitForTests()
{
    initDone = false;
}

// Floor rounds down, so the result is not negative for negative x either: -1.25 gives 0.75.
double frac(double x)
{
    return x - std::floor(x);
}

double log10(double x)
{
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(x > 0))
        throw vb::Error(vb::errInvalidCall);
    return std::log(x) / std::log(10.0);
}

// Works on the magnitude and restores the sign last, so halves round away from zero; zero gives
// zero.
double roundToSignificant(double x, int n)
{
    const double a = std::fabs(x);
    const double sign = x > 0 ? 1 : (x < 0 ? -1 : 0);
    // Digits before the decimal point: 4 for 1234, 2 for 12.345, -1 for 0.0456.
    const int e = a != 0 ? int(std::floor(Global::log10(a) + 1)) : 0;
    // Fewer digits wanted than the integer part has: 1234 with n = 2 gives p = 100 and 1200.
    if (n < e) {
        const double p = std::pow(10.0, e - n);
        return sign * std::floor(a / p + 0.5) * p;
    }
    // Otherwise only the fraction is rounded, to k decimals: 12.345 with n = 3 gives k = 1 and
    // 12.3.
    const int k = vmax(0, n - e);
    const double p = std::pow(10.0, k);
    return sign * (std::floor(a) + std::floor(frac(a) * p + 0.5) / p);
}

// Builds a number format with as many decimals as n has digits: 12 gives "#0.00".
QString vardesiffror(int n)
{
    if (n < 0)
        throw vb::Error(vb::errInvalidCall);
    if (n == 0)
        return QStringLiteral("#0");
    // Digits counted exactly: ln/ln would count 1000 as three digits.
    const int digits = int(QString::number(n).size());
    return QStringLiteral("#0.") + QString(digits, QLatin1Char('0'));
}

// Cuts the caller's string in place and also returns it.
QString trimAtNul(QString& s)
{
    if (!nultext::cutAtNul(s))
        throw vb::Error(vb::errInvalidCall);
    return s;
}

QByteArray trimAtNul(QByteArray& s)
{
    if (!nultext::cutAtNul(s))
        throw vb::Error(vb::errInvalidCall);
    return s;
}

bool sameTextIgnoreCase(const QString& a, const QString& b)
{
    return a.toUpper() == b.toUpper();
}

}  // namespace Global
