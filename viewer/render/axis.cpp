/*
 * Converts between values and positions and picks round scale tops, all as arithmetic without
 * stored state. Scale's two directions share one transform, so they stay inverse to each other.
 * The scale top is found by walking an index through the 1-2-5 series, which rests on powers of
 * ten built by multiplication. The strip functions stand apart and map amplitudes to columns and
 * times to rows.
 */
#include "viewer/render/axis.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace axis {

namespace {

double transformed(double v, bool logarithmic)
{
    return logarithmic ? std::log(v) : v;
}

double pow10(int k)
{
    // Exact up to 10^22; beyond that pow's correctly rounded power is the nearest double.
    double p = 1;
    if (k <= 22) {
        for (int i = 0; i < k; ++i)
            p *= 10;
        return p;
    }
    return std::pow(10.0, k);
}

}  // namespace

// Needs from and to to differ, since their transformed difference is the divisor.
double Scale::toPixel(double value) const
{
    const double a = transformed(from, logarithmic), b = transformed(to, logarithmic);
    return pixelFrom + (transformed(value, logarithmic) - a) * (pixelTo - pixelFrom) / (b - a);
}

double Scale::fromPixel(double pixel) const
{
    const double a = transformed(from, logarithmic), b = transformed(to, logarithmic);
    const double t = a + (pixel - pixelFrom) * (b - a) / (pixelTo - pixelFrom);
    return logarithmic ? std::exp(t) : t;
}

std::vector<double> linearTicks(double from, double to, int parts)
{
    std::vector<double> ticks;
    if (parts <= 0)
        return ticks;
    // The last tick is to itself, so rounding in the formula can't shift the end.
    for (int i = 0; i <= parts; ++i)
        ticks.push_back(i == parts ? to : from + i * (to - from) / parts);
    return ticks;
}

std::vector<double> decadeTicks(int firstExponent, int count)
{
    std::vector<double> ticks;
    for (int i = 0; i < count; ++i) {
        const int k = firstExponent + i;
        ticks.push_back(k >= 0 ? pow10(k) : 1 / pow10(-k));
    }
    return ticks;
}

double seriesValue(long j)
{
    static constexpr int steps[3] = {1, 2, 5};
    // Division truncates towards zero, so negative j is adjusted to round down: j = -1 gives k =
    // -1, s = 5, hence 0.5.
    const long k = j >= 0 ? j / 3 : -((-j + 2) / 3);
    const int s = steps[j - 3 * k];
    return k >= 0 ? s * pow10(int(k)) : s / pow10(int(-k));
}

double round_to_closest_e10(double x)
{
    if (x == 1)
        return 1;
    // The negated comparison also catches NaN.
    if (!(x > 0) || !std::isfinite(x)) {
        ui::message(QStringLiteral("round_to_closest_e10 error"));
        return 0;
    }
    // Start near 10^floor(log2(x) * log10(2)) and settle by comparing x with the decimal candidates.
    int e2 = 0;
    std::frexp(x, &e2);
    // Only a starting guess; the loops correct it either way. For 3, e2 = 2 gives j = 0, then 1
    // and 2 are passed and 5 returned; 5 itself gives 10.
    long j = 3 * long(std::floor((e2 - 1) * 0.30102999566398120));
    while (seriesValue(j - 1) > x)
        --j;
    while (!(seriesValue(j) > x))
        ++j;
    const double result = seriesValue(j);
    if (!std::isfinite(result)) {
        ui::message(QStringLiteral("round_to_closest_e10 error"));
        return 0;
    }
    return result;
}

int amplitudeColumn(double v, int width, double fullScale)
{
    const double centre = std::nearbyint(width / 2.0);
    const double x = v * (width / 2.0) / fullScale + centre;
    if (std::isnan(x))
        return int(centre);
    // Clamped before the cast, because converting an out-of-range double to int is undefined.
    return int(std::nearbyint(std::clamp(x, -32768.0, 32767.0)));
}

float cursorColumn(float v, int width, double fullScale)
{
    // Unrounded, unlike amplitudeColumn's centre: width 5 gives 2.5 here, 2 there.
    const float centre = float(width / 2.0);
    const double factor = centre / fullScale;
    const float x = float(v * factor + centre);
    // A value far outside the scale still gives a line just outside the strip, never an overflow.
    return std::isfinite(x) ? std::clamp(x, -1.0f, float(width)) : centre;
}

// The row may be fractional; rounding is left to the caller.
double rowOfTime(double t, double pretrig, double rsDt)
{
    return (t + pretrig) / rsDt;
}

double timeOfRow(double row, double pretrig, double rsDt)
{
    return row * rsDt - pretrig;
}

}  // namespace axis
