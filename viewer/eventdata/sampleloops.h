#pragma once
// The loops over every sample behind the info panels' channel measures. The panels measure every channel of
// every event that is opened, a large share of opening a long record, so the loops take all four channels in
// two walks and two channels per vector register. It returns exactly what the plain loops in sample order
// return; where that holds only for samples that are numbers, it says so and leaves the rest to the caller.
#include <array>
#include <cstddef>
#include <cstdint>

namespace sampleLoops {

// Loops built for the plain x86-64 instruction set run several times slower while other code (a library, the
// drawing) has left the upper halves of the wide vector registers in use: every loop over whole records
// clears them first. Nothing on processors without them.
void clearUpperVectorState();

// What the info panels show of all four channels of n samples. Per channel: the largest
// |x(i + 2) + x(i + 3) - x(i) - x(i + 1)| (sums in double, in that order) for i = 0 .. n - 4, with whether all
// those sums were numbers, and the peak magnitude of the mean-free running sum taken in sample order, as
// Global::maxAbs keeps it from 0 on. Of channels 0 to 2: the largest x0(i)^2 + x1(i)^2 + x2(i)^2 (in double,
// in that order) and the first i holding it, sums that are not numbers passed over; 0 at index 0 when no sum
// is above 0.
struct FourChannels {
    std::array<double, 4> largestSlopeSum{};
    std::array<bool, 4> slopeSumsAreNumbers{};
    std::array<double, 4> integralPeak{};
    double largestSquareSum = 0;
    std::size_t largestSquareSumAt = 0;
    friend bool operator==(const FourChannels&, const FourChannels&) = default;
};
FourChannels measureFourChannels(const std::array<const float*, 4>& x, std::size_t n);

// The measures of one generation of the samples, kept with the event until the samples change (and for a
// record of that length only, so samples changed behind the generation's back are never measured by another's).
struct KeptMeasures {
    FourChannels values;
    std::uint64_t generation = 0;
    std::int64_t n = 0;
    bool known = false;
    bool matches(std::uint64_t currentGeneration, std::int64_t count) const
    {
        return known && generation == currentGeneration && n == count;
    }
    friend bool operator==(const KeptMeasures&, const KeptMeasures&) = default;
};

// The second walk alone: per channel the peak magnitude of the running sum of x(i) - mean, taken in sample
// order from 0 on, as measureFourChannels finds it (mean: the channel's sum in sample order divided by n).
std::array<double, 4> runningIntegralPeaks(const std::array<const float*, 4>& x, std::size_t n,
                                           const std::array<double, 4>& mean);

}  // namespace sampleLoops
