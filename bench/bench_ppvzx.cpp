// bench-libs: tlx_viewer_ppvzx tlx_viewer_settings
// The PPV/ZX peak collection of 4 x 1,000,000 samples whose half cycles are 2 to 100 samples long, with 16
// slots and with every peak, as a ratio to one plain pass summing the absolute values of the same samples.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/peaks.h"

namespace {

constexpr std::int32_t kSamples = 1'000'000;

// Half cycles of 2 to 100 samples, every length equally often, each a half sine of its own peak.
void loadEvent()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    eventData = EventData{};
    eventData.nSamplesPerChannel = kSamples;
    eventData.dt = 1.0 / 4000;
    std::mt19937 rng(4150);
    std::uniform_real_distribution<float> peak(0.1f, 50.0f);
    eventData.samples.reserve(4 * std::size_t(kSamples));
    for (int ch = 0; ch < 4; ++ch) {
        eventData.chInfo[std::size_t(ch)].unit = ch == 3 ? 3 : 2;
        float sign = 1;
        for (std::int32_t i = 0, k = 0; i < kSamples; ++k) {
            const int length = 2 + (k * 37) % 99;
            const float p = peak(rng);
            for (int m = 0; m < length && i < kSamples; ++m, ++i)
                eventData.samples.push_back(sign * p * float(std::sin(M_PI * (m + 0.5) / length)));
            sign = -sign;
        }
    }
}

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void BM_CalcHighAmps(benchmark::State& state, extraGraph_::PeakCount count)
{
    loadEvent();
    double plainSeconds = 0, collectSeconds = 0;
    std::size_t peaks = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        double sum = 0;
        for (const float v : eventData.samples)
            sum += std::fabs(v);
        benchmark::DoNotOptimize(sum);
        const auto t1 = std::chrono::steady_clock::now();
        for (int ch = 0; ch < 4; ++ch) {
            extraGraph_::state().peaks[std::size_t(ch)] = {};
            extraGraph_::calchighamps(ch, count);
        }
        const auto t2 = std::chrono::steady_clock::now();
        peaks = extraGraph_::state().peaks[0].highAmps.size();
        benchmark::DoNotOptimize(extraGraph_::state().peaks[0].highAmps.data());
        plainSeconds += seconds(t0, t1);
        const double collect = seconds(t1, t2);
        collectSeconds += collect;
        state.SetIterationTime(collect);
    }
    // Goal: at most 2.
    state.counters["ratio_to_plain_pass"] = collectSeconds / plainSeconds;
    state.counters["peaks_per_channel"] = double(peaks);
}
BENCHMARK_CAPTURE(BM_CalcHighAmps, slots16, extraGraph_::PeakCount::count(16))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK_CAPTURE(BM_CalcHighAmps, all, extraGraph_::PeakCount::every())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
