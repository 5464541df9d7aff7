// bench-libs: tlx_viewer_ppvzx
// The PPV/ZX window laid out and painted again (extraGraph.Form_Resize and the diagram's paint at one window
// size) with every peak of 4 x 1,000,000 samples, as a ratio to the same with 4 x 10,000 samples. Both records
// hold far more than the 500 drawable peaks a channel that get markers, so both draw the same number of items;
// a resize must neither collect again nor make widgets. Goal: at most 1.5.
// And the standards file "PPVZX.ini" of 2,000 to 20,000 empty sections read as the window's load reads it:
// the time grows with the file's length. Goal: 20,000 sections (about 150 KB) well under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "bench/viewerhome.h"
#include "bench/widgetmain.h"
#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/ppvzx/diagramview.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/ppvzxfile.h"
#include "viewer/ppvzx/ppvzxwindows.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path sourceDir = std::filesystem::path(__FILE__).parent_path().parent_path();

// Half cycles of 2 to 18 samples from zero to zero (28 to 250 Hz at 1000 samples a second) with peaks from 1 to
// 80 mm/s: about a thousand a channel in 10,000 samples.
void loadEvent(std::int32_t n)
{
    eventData = EventData{};
    eventData.nSamplesPerChannel = n;
    eventData.dt = 0.001;
    eventData.samples.reserve(4 * std::size_t(n));
    std::mt19937 rng(4150);
    std::uniform_int_distribution<int> span(2, 18);
    std::uniform_real_distribution<float> peak(1.0f, 80.0f);
    for (int ch = 0; ch < 4; ++ch) {
        eventData.chInfo[std::size_t(ch)].unit = 2;
        float sign = 1;
        for (std::int32_t i = 0; i < n;) {
            const float p = sign * peak(rng);
            for (int m = span(rng) - 1; m > 0 && i < n; --m, ++i)
                eventData.samples.push_back(p);
            if (i < n) {
                eventData.samples.push_back(0.0f);
                ++i;
            }
            sign = -sign;
        }
    }
}

struct Window {
    benchfiles::ViewerHome home;

    Window()
    {
        QFile::copy(QString::fromStdString((sourceDir / "viewer/ppvzx/PPVZX.ini").string()),
                    home.home.filePath(QStringLiteral("PPVZX.ini")));
        // The question before collecting every peak of a long record is answered Yes.
        ui::setBackend(std::make_shared<ui::ScriptedBackend>());
        ini::setLanguageFile(QStringLiteral("english.txt"));
        ppvzxWindows::registerWindows();
        extraGraph& w = Form<extraGraph>::get();
        w.nPeaks->setCurrentIndex(w.nPeaks->count() - 1);  // every peak
        w.show();
        w.resize(900, 620);
        QApplication::processEvents();
    }
};

Window& window()
{
    static Window w;
    return w;
}

// Seconds of one layout and paint, the fastest of `times`: the machine is shared, the slow runs measure others.
double resizeSeconds(std::int32_t samples, int times)
{
    window();
    extraGraph& w = Form<extraGraph>::get();
    loadEvent(samples);
    w.updateExtraGraph();  // collects once, outside the timing
    double best = 1e9;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        w.Form_Resize();
        w.diagramView->repaint();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void BM_ResizeWithEveryPeakLongAgainstShortRecord(benchmark::State& state)
{
    double small = 0, large = 0;
    std::size_t markers = 0;
    for (auto _ : state) {
        small = resizeSeconds(10'000, 20);
        large = resizeSeconds(1'000'000, 20);
        markers = 0;
        for (const auto& channel : Form<extraGraph>::get().diagram.number)
            markers +=
                std::size_t(std::count_if(channel.begin(), channel.end(), [](const auto& m) { return m.visible; }));
        state.SetIterationTime(large);
    }
    state.counters["ms_4x10000"] = small * 1e3;
    state.counters["ms_4x1000000"] = large * 1e3;
    state.counters["peaks_per_channel"] = double(extraGraph_::state().peaks[0].highAmps.size());
    state.counters["markers"] = double(markers);
    state.counters["ratio_long_to_short"] = large / small;  // goal: at most 1.5
}
BENCHMARK(BM_ResizeWithEveryPeakLongAgainstShortRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadStandardsFileOfEmptySections(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PPVZX.ini"));
    QByteArray text = "[general]\r\nxLabels=1,2,5,10,20,50,100\r\n";
    for (std::int64_t k = 0; k < state.range(0); ++k)
        text += "[" + QByteArray::number(k) + "]\r\n";
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        state.SkipWithError("cannot write the standards file");
        return;
    }
    out.close();
    std::size_t standards = 0;
    for (auto _ : state)
        standards = extraGraph_::readPpvzxFile(file).ppvzxStandards.size();
    state.counters["standards"] = double(standards);
    state.counters["kB"] = double(text.size()) / 1000;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadStandardsFileOfEmptySections)
    ->RangeMultiplier(10)
    ->Range(2'000, 20'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv, [] { forms::unloadAll(); });
}
