// bench-libs: tlx_viewer_ppvzx tlx_viewer_settings
// The PPV/ZX peak collection of 4 x 1,000,000 samples whose half cycles are 2 to 100 samples long, with 16
// slots and with every peak, against one streaming pass over the same samples: the sum of their absolute values
// in independent partial sums (vector registers), the fastest of a few in each iteration. What the
// ratio compares is in bench/README.md.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "bench/stopwatch.h"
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

// The sum of |x| over all samples in sixteen running partial sums (four vectors of four) in single precision:
// every sample is read once, and no addition waits for the one before.
float streamingPass(const std::vector<float>& x)
{
    using Floats = float __attribute__((vector_size(16)));
    using Bits = std::int32_t __attribute__((vector_size(16)));
    Floats part[4] = {};
    std::size_t i = 0;
    for (; i + 16 <= x.size(); i += 16)
        for (std::size_t k = 0; k < 4; ++k) {
            Bits bits;
            std::memcpy(&bits, x.data() + i + 4 * k, sizeof bits);
            part[k] += (Floats)(bits & 0x7fffffff);  // the sign bit cleared: |x|
        }
    float sum = 0;
    for (; i < x.size(); ++i)
        sum += std::fabs(x[i]);
    for (const Floats& p : part)
        for (std::size_t k = 0; k < 4; ++k)
            sum += p[k];
    return sum;
}

void BM_CalcHighAmps(benchmark::State& state, extraGraph_::PeakCount count)
{
    loadEvent();
    benchmark::DoNotOptimize(streamingPass(eventData.samples));  // warms the samples
    // Each iteration: the fastest of a few streaming passes, then one collection; the figures are the medians
    // over the iterations, and each ratio pairs a collection with the pass of its own iteration.
    std::vector<double> collectMs, passMs, ratios;
    std::size_t peaks = 0;
    for (auto _ : state) {
        const double pass =
            benchfiles::fastestOf(3, [] { benchmark::DoNotOptimize(streamingPass(eventData.samples)); });
        const auto start = benchfiles::Clock::now();
        for (int ch = 0; ch < 4; ++ch) {
            extraGraph_::state().peaks[std::size_t(ch)] = {};
            extraGraph_::calchighamps(ch, count);
        }
        const double collect = benchfiles::seconds(start);
        peaks = extraGraph_::state().peaks[0].highAmps.size();
        benchmark::DoNotOptimize(extraGraph_::state().peaks[0].highAmps.data());
        state.SetIterationTime(collect);
        collectMs.push_back(collect * 1e3);
        passMs.push_back(pass * 1e3);
        ratios.push_back(collect / pass);
    }
    state.counters["ms_collect"] = benchfiles::median(collectMs);
    state.counters["ms_streaming_pass"] = benchfiles::median(passMs);
    state.counters["ratio_to_streaming_pass"] = benchfiles::median(ratios);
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
