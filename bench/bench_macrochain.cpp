// bench-libs: tlx_viewer_analysis tlx_viewer_settings
// A macro chain of 1 MB (170,000 entries "2 100," and the like): the comma list split by
// extraGraph_::extractCommaElem, and the whole macro file read by the toolbox's reader. The split is measured at
// three lengths, so its time per entry shows whether it stays linear; goal for the whole file: well under a
// second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "bench/viewerhome.h"
#include "bench/widgetmain.h"
#include "viewer/analysis/engine/macrofile.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/ini.h"

namespace {

constexpr int kEntries = 170'000;

// Entries of five characters and a comma each: a low pass at 100 to 999 Hz.
QString chain(int entries)
{
    QString list;
    list.reserve(qsizetype(entries) * 6);
    for (int i = 0; i < entries; ++i)
        list += QStringLiteral("2 %1,").arg(100 + i % 900);
    return list;
}

void BM_SplitMacroChain(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const QString list = chain(entries);
    for (auto _ : state) {
        QString rest = list;
        QString element;
        int count = 0;
        while (extraGraph_::extractCommaElem(rest, element))
            ++count;
        if (count != entries)
            state.SkipWithError("not every entry came back");
    }
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetBytesProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_SplitMacroChain)->Arg(20'000)->Arg(85'000)->Arg(kEntries)->Unit(benchmark::kMillisecond);

void BM_ReadMacroFile(benchmark::State& state)
{
    static benchfiles::ViewerHome home;
    ini::setLanguageFile(QStringLiteral("english.txt"));
    Global::macroDir = home.home.filePath(QStringLiteral("macro"));
    QDir(home.home.path()).mkpath(QStringLiteral("macro"));
    QFile file(Global::macroDir + QStringLiteral("/long chain"));
    file.open(QIODevice::WriteOnly);
    file.write("[main]\r\nversion=1\r\n[op]\r\n0=" + chain(kEntries).toLatin1() + "\r\n");
    file.close();
    for (auto _ : state) {
        const auto chains = toolbox_::readMacro(QStringLiteral("long chain"));
        if (chains[0].size() != std::size_t(kEntries))
            state.SkipWithError("not every entry came back");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReadMacroFile)->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv);
}
