#pragma once
// The toolbox's signal operators as plain functions over one channel's samples, in place and in increasing
// index order. Samples are stored in single precision and worked in double precision; the recursions read
// back the stored values, so a result depends on the rounding to float at every step, as the instrument's
// own evaluation software computed it. Where a step forms a difference of stored samples alone (the forward
// difference, the second difference of the high pass) it is formed in single precision before it is divided.
//
// No function here knows about units, tokens or messages: toolbox_ adds those. Each function leaves a record
// that is too short for it (see each) unchanged.
#include <cstdint>
#include <span>

namespace signalops {

// The value of pi the operators are defined with (not the double nearest to pi: it differs at 1e-15).
inline constexpr double pi = 3.14159265358979;

// Running sum of dt * (x(k) - mean), each stored multiplied by factor; the sum itself stays unscaled. Needs at
// least one sample.
void integrate(std::span<float> x, double dt, double factor);

// Forward difference factor * (x(k+1) - x(k)) / dt, the last sample 0. Needs at least one sample.
void diff(std::span<float> x, double dt, double factor);

// Two-pole recursive filter with damping 1/sqrt(2) and corner frequency f (Hz). The high pass is the low pass
// of the second difference divided by (2 pi f dt)^2. x(0) takes x(1) to start the recursion, the last two
// samples take x(N-3). Needs at least 3 samples.
void twoPoleFilter(std::span<float> x, double dt, double f, bool lowPass);

// One-pole high pass at f (Hz) for the sampling rate fs; x(0) becomes 0. Needs at least one sample.
void highPass1(std::span<float> x, double fs, double f);

// Exponential running RMS with time constant tau (s) for the sampling rate fs; x(0) becomes 0. Needs at least
// one sample.
void runningRms(std::span<float> x, double fs, double tau);

// out(k) = sqrt of the sum of the squares of every input at k. out may be one of the inputs: each index is
// read from every input before it is written. Every input has out's length.
void rootSumSquare(std::span<float> out, std::span<const float* const> inputs);

// The quartic through y(i-2) .. y(i+2) (Lagrange on the nodes -2 .. 2), evaluated at i + t. Needs
// 2 <= i <= size - 3.
double interpolate(std::span<const float> y, std::int32_t i, double t);

// Largest |interpolate(y, i, t)| over i = 2 .. N-3 and t = 0, 0.2, .. 0.8; index becomes the i of the first
// strict maximum and is left as it was when nothing exceeds 0 (also below 5 samples, where the result is 0).
double interpolatedMax(std::span<const float> y, std::int32_t& index);

}  // namespace signalops
