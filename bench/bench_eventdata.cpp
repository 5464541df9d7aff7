// bench-libs: tlx_viewer_eventdata
// Reading a long event (4 x 1,000,000 and 4 x 4,000,000 samples) against two yardsticks on the same file, the
// memory the read adds at its peak, and the display decimation of 1,000,000 samples into 1,000 rows. The read
// produces the samples and measures them on the way (block summary, channel extremes, the info panels'
// measures). What each ratio compares is in bench/README.md.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <new>
#include <vector>

#include "bench/eventfiles.h"
#include "bench/stopwatch.h"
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

using benchfiles::Clock;
using benchfiles::fastestOf;
using benchfiles::median;
using benchfiles::seconds;

constexpr int kHeaderSize = 170;  // the samples start right behind the header
constexpr float kChannelSens = 0.5f;
constexpr int kYardstickRuns = 3;

const QString& eventFile(int n)
{
    static QTemporaryDir dir;
    static std::vector<std::pair<int, QString>> made;
    for (const auto& [count, path] : made)
        if (count == n)
            return path;
    const QString file = dir.filePath(QStringLiteral("long%1.tellurix").arg(n));
    benchfiles::writeEventFile(file, n, 4000, kChannelSens);
    made.emplace_back(n, file);
    return made.back().second;
}

// The whole file into a buffer that is kept between the runs, as the reader opens it.
void readIntoKept(const QString& path, std::vector<char>& kept)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        f.read(kept.data(), qint64(kept.size())) != qint64(kept.size()))
        kept.assign(kept.size(), 0);
}

// The samples' conversion as anyone would write it first: frame by frame, channel by channel, each code times
// the channel's factor into a kept channel-major array, and one sum of all samples.
double plainConversion(const char* codes, std::size_t n, double factor, std::vector<float>& samples)
{
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 4; ++ch) {
            std::int16_t code;
            std::memcpy(&code, codes + 8 * i + 2 * ch, 2);
            const float v = float(code * factor);
            samples[ch * n + i] = v;
            sum += v;
        }
    return sum;
}

void BM_ReadEventFile(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString& path = eventFile(n);
    std::vector<char> kept(std::size_t(QFile(path).size()));
    std::vector<float> converted(4 * std::size_t(n));
    readIntoKept(path, kept);  // warms the kept buffers and the file's pages
    plainConversion(kept.data() + kHeaderSize, std::size_t(n), kChannelSens, converted);
    graph::readDatafile(path);

    // Each iteration: the fastest of a few runs of each yardstick, then one read; the figures are the medians
    // over the iterations, and each ratio pairs a read with the yardsticks of its own iteration.
    std::vector<double> readMs, keptMs, plainMs, toKept, toPlain;
    for (auto _ : state) {
        const double keptRead = fastestOf(kYardstickRuns, [&] {
            readIntoKept(path, kept);
            benchmark::DoNotOptimize(kept.data());
        });
        const double plain = fastestOf(kYardstickRuns, [&] {
            benchmark::DoNotOptimize(
                plainConversion(kept.data() + kHeaderSize, std::size_t(n), kChannelSens, converted));
            benchmark::ClobberMemory();
        });
        const auto start = Clock::now();
        const graph::ReadResult r = graph::readDatafile(path);
        const double read = seconds(start);
        if (!r.loaded())
            state.SkipWithError("event file not loaded");
        state.SetIterationTime(read);
        readMs.push_back(read * 1e3);
        keptMs.push_back(keptRead * 1e3);
        plainMs.push_back(plain * 1e3);
        toKept.push_back(read / keptRead);
        toPlain.push_back(read / plain);
    }
    state.counters["ms_read"] = median(readMs);
    state.counters["ms_kept_read"] = median(keptMs);
    state.counters["ms_plain_conversion"] = median(plainMs);
    state.counters["ratio_to_kept_read"] = median(toKept);          // goal: at most 4
    state.counters["ratio_to_plain_conversion"] = median(toPlain);  // goal: below 1

    // Peak heap the read adds over the event kept from before (which is freed only at the commit). Goal: at
    // most 2 sample arrays.
    const std::size_t before = heapNow;
    heapPeak = heapNow;
    graph::readDatafile(path);
    state.counters["peak_added_over_sample_array"] = double(heapPeak - before) / (4.0 * n * sizeof(float));
}
BENCHMARK(BM_ReadEventFile)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_ReSample(benchmark::State& state)
{
    if (!graph::readDatafile(eventFile(1'000'000)).loaded())
        state.SkipWithError("event file not loaded");
    // Two row counts in turn: rows made at the count they already have would be kept, not made again.
    std::int32_t rows = 1000;
    for (auto _ : state) {
        sampleData::reSample(rows);
        benchmark::DoNotOptimize(eventData.rsMax.data());
        rows = rows == 1000 ? 1001 : 1000;
    }
    state.counters["samples_per_second"] =
        benchmark::Counter(4.0 * 1'000'000 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReSample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
