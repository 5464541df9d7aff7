#pragma once
// The samples of one channel as 16-bit sound: scaled so that the channel's largest magnitude plays at
// +-32766, each to the nearest whole number (halves to even).
#include <cstdint>
#include <span>
#include <vector>

namespace playback {

// peak is the channel's largest magnitude as the window knows it (Global::maxAbs(chMax, chMin)). After a
// toolbox run it can understate the samples: what lies beyond 16 bits is clamped. A peak of 0 (an all-zero
// channel) plays silence, as do samples that are not numbers.
std::vector<std::int16_t> soundSamples(std::span<const float> samples, double peak);

}  // namespace playback
