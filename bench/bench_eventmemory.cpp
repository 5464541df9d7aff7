// bench-libs: tlx_viewer_eventdata
// What the viewer keeps of a long event once a short one is on show: the process's resident size after opening
// an event of 4 x 16,000,000 samples (256 MB of samples) and then one of 4 x 10,000. A read reuses the arrays
// the replaced event gave up only while they are not much larger than what the event on show needs; the rest
// goes back to the system. Counters in MB: resident before the first event, after the long one, after the
// short one, and what the short one leaves resident over the start (goal: a few MB, not the long one's arrays).
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include "bench/eventfiles.h"
#include "bench/peakmemory.h"
#include "viewer/eventdata/readdatafile.h"

namespace {

constexpr int longEvent = 16'000'000;
constexpr int shortEvent = 10'000;

// Resident size of this process in MB, as the system counts it.
double residentMB()
{
    return benchfiles::statusBytes("VmRSS:") / double(1 << 20);
}

void BM_ResidentAfterLongThenShortEvent(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString longFile = dir.filePath(QStringLiteral("long.tellurix"));
    const QString shortFile = dir.filePath(QStringLiteral("short.tellurix"));
    benchfiles::writeEventFile(longFile, longEvent, 4000, 0.5f);
    benchfiles::writeEventFile(shortFile, shortEvent, 4000, 0.5f);
    if (!graph::readDatafile(shortFile).loaded())
        state.SkipWithError("event file not loaded");
    const double start = residentMB();

    double afterLong = 0, afterShort = 0;
    for (auto _ : state) {
        if (!graph::readDatafile(longFile).loaded())
            state.SkipWithError("long event file not loaded");
        afterLong = residentMB();
        if (!graph::readDatafile(shortFile).loaded())
            state.SkipWithError("short event file not loaded");
        afterShort = residentMB();
    }
    state.counters["resident_MB_start"] = start;
    state.counters["resident_MB_after_long"] = afterLong;
    state.counters["resident_MB_after_short"] = afterShort;
    state.counters["resident_MB_kept_over_start"] = afterShort - start;
}
BENCHMARK(BM_ResidentAfterLongThenShortEvent)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
