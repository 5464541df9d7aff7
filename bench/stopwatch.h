#pragma once
// The benchmarks' stopwatch: seconds since a point on the steady clock, the fastest of a few runs of a short
// job (a yardstick on a shared machine: the slow runs measure the neighbours, not the job), and the median of
// the iterations' figures.
#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace benchfiles {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The fastest of runs runs of job, in seconds.
template <typename Job>
double fastestOf(int runs, Job&& job)
{
    double best = std::numeric_limits<double>::infinity();
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        job();
        best = std::min(best, seconds(start));
    }
    return best;
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace benchfiles
