#include "viewer/eventdata/graphscale.h"

#include "viewer/eventdata/eventdata.h"

namespace graph {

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
    ev.overallMin = ev.overallMax = ev.sample(0, 0);
    for (int ch = 0; ch < 4; ++ch) {
        const auto x = ev.channel(ch);
        float lo = x[0], hi = x[0];
        std::int32_t loAt = 0, hiAt = 0;
        for (std::int32_t i = 1; i < n; ++i) {
            const float v = x[std::size_t(i)];
            if (v < lo) {
                lo = v;
                loAt = i;
            }
            if (v > hi) {
                hi = v;
                hiAt = i;
            }
        }
        ev.chMin[ch] = lo;
        ev.chMax[ch] = hi;
        ev.chMinIndex[ch] = loAt;
        ev.chMaxIndex[ch] = hiAt;
        if (lo < ev.overallMin)
            ev.overallMin = lo;
        if (hi > ev.overallMax)
            ev.overallMax = hi;
    }
}

}  // namespace graph
