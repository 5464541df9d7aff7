#pragma once
// Axis arithmetic of the pictures, as plain functions: value to pixel and back on linear and logarithmic
// axes, tick values, the 1-2-5 series of scale steps, and the strips' own rules (amplitude to column, time to
// row). Nothing here draws.
#include <cstdint>
#include <vector>

namespace axis {

// A straight map from values to pixel positions: value from maps to pixelFrom, value to to pixelTo (either
// way round, so a y axis can grow upwards). On a logarithmic axis the values' logarithms are mapped, and
// values from and to must be positive. Positions are not rounded.
struct Scale {
    double from = 0, to = 1;
    double pixelFrom = 0, pixelTo = 1;
    bool logarithmic = false;

    double toPixel(double value) const;
    double fromPixel(double pixel) const;
};

// parts + 1 ticks from from to to in equal steps: from + i (to - from) / parts.
std::vector<double> linearTicks(double from, double to, int parts);
// count ticks, one per decade: 10^firstExponent, 10^(firstExponent + 1), ...
std::vector<double> decadeTicks(int firstExponent, int count);

// Member j of the series ..., 0.5, 1, 2, 5, 10, 20, ...: seriesValue(0) = 1, seriesValue(3k + i) = s(i) 10^k
// with s = 1, 2, 5. Negative powers are divisions, so 0.1, 0.2, ... are the nearest doubles to the decimals.
double seriesValue(long j);
// Exactly 1 gives 1; otherwise the smallest member of the series strictly greater than x: a scale's top
// above a largest value. x <= 0 or not finite: the message "round_to_closest_e10 error" and 0.
double round_to_closest_e10(double x);

// The strips: the pixel column of value v in a strip width pixels wide with full scale fullScale, zero in the
// middle: CLng(v * (width / 2) / fullScale + CLng(width / 2)), halves to even. Values far outside the strip
// are held at the 16-bit range so that no conversion overflows; a value that is not a number gives the middle.
int amplitudeColumn(double v, int width, double fullScale);
// The cursor's value line: v * (width / 2) / fullScale + width / 2 in single precision, held one pixel
// outside the strip at most; the middle for what is not a number.
float cursorColumn(float v, int width, double fullScale);
// Time t (seconds from the trigger) and display row: sample i lies at i dt - pretrig, row r at r rsDt - pretrig.
double rowOfTime(double t, double pretrig, double rsDt);
double timeOfRow(double row, double pretrig, double rsDt);

}  // namespace axis

// The name the viewer's modules call it by.
namespace Global {
using axis::round_to_closest_e10;
}
