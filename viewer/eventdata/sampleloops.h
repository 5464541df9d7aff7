#pragma once
// The loops over every sample behind the channel measures, written to keep the processor busy: several
// lanes or channels at once. Each returns exactly what the plain loop in sample order returns; where that
// holds only for samples that are numbers, it says so and leaves the rest to the caller.
#include <array>
#include <cstddef>

namespace sampleLoops {

// Largest |x(i + 2) + x(i + 3) - x(i) - x(i + 1)| (sums in double, in that order) for i = 0 .. n - 4, n >= 4.
// False when one of the sums is not a number.
bool largestSlopeSum(const float* x, std::size_t n, double& largest);

// The largest x0(i)^2 + x1(i)^2 + x2(i)^2 (in double, in that order) and the first i holding it; sums that are
// not numbers are passed over. 0 at index 0 when no sum is above 0.
void largestSquareSum(const float* x0, const float* x1, const float* x2, std::size_t n, double& largest,
                      std::size_t& at);

// For each of four channels of n samples: the mean-free running sum taken in sample order, and the largest
// magnitude it reaches, as Global::maxAbs keeps it from 0 on.
std::array<double, 4> integralPeaks(const std::array<const float*, 4>& x, std::size_t n);

}  // namespace sampleLoops
