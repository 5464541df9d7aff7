#pragma once
// The stretch of samples a spectrum is computed over: the samples between the main window's cursor line and
// reference line, whichever lies higher.
#include <cstdint>

namespace spectrum {

struct SampleSpan {
    std::int32_t start = 0;                             // first analysed sample
    std::int32_t end = -1;                              // last analysed sample
    std::int32_t n() const { return end - start + 1; }  // below 1 when there is nothing to analyse
};

// The two marker lines' vertical positions in twips, in either order, in strips of nPoints display rows of
// twipsPerPixelY twips each, over an event of nSamples samples per channel. Each position is rounded to a whole
// twip; start = R(lo / p * N / nPoints), end = R((hi + 1) / p * N / nPoints - 1), both to the nearest whole
// sample with halves to even. The end is lowered to the last sample and the start raised to the first; an
// event without samples or rows gives an empty span.
SampleSpan sampleSpan(double cursorTwips, double refTwips, int twipsPerPixelY, std::int32_t nSamples,
                      std::int32_t nPoints);

// Seconds from the event's first sample (not from the trigger) of the first and of the last analysed sample.
inline double startTime(const SampleSpan& span, double dt)
{
    return span.start * dt;
}
inline double endTime(const SampleSpan& span, double dt)
{
    return span.end * dt;
}

}  // namespace spectrum
