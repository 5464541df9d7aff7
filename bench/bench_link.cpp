// bench-libs: tlx_comm_link tlx_sim
// The link over a pseudo-terminal against the simulated instrument:
// - turnaround: from the last byte of a reply to the program's next request (goal: median under 1 ms);
// - CPU used while waiting 2 s for a reply that never comes (goal: under 5% of the wall time).
#include "bench/simlink.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

void BM_Turnaround(benchmark::State& state)
{
    SimLink link;
    const std::int16_t status = 9;
    for (auto _ : state)
        prot::doCommand(status, QByteArray());
    link.simulator->waitForFrames(static_cast<int>(state.iterations()), 2000);
    const auto frames = link.simulator->frames();
    std::vector<double> gaps;
    for (qsizetype i = 1; i < frames.size(); ++i)
        if (frames[i - 1].replyDone > 0)
            gaps.push_back((frames[i].time - frames[i - 1].replyDone) * 1000.0);
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps.empty() ? -1 : gaps[gaps.size() / 2];
    state.counters["turnaround_median_ms"] = median;
    state.counters["turnaround_p90_ms"] = gaps.empty() ? -1 : gaps[gaps.size() * 9 / 10];
    state.counters["median_under_1ms"] = median >= 0 && median < 1.0 ? 1 : 0;
}
BENCHMARK(BM_Turnaround)->Iterations(500)->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

void BM_SilentWaitCpu(benchmark::State& state)
{
    SimLink link;
    link.simulator->addFault({sim::Fault::Silence, 0, 0, -1});
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        std::int16_t sent = 0;
        prot::state.ProtError = false;
        prot::state.TimeoutTime = 2.0;
        prot::sendFrame(prot::buildFrame("", "G"), sent);
        const double cpu0 = cpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        int count = 0;
        prot::receiveFrame(count);
        cpu += cpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    state.counters["cpu_percent_of_wait"] = wall > 0 ? 100.0 * cpu / wall : -1;
    state.counters["under_5_percent"] = wall > 0 && cpu / wall < 0.05 ? 1 : 0;
}
BENCHMARK(BM_SilentWaitCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
