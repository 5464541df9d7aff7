// bench-libs: tlx_viewer_mainwindow
// The samples as text: a channel of 1,000,000 samples put on the clipboard, and the debug dump of 4 x 1,000,000
// samples written to a file, each against formatting the same numbers with the same regional helper into memory.
// Goal for both ratios: at most 1.5, so building the lines, the clipboard and the file cost little beside the
// numbers themselves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench/stopwatch.h"
#include "bench/widgetmain.h"
#include "platform/regionalnumbers.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/sampletexts.h"

namespace {

using benchfiles::Clock;
using benchfiles::seconds;

constexpr std::int32_t samplesPerChannel = 1'000'000;

// A recording's worth of values with all seven digits in use.
const EventData& longEvent()
{
    static const EventData event = [] {
        EventData e;
        e.nSamplesPerChannel = samplesPerChannel;
        e.frq = 4000;
        e.dt = 1.0 / e.frq;
        e.pretrig = 0.25;
        e.samples.resize(4 * std::size_t(samplesPerChannel));
        for (int ch = 0; ch < 4; ++ch)
            for (std::int32_t i = 0; i < samplesPerChannel; ++i)
                e.sample(ch, i) = float(123.456 * (ch + 1) * std::sin(i * 0.0137 + ch) * std::exp(-i * 1e-6));
        return e;
    }();
    return event;
}

// Each number formatted into one reused text: what the helper alone costs.
template <class Format>
double formatOnly(std::int64_t count, Format format)
{
    QString text;
    qsizetype total = 0;
    const auto start = Clock::now();
    for (std::int64_t k = 0; k < count; ++k) {
        text.clear();
        format(text, k);
        total += text.size();
    }
    benchmark::DoNotOptimize(total);
    return seconds(start);
}

void BM_ClipboardTextAgainstFormatting(benchmark::State& state)
{
    const EventData& e = longEvent();
    const vb::RegionalNumbers numbers;
    const std::span<const float> channel = e.channel(0);
    double copyBest = 1e9, formatBest = 1e9;
    for (auto _ : state) {
        formatBest = std::min(formatBest, formatOnly(samplesPerChannel, [&](QString& text, std::int64_t k) {
                                  numbers.appendCstrSingle(text, channel[std::size_t(k)]);
                              }));
        QClipboard* clipboard = QGuiApplication::clipboard();
        const auto start = Clock::now();
        clipboard->clear();
        clipboard->setText(sampleTexts::channelText(channel, numbers));
        const double copy = seconds(start);
        copyBest = std::min(copyBest, copy);
        state.SetIterationTime(copy);
    }
    state.counters["ms_clipboard"] = copyBest * 1e3;
    state.counters["ms_formatting"] = formatBest * 1e3;
    state.counters["ratio_clipboard_to_formatting"] = copyBest / formatBest;  // goal: at most 1.5
}
BENCHMARK(BM_ClipboardTextAgainstFormatting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SampleDumpAgainstFormatting(benchmark::State& state)
{
    const EventData& e = longEvent();
    const vb::RegionalNumbers numbers;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("debug_ascii_data.txt"));
    double dumpBest = 1e9, formatBest = 1e9;
    for (auto _ : state) {
        // The same five numbers a line: the running time with 5 decimals, four samples with 4.
        double time = -e.pretrig;
        formatBest =
            std::min(formatBest, formatOnly(5 * std::int64_t(samplesPerChannel), [&](QString& text, std::int64_t k) {
                         const std::int32_t i = std::int32_t(k / 5);
                         const int field = int(k % 5);
                         if (field == 0) {
                             numbers.appendFormatNumber(text, time, 5);
                             time += e.dt;
                         } else {
                             numbers.appendFormatNumberSingle(text, e.sample(field - 1, i), 4);
                         }
                     }));
        const auto start = Clock::now();
        if (!sampleTexts::writeSampleDump(file, e, numbers))
            state.SkipWithError("the dump was not written");
        const double dump = seconds(start);
        dumpBest = std::min(dumpBest, dump);
        state.SetIterationTime(dump);
    }
    state.counters["ms_dump"] = dumpBest * 1e3;
    state.counters["ms_formatting"] = formatBest * 1e3;
    state.counters["ratio_dump_to_formatting"] = dumpBest / formatBest;  // goal: at most 1.5
}
BENCHMARK(BM_SampleDumpAgainstFormatting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv);
}
