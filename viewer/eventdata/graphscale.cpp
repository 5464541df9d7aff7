#include "viewer/eventdata/graphscale.h"

#include <span>
#include <utility>

#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/sampleloops.h"

namespace graph {

namespace {

// Indices of the first smallest and first largest value. The values are found with independent running
// extremes (long records, every load), then the first index holding each; NaN samples are passed over as
// a strict comparison passes over them.
std::pair<std::size_t, std::size_t> firstExtremes(std::span<const float> x)
{
    constexpr std::size_t lanes = 8;
    float lo[lanes], hi[lanes];
    for (std::size_t k = 0; k < lanes; ++k)
        lo[k] = hi[k] = x[0];
    std::size_t i = 1;
    for (; i + lanes <= x.size(); i += lanes)
        for (std::size_t k = 0; k < lanes; ++k) {
            const float v = x[i + k];
            lo[k] = v < lo[k] ? v : lo[k];
            hi[k] = v > hi[k] ? v : hi[k];
        }
    float mn = x[0], mx = x[0];
    for (std::size_t k = 0; k < lanes; ++k) {
        mn = lo[k] < mn ? lo[k] : mn;
        mx = hi[k] > mx ? hi[k] : mx;
    }
    for (; i < x.size(); ++i) {
        mn = x[i] < mn ? x[i] : mn;
        mx = x[i] > mx ? x[i] : mx;
    }
    std::size_t loAt = 0, hiAt = 0;
    // x[0] itself when it is the extreme (or NaN); otherwise the first sample equal to it.
    if (x[0] != mn)
        while (loAt < x.size() && !(x[loAt] == mn))
            ++loAt;
    if (x[0] != mx)
        while (hiAt < x.size() && !(x[hiAt] == mx))
            ++hiAt;
    return {loAt < x.size() ? loAt : 0, hiAt < x.size() ? hiAt : 0};
}

}  // namespace

void setGraphMaxMinY()
{
    EventData& ev = eventData;
    const std::int32_t n = ev.nSamplesPerChannel;
    if (n <= 0 || ev.samples.size() < 4 * std::size_t(n)) {
        // Nothing to measure: report a flat zero rather than reading outside the array.
        ev.chMax.fill(0);
        ev.chMin.fill(0);
        ev.chMaxIndex.fill(0);
        ev.chMinIndex.fill(0);
        ev.overallMax = ev.overallMin = 0;
        return;
    }
    sampleLoops::clearUpperVectorState();
    ExtremeIndices at;
    for (int ch = 0; ch < 4; ++ch) {
        const auto [loAt, hiAt] = firstExtremes(ev.channel(ch));
        at.minAt[std::size_t(ch)] = std::int32_t(loAt);
        at.maxAt[std::size_t(ch)] = std::int32_t(hiAt);
    }
    setGraphMaxMinY(at);
}

void setGraphMaxMinY(const ExtremeIndices& at)
{
    EventData& ev = eventData;
    ev.overallMin = ev.overallMax = ev.sample(0, 0);
    for (std::size_t ch = 0; ch < 4; ++ch) {
        ev.chMin[ch] = ev.sample(int(ch), at.minAt[ch]);
        ev.chMax[ch] = ev.sample(int(ch), at.maxAt[ch]);
        ev.chMinIndex[ch] = at.minAt[ch];
        ev.chMaxIndex[ch] = at.maxAt[ch];
        if (ev.chMin[ch] < ev.overallMin)
            ev.overallMin = ev.chMin[ch];
        if (ev.chMax[ch] > ev.overallMax)
            ev.overallMax = ev.chMax[ch];
    }
}

}  // namespace graph
