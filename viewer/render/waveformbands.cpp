#include "viewer/render/waveformbands.h"

#include <algorithm>
#include <cmath>

namespace bands {

std::int32_t columnWidth(std::int32_t left, std::int32_t right, int n)
{
    if (n <= 0)
        return 0;
    return std::int32_t(std::nearbyint((double(right) - double(left) + 1) / n));
}

Column column(std::int32_t areaLeft, std::int32_t w, int ordinal)
{
    const std::int32_t start = areaLeft + ordinal * w;
    return {start + 1, start + w - 1};
}

Amplitude::Amplitude(double left, double right, double fullScale)
    : left_(left), right_(right), centre_(left + (right - left) / 2), perUnit_((right - left) / 2 / fullScale)
{
}

double Amplitude::x(double v) const
{
    const double at = centre_ + perUnit_ * v;
    if (std::isnan(at))
        return centre_;
    return at < left_ ? left_ : at > right_ ? right_ : at;
}

SampleRange printedSamples(std::int32_t n, bool zoomed, double visibleFrom, double visibleTo)
{
    if (n <= 0)
        return {};
    if (!zoomed)
        return {0, n - 1};
    // Held inside the record before the conversion, so no view of any size overflows it.
    const auto sample = [n](double at) {
        if (std::isnan(at))
            return std::int32_t(-1);
        return std::int32_t(std::nearbyint(std::clamp(at, -1.0, double(n))));
    };
    const std::int32_t first = std::max(sample(visibleFrom * n), std::int32_t(0));
    const std::int32_t last = std::min(sample(visibleTo * n - 1), n - 1);
    if (last < first)
        return {};
    return {first, last};
}

double sampleHeight(std::int32_t i, const SampleRange& range, double top, double bottom)
{
    return top + double(i - range.first) * (bottom - top) / range.count();
}

double reductionFactor(int reductionIndex)
{
    switch (reductionIndex) {
    case 0: return 0;
    case 1: return 0.01;
    case 2: return 0.02;
    default: return 0.05;
    }
}

std::vector<std::int32_t> reducedVertices(std::span<const float> s, const SampleRange& range, double tol,
                                          double fullScale)
{
    std::vector<std::int32_t> vertices;
    if (range.empty())
        return vertices;
    // Compared where the samples are drawn: a value beyond full scale on the column's edge, one that is not a
    // number on the centre line. Otherwise a chord tested on values off the column drifts from the trace drawn.
    const auto drawn = [&s, fullScale](std::int32_t i) {
        const double v = s[std::size_t(i)];
        if (std::isnan(v))
            return 0.0;
        return v < -fullScale ? -fullScale : v > fullScale ? fullScale : v;
    };
    const std::int32_t last = range.last;
    std::int32_t a = range.first;
    // Each vertex is the next anchor, so every drawn segment is a chord that was tested; the anchor goes on to
    // the last but one sample, so the closing segment to the last passes over no sample.
    while (a < last - 1) {
        const double anchor = drawn(a);
        std::int32_t e = a + 1;
        for (;;) {
            if (e >= last)
                break;
            ++e;
            if (e > a + 30)
                break;
            const double end = drawn(e);
            bool fails = false;
            for (std::int32_t j = a + 1; j < e && !fails; ++j) {
                const double chord = anchor + (end - anchor) * double(j - a) / double(e - a);
                fails = std::fabs(chord - drawn(j)) > tol;
            }
            if (fails)
                break;
        }
        vertices.push_back(e - 1);
        a = e - 1;
    }
    return vertices;
}

}  // namespace bands
