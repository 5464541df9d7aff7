/*
 * Scales a channel's samples to 16-bit sound by its peak.
 */
#include "viewer/mainwindow/soundbuffer.h"

#include <algorithm>
#include <cmath>

namespace playback {

std::vector<std::int16_t> soundSamples(std::span<const float> samples, double peak)
{
    // Peak 2.0 turns sample 1.0 into 16383.
    const double scale = peak != 0 && std::isfinite(peak) ? 32766 / peak : 0.0;
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double v = std::nearbyint(double(samples[i]) * scale);
        // NaN is caught first: clamp would pass it on to an undefined integer conversion.
        out[i] = std::isnan(v) ? 0 : std::int16_t(std::clamp(v, -32768.0, 32767.0));
    }
    return out;
}

}  // namespace playback
