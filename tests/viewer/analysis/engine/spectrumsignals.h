#pragma once
// Test signals for the spectra, stored in single precision as the event's samples are.
#include <cmath>
#include <functional>
#include <vector>

namespace spectrumtest {

inline std::vector<float> sampled(int n, double dt, const std::function<double(double t)>& signal)
{
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = float(signal(i * dt));
    return x;
}

inline std::vector<float> sine(int n, double dt, double amplitude, double frequency, double phase = 0)
{
    return sampled(n, dt, [&](double t) { return amplitude * std::sin(2 * M_PI * frequency * t + phase); });
}

}  // namespace spectrumtest
