// bench-libs: tlx_viewer_mainwindow
// A run of the toolbox's chains over a long event (4 x 1,000,000 samples in mm/s), every chain low pass 20 Hz,
// high pass 2 Hz, integrate, diff and comfort (DIN) with its interpolated peak, against one streaming pass that
// reads and writes each sample once (vectorised, on a kept array, the fastest of a few in each iteration). And the
// toolbox's Show on the same chains over a loaded event of that size, up to the main window's repaint, against the run
// alone: goal at most 1.25, since the window adds one set of panel texts and one redraw, nothing per operator. What
// each ratio compares is in bench/README.md.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/eventfiles.h"
#include "bench/stopwatch.h"
#include "bench/viewerhome.h"
#include "bench/widgetmain.h"
#include "platform/ui.h"
#include "viewer/analysis/engine/runchains.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/forms.h"
#include "viewer/session/viewersession.h"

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

    // The streaming pass works on a kept array of the event's size of its own: the event's samples change only
    // through changeSamples.
    std::vector<float> plain = original;
    auto streamingPass = [&] {
        for (float& v : plain)
            v = v * 0.5f + 1.0f;
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
    };
    streamingPass();  // warms the array
    // Each iteration: the fastest of a few streaming passes, then one run; the figures are the medians over the
    // iterations, and each ratio pairs a run with the pass of its own iteration.
    std::vector<double> runMs, passMs, ratios;
    for (auto _ : state) {
        const double pass = benchfiles::fastestOf(3, streamingPass);
        const auto start = benchfiles::Clock::now();
        if (!toolbox_::runChains(chains, original))
            state.SkipWithError("the chains did not run");
        benchmark::DoNotOptimize(eventData.samples.data());
        const double run = benchfiles::seconds(start);
        state.SetIterationTime(run);
        runMs.push_back(run * 1e3);
        passMs.push_back(pass * 1e3);
        ratios.push_back(run / pass);
    }
    if (!script->messages.isEmpty())
        state.SkipWithError("an operator refused");
    state.counters["ms_run_chains"] = benchfiles::median(runMs);
    state.counters["ms_streaming_pass"] = benchfiles::median(passMs);
    state.counters["ratio_to_streaming_pass"] = benchfiles::median(ratios);
    // Goal: at most 40.
    state.counters["streaming_passes_per_operator"] = benchfiles::median(ratios) / kOperatorsPerChain;
    ui::setBackend(nullptr);
}
BENCHMARK(BM_RunChains)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

using benchfiles::Clock;
using benchfiles::seconds;

void BM_ShowAgainstRunChains(benchmark::State& state)
{
    static benchfiles::ViewerHome home;
    const QString event = home.home.filePath(QStringLiteral("long.tellurix"));
    benchfiles::writeEventFile(event, kSamples, 32000, 0.01f);  // channels 1-3 in mm/s
    QDir(home.home.path()).mkpath(QStringLiteral("macro"));
    {
        QFile macro(home.home.filePath(QStringLiteral("macro/long chains")));
        macro.open(QIODevice::WriteOnly);
        macro.write("[main]\r\nversion=1\r\n[op]\r\n");
        for (int c = 0; c < 4; ++c)
            macro.write(QByteArray::number(c) + "=2 20,3 2,0,1,4,\r\n");
    }
    zeq& main = Form<zeq>::get();
    main.show();
    main.resize(1000, 750);
    QApplication::processEvents();
    main.loadEventFile(event);
    main.toolboxButton_Click();
    QApplication::processEvents();
    // The chains as the user sets them up: the macro chosen, chain 4 fed from channel 3 (the fourth channel is
    // a pressure, which the chain's diff cannot take after its integrate), every interpolated peak asked for.
    toolbox& t = Form<toolbox>::get();
    t.macroList->setCurrentIndex(t.macroList->findText(QStringLiteral("long chains")));
    t.macroList_Click();
    t.inCh[3]->setCurrentIndex(2);
    for (QCheckBox* box : t.intOn)
        box->setChecked(true);
    const toolbox_::ChainSet chains = t.chainSet();
    auto& script = static_cast<ui::ScriptedBackend&>(ui::backend());
    script.messages.clear();  // the load's "Large data set"

    // The fastest of several runs of each: the machine is shared, and the slow runs measure the neighbours.
    double runBest = 1e9, showBest = 1e9;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!toolbox_::runChains(chains, t.keepOriginalSamples()))
            state.SkipWithError("the chains did not run");
        runBest = std::min(runBest, seconds(start));
        start = Clock::now();
        t.showButt_Click();
        main.repaint();
        const double show = seconds(start);
        showBest = std::min(showBest, show);
        state.SetIterationTime(show);
    }
    if (!script.messages.isEmpty())
        state.SkipWithError(script.messages.front().text.toStdString().c_str());
    if (!viewerSession().analysis().showToolboxResult)
        state.SkipWithError("the main window does not show the result");
    state.counters["ms_run_chains"] = runBest * 1e3;
    state.counters["ms_show"] = showBest * 1e3;
    state.counters["ratio_show_to_run"] = showBest / runBest;  // goal: at most 1.25
}
BENCHMARK(BM_ShowAgainstRunChains)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv, &forms::unloadAll);
}
