// bench-libs: tlx_viewer_mainwindow
// The viewer's settings files read and saved in one pass: "option.ini" (options_::readinioption), "zeqz.ini"
// (zeq_::readIniFile), "extraGraph.ini" (extraGraph_::readPPVZXini) and a ".userinfo" file
// (userinfo::readSidecar), each over files of 1,000, 10,000 and 100,000 sections and over damaged files of 1 MB
// and 10 MB (only line feeds, or only blank lines, in the section the reader reads first). BM_Read prints seconds
// per MB of file (goal: below 1, about the same at every size: growing linearly); BM_Save the seconds per MB of
// the matching save (writeinioption, writeIniFile, saveExtraGraphIni, writeSidecar) and how many atomic writes
// one save makes (goal: 1).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <vector>

#include "bench/stopwatch.h"
#include "bench/viewerhome.h"
#include "bench/widgetmain.h"
#include "platform/atomicfile.h"
#include "viewer/mainwindow/userinfo.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"

namespace {

using benchfiles::Clock;
using benchfiles::median;
using benchfiles::seconds;

enum Kind : int { sections, lineFeeds, blankLines };
constexpr qsizetype kMB = 1'000'000;

QByteArray settingsFile(Kind kind, int count)
{
    QByteArray out = "[general]\r\n";
    if (kind == sections) {
        for (int s = 0; s < count; ++s)
            out += "[part" + QByteArray::number(s) + "]\r\nwidth=" + QByteArray::number(s) +
                   "\r\nheight=" + QByteArray::number(2 * s) + "\r\nname=part number " + QByteArray::number(s) +
                   "\r\n\r\n";
        return out;
    }
    const qsizetype bytes = count * kMB;
    if (kind == lineFeeds)
        return out + QByteArray(bytes - out.size(), '\n');
    while (out.size() < bytes)
        out += "   \r\n";
    return out;
}

struct Settings {
    const char* name;
    std::function<QString()> file;
    std::function<void()> read;
    std::function<void()> save;
};

benchfiles::ViewerHome& home()
{
    static benchfiles::ViewerHome h;
    return h;
}

const QString& sidecar()
{
    static const QString path = home().home.filePath(QStringLiteral("ZEQ00001.005.userinfo"));
    return path;
}

const std::vector<Settings>& settingsFiles()
{
    static const std::vector<Settings> files{
        {"option.ini", [] { return options_::optionIniPath(); }, [] { options_::readinioption(); },
         [] { options_::writeinioption(); }},
        {"zeqz.ini", [] { return mainGlobals.mainIniPath; }, [] { zeq_::readIniFile(); }, [] { zeq_::writeIniFile(); }},
        {"extraGraph.ini", [] { return extraGraph_::state().extraGraphIniPath; }, [] { extraGraph_::readPPVZXini(); },
         [] { extraGraph_::saveExtraGraphIni(); }},
        {"userinfo", [] { return sidecar(); }, [] { benchmark::DoNotOptimize(userinfo::readSidecar(sidecar())); },
         [] {
             userinfo::writeSidecar(
                 sidecar(), {"Client", "Operation", "Location", "Operator", "Notes", "Company", "Supplement", "Free"});
         }},
    };
    return files;
}

// The windows whose settings are read, loaded once, and the file in place.
const Settings& prepare(benchmark::State& state, const QByteArray& bytes)
{
    home();
    Form<zeq>::get();
    Form<extraGraph>::get();
    const Settings& s = settingsFiles()[std::size_t(state.range(0))];
    QFile f(s.file());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        state.SkipWithError("cannot write the settings file");
    state.SetLabel(s.name);
    state.counters["MB"] = double(bytes.size()) / kMB;
    return s;
}

// The median seconds per MB of `job` over the iterations, on a file of `bytes`.
double secondsPerMB(benchmark::State& state, qsizetype bytes, const std::function<void()>& job)
{
    std::vector<double> runs;
    for (auto _ : state) {
        const auto start = Clock::now();
        job();
        runs.push_back(seconds(start));
        state.SetIterationTime(runs.back());
    }
    return median(runs) / (double(bytes) / kMB);
}

void BM_Read(benchmark::State& state)
{
    const QByteArray bytes = settingsFile(Kind(state.range(1)), int(state.range(2)));
    const Settings& s = prepare(state, bytes);
    state.counters["s_per_MB"] = secondsPerMB(state, bytes.size(), s.read);  // goal: below 1
}

void BM_Save(benchmark::State& state)
{
    const QByteArray bytes = settingsFile(Kind(state.range(1)), int(state.range(2)));
    const Settings& s = prepare(state, bytes);
    state.counters["s_per_MB"] = secondsPerMB(state, bytes.size(), s.save);  // goal: below 1
    int writes = 0;
    atomicfile::setFailureInjector([&](const QString&) {
        ++writes;
        return false;
    });
    s.save();
    atomicfile::setFailureInjector({});
    state.counters["atomic_writes_per_save"] = writes;  // goal: 1
}

void fileKinds(benchmark::internal::Benchmark* b)
{
    for (std::size_t f = 0; f < settingsFiles().size(); ++f) {
        for (const int n : {1'000, 10'000, 100'000})
            b->Args({int(f), sections, n});
        for (const Kind k : {lineFeeds, blankLines})
            for (const int mb : {1, 10})
                b->Args({int(f), k, mb});
    }
    b->ArgNames({"file", "kind", "count"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_Read)->Apply(fileKinds);
BENCHMARK(BM_Save)->Apply(fileKinds);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv, &forms::unloadAll);
}
