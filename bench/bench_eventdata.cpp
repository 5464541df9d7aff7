// bench-libs: tlx_viewer_eventdata
// Reading a long event (4 x 1,000,000 samples) against a plain read of the same file, the memory the read
// adds at its peak, and the display decimation of 1,000,000 samples into 1,000 rows.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>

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
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int kSamples = 1'000'000;

void put(QByteArray& b, int offset, const void* v, int size) { std::memcpy(b.data() + offset, v, size); }

// An event file as the communication program writes it: header, 4n codes, 410-byte text block.
QString makeEventFile(const QTemporaryDir& dir)
{
    QByteArray f(170 + 8 * kSamples + 410, '\0');
    std::memcpy(f.data(), "TELLURIX  ", 10);
    f[10] = 1;
    f[11] = 1;
    const std::int16_t frq = 4000, seconds = 250, pretrig = 400;
    put(f, 38, &frq, 2);
    put(f, 40, &seconds, 2);
    put(f, 42, &pretrig, 2);
    for (int ch = 0; ch < 4; ++ch) {
        f[46 + ch] = 1;
        f[58 + ch] = ch == 3 ? 6 : 2;
        const float one = 1, sens = 0.5f;
        put(f, 62 + 4 * ch, &sens, 4);
        put(f, 78 + 4 * ch, &one, 4);
    }
    const std::int32_t d = 170, t = 170 + 8 * kSamples, n = kSamples;
    put(f, 158, &d, 4);
    put(f, 162, &t, 4);
    put(f, 166, &n, 4);
    for (int i = 0; i < 4 * kSamples; ++i) {
        const std::int16_t code = std::int16_t((std::int64_t(i) * 7919) % 20000 - 10000);
        put(f, 170 + 2 * i, &code, 2);
    }
    const QString path = dir.filePath("long.tellurix");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(f);
    return path;
}

const QString& eventFile()
{
    static QTemporaryDir dir;
    static const QString path = makeEventFile(dir);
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
    state.counters["peak_added_over_sample_array"] =
        double(heapPeak - before) / (4.0 * kSamples * sizeof(float));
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
