// bench-libs: tlx_viewer_eventdata
// Reading a long event (4 x 1,000,000 samples) against a plain read of the same file, the memory the read
// adds at its peak, and the display decimation of 1,000,000 samples into 1,000 rows. The read produces the
// samples and measures them on the way (block summary, channel extremes, the info panels' measures).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <malloc.h>
#include <new>

#include "bench/eventfiles.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/eventdata/sampledata.h"

// Heap accounting for the peak the read adds: every operator new/delete is counted (the readers allocate
// their arrays through std::vector).
namespace {
std::size_t heapNow = 0, heapPeak = 0;
}
void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    heapNow += malloc_usable_size(p);
    heapPeak = std::max(heapPeak, heapNow);
    return p;
}
void operator delete(void* p) noexcept
{
    if (p)
        heapNow -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

constexpr int kSamples = 1'000'000;

const QString& eventFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("long.tellurix");
        benchfiles::writeEventFile(file, kSamples, 4000, 0.5f);
        return file;
    }();
    return path;
}

void BM_ReadEventFile(benchmark::State& state)
{
    const QString path = eventFile();
    double plainSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            QByteArray all = f.readAll();
            benchmark::DoNotOptimize(all.data());
        }
        const auto t1 = std::chrono::steady_clock::now();
        const graph::ReadResult r = graph::readDatafile(path);
        const auto t2 = std::chrono::steady_clock::now();
        if (!r.loaded())
            state.SkipWithError("event file not loaded");
        plainSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double read = std::chrono::duration<double>(t2 - t1).count();
        readSeconds += read;
        state.SetIterationTime(read);
    }
    // Goal: at most 2.
    state.counters["ratio_to_plain_read"] = readSeconds / plainSeconds;

    // Peak heap the read adds over the event kept from before (which is freed only at the commit). Goal: at
    // most 2 sample arrays.
    const std::size_t before = heapNow;
    heapPeak = heapNow;
    graph::readDatafile(path);
    state.counters["peak_added_over_sample_array"] = double(heapPeak - before) / (4.0 * kSamples * sizeof(float));
}
BENCHMARK(BM_ReadEventFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReSample(benchmark::State& state)
{
    if (!graph::readDatafile(eventFile()).loaded())
        state.SkipWithError("event file not loaded");
    for (auto _ : state) {
        sampleData::reSample(1000);
        benchmark::DoNotOptimize(eventData.rsMax.data());
    }
    state.counters["samples_per_second"] =
        benchmark::Counter(4.0 * kSamples * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReSample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
