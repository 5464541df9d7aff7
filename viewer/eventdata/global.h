#pragma once
// Module Global: the tables set once at start-up and the small numeric and text routines the whole viewer
// shares. Failures are thrown as vb::Error (number and standard text) and pass to the calling window routine.
// round_to_closest_e10 is axis code and lives with the pictures (viewer/render/axis.h).
#include <QByteArray>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>

#include "platform/vberror.h"

namespace Global {

// ---- Tables, filled by globalInit and never changed afterwards ----

inline constexpr int unitCount = 20;       // unitName(0 To 19)
inline constexpr int unitUndef = 19;       // "undef"
inline constexpr int sensorKindCount = 5;  // sensorKindName(0 To 4)
inline constexpr int preferredCount = 53;  // preferredValues(0 To 52)

extern std::array<QString, unitCount> unitName;              // unitName[0] is the micro sign followed by "m"
extern std::array<QString, sensorKindCount> sensorKindName;  // "Off", "Geo", "CCS", "GeoDC", "AC"
extern std::array<double, preferredCount> preferredValues;   // not ascending: 42..48 repeat 35..41
extern QString macroDir;                                     // program folder + "/macro"
extern QString versionText;                                  // "major.minor.revision"
extern QString compileDate;                                  // build date, "YYYY-MM-DD"

// Name lookups that never index outside the tables: a code beyond the table gives "undef" (unit) or the
// number itself (sensor kind), so a strange file can still be shown.
QString unitText(int code);
QString sensorKindText(int code);

// Fills the tables once; every later call returns at once (false). Sets channelGroup to 1.
// The window steps of start-up (the About box's version and date labels, disabling the picture menu items)
// belong to the windows: a hook set in windowSteps runs once, on the call that does the work, after the tables.
bool globalInit();
extern std::function<void()> windowSteps;
// Tests only: lets the next globalInit run again.
void resetGlobalInitForTests();

// ---- Comparisons of numbers ----

// a if a > b, otherwise b (equal values return b).
template <class A, class B>
constexpr std::common_type_t<A, B> vmax(A a, B b)
{
    return a > b ? std::common_type_t<A, B>(a) : std::common_type_t<A, B>(b);
}
// a if a < b, otherwise b.
template <class A, class B>
constexpr std::common_type_t<A, B> vmin(A a, B b)
{
    return a < b ? std::common_type_t<A, B>(a) : std::common_type_t<A, B>(b);
}
// |a| if |a| > |b|, otherwise |b|.
template <class A, class B>
std::common_type_t<A, B> maxAbs(A a, B b)
{
    using T = std::common_type_t<A, B>;
    const T x = a < 0 ? T(-T(a)) : T(a);
    const T y = b < 0 ? T(-T(b)) : T(b);
    return x > y ? x : y;
}
// a if |a| > |b|, otherwise b, sign kept.
template <class A, class B>
std::common_type_t<A, B> largerMagnitude(A a, B b)
{
    using T = std::common_type_t<A, B>;
    const T x = a < 0 ? T(-T(a)) : T(a);
    const T y = b < 0 ? T(-T(b)) : T(b);
    return x > y ? T(a) : T(b);
}

// Largest element of arr(first..last), arr indexed from lowerBound; first and last default to the array's
// bounds. Among equal largest elements the earliest counts. A reversed range throws error 5, an index
// outside the array error 9.
template <class T>
T rangeExtreme(std::span<const T> arr, std::optional<long> first = {}, std::optional<long> last = {},
               long lowerBound = 0)
{
    const long upper = lowerBound + long(arr.size()) - 1;
    const long f = first.value_or(lowerBound);
    const long l = last.value_or(upper);
    if (f > l)
        throw vb::Error(vb::errInvalidCall);
    if (f < lowerBound || l > upper)
        throw vb::Error(vb::errSubscript);
    T result = arr[std::size_t(f - lowerBound)];
    for (long i = f + 1; i <= l; ++i)
        if (arr[std::size_t(i - lowerBound)] > result)
            result = arr[std::size_t(i - lowerBound)];
    return result;
}

// ---- Numbers ----

double frac(double x);                       // x - floor(x), in [0, 1)
double log10(double x);                      // ln(x) / ln(10); x <= 0 throws error 5
double roundToSignificant(double x, int n);  // n significant digits, halves away from zero
QString vardesiffror(int n);                 // "#0" for 0, else "#0." + one zero per decimal digit of n; n < 0 throws 5

// ---- Texts ----

// Cuts s before its first NUL and returns it; s must hold a NUL (error 5 otherwise, s unchanged).
QString trimAtNul(QString& s);
QByteArray trimAtNul(QByteArray& s);
// Equal after both are converted to upper case (trailing blanks count).
bool sameTextIgnoreCase(const QString& a, const QString& b);

// copyWindowImage lives with the windows (viewer/settings/dialogs/windowimage.h), and the screen's twips per
// pixel with the platform's screen metrics.

}  // namespace Global
