/*
 * Scales two marker positions from twips to display rows and on to samples, and returns the
 * default empty span where this is impossible.
 */
#include "viewer/analysis/engine/spectrumspan.h"

#include <algorithm>
#include <cmath>

namespace spectrum {

SampleSpan sampleSpan(double cursorTwips, double refTwips, int twipsPerPixelY, std::int32_t nSamples,
                      std::int32_t nPoints)
{
    SampleSpan span;
    if (nSamples < 1 || nPoints < 1 || twipsPerPixelY < 1)
        return span;
    const double a = std::nearbyint(cursorTwips);
    const double b = std::nearbyint(refTwips);
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double p = twipsPerPixelY;
    // With lo = 150, hi = 299, p = 15, 1000 samples and 100 rows, first is 100 and last 199.
    const double first = std::nearbyint(lo / p * nSamples / nPoints);
    const double last = std::nearbyint((hi + 1) / p * nSamples / nPoints - 1);
    if (!std::isfinite(first) || !std::isfinite(last))
        return span;
    // Held inside the event, so that no index outside the samples is ever read.
    span.start = std::int32_t(std::clamp(first, 0.0, double(nSamples)));
    // A stretch wholly outside the event ends up with n() = 0.
    span.end = std::int32_t(std::clamp(last, -1.0, double(nSamples) - 1));
    return span;
}

}  // namespace spectrum
