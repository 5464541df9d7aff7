// bench-libs: tlx_viewer_mainwindow
// The main window with a long event. Redrawing (zeq.Form_Resize at a fixed window size) must cost what the
// window shows, not what the record holds: 4 x 1,000,000 samples against 4 x 10,000, goal a ratio of at most
// 1.5. Both records last 31.25 s (32 kHz against 320 Hz), so both show the same time axis and only the number
// of samples differs. Opening a 4 x 1,000,000 event up to its first paint against reading the file alone: goal
// at most 1.5; the share of the info panels' texts and, within them, of the channel measures is printed beside it
// (the reader measures the samples while it reads them, so the panels only look the measures up).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "bench/stopwatch.h"
#include "bench/eventfiles.h"
#include "bench/viewerhome.h"
#include "bench/widgetmain.h"
#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/eventdata/sampledata.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/forms.h"

namespace {

using benchfiles::Clock;
using benchfiles::seconds;

// An event file of n samples per channel at frq Hz.
QString makeEventFile(const QTemporaryDir& dir, int n, std::int16_t frq)
{
    const QString path = dir.filePath(QStringLiteral("event%1.tellurix").arg(n));
    benchfiles::writeEventFile(path, n, frq, 0.01f);
    return path;
}

struct Viewer : benchfiles::ViewerHome {
    QString small, large;

    Viewer()
    {
        small = makeEventFile(home, 10'000, 320);
        large = makeEventFile(home, 1'000'000, 32000);
        zeq& main = Form<zeq>::get();
        main.show();
        main.resize(1000, 750);
        QApplication::processEvents();
    }
};

Viewer& viewer()
{
    static Viewer v;
    return v;
}

double resizeSeconds(const QString& file, int times)
{
    zeq& main = Form<zeq>::get();
    main.loadEventFile(file);
    QApplication::processEvents();
    const auto start = Clock::now();
    for (int i = 0; i < times; ++i)
        main.Form_Resize();
    return seconds(start) / times;
}

void BM_FormResizeLongAgainstShortRecord(benchmark::State& state)
{
    Viewer& v = viewer();
    double small = 1e9, large = 1e9;
    for (auto _ : state) {
        const double longRecord = resizeSeconds(v.large, 20);
        small = std::min(small, resizeSeconds(v.small, 20));
        large = std::min(large, longRecord);
        state.SetIterationTime(longRecord);
    }
    state.counters["ms_4x10000"] = small * 1e3;
    state.counters["ms_4x1000000"] = large * 1e3;
    state.counters["ratio_long_to_short"] = large / small;  // goal: at most 1.5
}
BENCHMARK(BM_FormResizeLongAgainstShortRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenToFirstPaintAgainstReading(benchmark::State& state)
{
    Viewer& v = viewer();
    zeq& main = Form<zeq>::get();
    // The fastest of several runs of each: the machine is shared, and the slow runs measure the neighbours.
    double readBest = 1e9, openBest = 1e9, textsBest = 1e9, measuresBest = 1e9;
    for (auto _ : state) {
        main.loadEventFile(v.small);  // another event on show before each open
        auto start = Clock::now();
        const graph::ReadResult r = graph::readDatafile(v.large);
        readBest = std::min(readBest, seconds(start));
        main.loadEventFile(v.small);
        start = Clock::now();
        main.loadEventFile(v.large);
        main.repaint();
        const double open = seconds(start);
        openBest = std::min(openBest, open);
        if (!r.loaded() || eventData.nSamplesPerChannel != 1'000'000)
            state.SkipWithError("event not loaded");
        start = Clock::now();
        main.setMainWindowTexts(false);
        textsBest = std::min(textsBest, seconds(start));
        start = Clock::now();
        benchmark::DoNotOptimize(sampleData::panelMeasures());
        measuresBest = std::min(measuresBest, seconds(start));
        state.SetIterationTime(open);
    }
    state.counters["ms_read"] = readBest * 1e3;
    state.counters["ms_open_to_paint"] = openBest * 1e3;
    // Parts of the open: the panels' texts, and within them the measures of all four channels.
    state.counters["ms_panel_texts"] = textsBest * 1e3;
    state.counters["ms_panel_measures"] = measuresBest * 1e3;
    state.counters["ratio_open_to_read"] = openBest / readBest;  // goal: at most 1.5
}
BENCHMARK(BM_OpenToFirstPaintAgainstReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv, &forms::unloadAll);
}
