#pragma once
// The benchmarks' stopwatch: seconds since a point on the steady clock.
#include <chrono>

namespace benchfiles {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

}  // namespace benchfiles
