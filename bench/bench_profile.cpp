// bench-libs: tlx_platform
// The profile engine on a 2,000-line ini file: every read and write re-reads the file, as the programs expect
// (edits by others count at the next read), so this is the cost of one ini access.
#include "platform/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 100 sections of 19 keys each, with comments and blank lines: 2,000 lines.
QByteArray twoThousandLines()
{
    QByteArray out;
    int lines = 0;
    for (int s = 0; lines < 2000; ++s) {
        out += "[Section" + QByteArray::number(s) + "]\r\n";
        out += "; settings of part " + QByteArray::number(s) + "\r\n";
        lines += 2;
        for (int k = 0; k < 17 && lines < 1999; ++k, ++lines)
            out += "Key" + QByteArray::number(k) + " = value " + QByteArray::number(s * 100 + k) + "\r\n";
        out += "\r\n";
        ++lines;
    }
    return out;
}

struct Fixture {
    QTemporaryDir dir;
    QString file;
    Fixture() : file(dir.filePath("big.ini"))
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(twoThousandLines()) < 0)
            std::abort();
    }
};

// A missing section: the whole file is scanned.
void BM_ReadMissingKey(benchmark::State& state)
{
    Fixture fx;
    for (auto _ : state)
        benchmark::DoNotOptimize(profile::readString(fx.file, "section104", "key16", "missing"));
}
BENCHMARK(BM_ReadMissingKey)->Unit(benchmark::kMicrosecond);

void BM_SectionNames(benchmark::State& state)
{
    Fixture fx;
    for (auto _ : state)
        benchmark::DoNotOptimize(profile::sectionNames(fx.file));
}
BENCHMARK(BM_SectionNames)->Unit(benchmark::kMicrosecond);

void BM_ParseInMemory(benchmark::State& state)
{
    const QByteArray bytes = twoThousandLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(profile::ProfileText::fromBytes(bytes).value("Section50", "Key9", {}));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseInMemory)->Unit(benchmark::kMicrosecond);

void BM_RewriteOneValue(benchmark::State& state)
{
    Fixture fx;
    int n = 0;
    for (auto _ : state) {
        if (!profile::writeString(fx.file, "Section50", "Key9", QString::number(++n)))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_RewriteOneValue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
