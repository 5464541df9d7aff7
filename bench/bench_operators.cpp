// bench-libs: tlx_viewer_analysis_engine
// A run of the toolbox's chains over a long event (4 x 1,000,000 samples in mm/s), every chain low pass 20 Hz,
// high pass 2 Hz, integrate, diff and comfort (DIN) with its interpolated peak, against one plain pass that
// reads and writes each sample once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/ui.h"
#include "viewer/analysis/engine/runchains.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"

namespace {

constexpr std::int32_t kSamples = 1'000'000;
constexpr double kRate = 4000;
constexpr int kOperatorsPerChain = 6;  // five operators and the interpolated peak

std::vector<float> recording()
{
    std::vector<float> samples(4 * std::size_t(kSamples));
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t k = 0; k < std::size_t(kSamples); ++k) {
            const double t = double(k) / kRate;
            samples[c * kSamples + k] = float(3 * std::sin(2 * 3.14159265358979 * (7 + c) * t) +
                                              0.4 * std::sin(2 * 3.14159265358979 * 180 * t) + 0.05 * double(c));
        }
    return samples;
}

void loadEvent(const std::vector<float>& samples)
{
    eventData = EventData{};
    eventData.nSamplesPerChannel = kSamples;
    eventData.nSecPerChannel = float(kSamples / kRate);
    eventData.frq = kRate;
    eventData.dt = 1 / kRate;
    for (auto& info : eventData.chInfo)
        info.unit = 2;  // mm/s
    changeSamples([&](std::vector<float>& s) { s = samples; });
}

void BM_RunChains(benchmark::State& state)
{
    auto script = std::make_shared<ui::ScriptedBackend>();
    ui::setBackend(script);
    const std::vector<float> original = recording();
    loadEvent(original);
    toolbox_::ChainSet chains;
    for (auto& chain : chains.chains) {
        for (const char* token : {"2 20", "3 2", "0", "1", "4"})
            chain.entries.push_back({QString(), QString::fromLatin1(token)});
        chain.intOn = true;
    }

    // The plain pass works on an array of the event's size of its own: the event's samples change only through
    // changeSamples.
    std::vector<float> plain = original;
    double plainSeconds = 0, runSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (float& v : plain)
            v = v * 0.5f + 1.0f;
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        if (!toolbox_::runChains(chains, original))
            state.SkipWithError("the chains did not run");
        benchmark::DoNotOptimize(eventData.samples.data());
        const auto t2 = std::chrono::steady_clock::now();
        plainSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double run = std::chrono::duration<double>(t2 - t1).count();
        runSeconds += run;
        state.SetIterationTime(run);
    }
    if (!script->messages.isEmpty())
        state.SkipWithError("an operator refused");
    state.counters["ratio_to_plain_pass"] = runSeconds / plainSeconds;
    // Goal: at most 40.
    state.counters["plain_passes_per_operator"] = runSeconds / plainSeconds / kOperatorsPerChain;
    ui::setBackend(nullptr);
}
BENCHMARK(BM_RunChains)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
