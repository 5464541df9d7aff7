#pragma once
// The long event of the printing benchmarks, loaded as the viewer's event: 150,000 samples a channel over
// 37.5 s at 4 kHz, a few slow swings per channel, four velocity channels with a sensor.
#include <cmath>
#include <numbers>
#include <vector>

#include "viewer/eventdata/eventdata.h"

namespace benchfiles {

constexpr int smoothEventSamples = 150'000;

inline void loadSmoothEvent()
{
    EventHeaderValues h;
    h.nSamplesPerChannel = smoothEventSamples;
    h.frq = 4000;
    h.dt = 1 / h.frq;
    h.nSecPerChannel = float(smoothEventSamples / h.frq);
    h.pretrig = 0.5;
    for (ChannelInfo& c : h.chInfo) {
        c.sensorKind = 1;
        c.unit = 2;
    }
    std::vector<float> s(std::size_t(4) * smoothEventSamples);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < smoothEventSamples; ++i) {
            const double t = i / h.frq;
            s[std::size_t(ch) * smoothEventSamples + std::size_t(i)] =
                float(6 * std::sin(2 * std::numbers::pi * (0.8 + 0.3 * ch) * t) +
                      2 * std::sin(2 * std::numbers::pi * 3.1 * t + ch));
        }
    commitEvent(h, std::move(s), fileTellurix);
}

}  // namespace benchfiles
