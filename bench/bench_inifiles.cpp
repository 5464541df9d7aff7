// bench-libs: tlx_comm_instruments
// The ini files read in one pass: the profile engine (a parse and forty look-ups, and forty values written in
// one pass), TellurixPC's instrument database ("Instruments.ini" read by Instruments::Init and rewritten by
// FileWrite) and the registry store (read and walked as modem discovery walks it), each over files of 1,000,
// 10,000 and 100,000 sections and over damaged files of 1 MB and 10 MB (only line feeds, blank lines, or short
// keys of one section). Printed: seconds per MB of file (goal: below 1, and about the same at every size, that
// is growing linearly) and the resident memory the read adds at its peak per byte of file (goal: a few).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "bench/peakmemory.h"
#include "bench/stopwatch.h"
#include "comm/instruments/instruments.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace {

using benchfiles::Clock;
using benchfiles::median;
using benchfiles::seconds;

// What a file holds: sections (the count is the number of sections) or a damaged file (the count in MB).
enum Kind : int { sections, lineFeeds, blankLines, shortKeys };

constexpr qsizetype kMB = 1'000'000;

// One section header, then damage up to `bytes`.
QByteArray damaged(Kind kind, qsizetype bytes, const QByteArray& header)
{
    QByteArray out = header;
    out.reserve(bytes + 64);
    if (kind == lineFeeds)
        out.append(QByteArray(bytes - out.size(), '\n'));
    for (int k = 0; out.size() < bytes; ++k) {
        if (kind == blankLines)
            out.append("   \r\n");
        else
            out.append("k" + QByteArray::number(k) + "=\r\n");
    }
    return out;
}

QByteArray instrumentsFile(Kind kind, int count)
{
    if (kind != sections)
        return damaged(kind, count * kMB, "[1001]\r\n");
    QByteArray out;
    for (int s = 0; s < count; ++s) {
        const QByteArray serial = QByteArray::number(100000 + s);
        out += "[" + serial + "]\r\nDatapath=/home/user/ProjectData/" + serial + "/\r\nPosition=Site " + serial +
               "\r\nLeafFolder=Yes\r\n\r\n";
    }
    return out;
}

// A registry store with `count` modems below the modem class key, or damaged inside that key.
const char* const kModemClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\Modem";

QByteArray registryFile(Kind kind, int count)
{
    const QByteArray classKey = QByteArray("[HKEY_LOCAL_MACHINE\\") + kModemClass + "]\r\n";
    if (kind != sections)
        return damaged(kind, count * kMB, classKey);
    QByteArray out = "; Tellurix registry store\r\n\r\n" + classKey + "\r\n";
    for (int s = 0; s < count; ++s) {
        const QByteArray n = QByteArray::number(s).rightJustified(4, '0');
        out += QByteArray("[HKEY_LOCAL_MACHINE\\") + kModemClass + "\\" + n + "]\r\n\"Model\"=\"Modem " + n +
               "\"\r\n\"AttachedTo\"=\"COM1\"\r\n\"Speed\"=dword:0000e100\r\n\r\n";
    }
    return out;
}

// A settings file of `count` sections of three keys, or damaged inside its first section.
QByteArray settingsFile(Kind kind, int count)
{
    if (kind != sections)
        return damaged(kind, count * kMB, "[general]\r\n");
    QByteArray out;
    for (int s = 0; s < count; ++s)
        out += "[part" + QByteArray::number(s) + "]\r\nwidth=" + QByteArray::number(s) +
               "\r\nheight=" + QByteArray::number(2 * s) + "\r\nname=part number " + QByteArray::number(s) + "\r\n\r\n";
    return out;
}

struct Home {
    QTemporaryDir dir;
    Home()
    {
        qputenv("TELLURIX_HOME", dir.path().toLocal8Bit());
        qputenv("TELLURIX_CONFIG_HOME", dir.path().toLocal8Bit());
        ui::setBackend(std::make_shared<ui::ScriptedBackend>());
    }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
        return path;
    }
};

Home& home()
{
    static Home h;
    return h;
}

// Times `job` over the iterations (preparing each run with `prepare`, untimed), and prints seconds per MB of a
// file of `bytes` and the peak memory one more run adds per byte of it.
template <typename Prepare, typename Job>
void measure(benchmark::State& state, qsizetype bytes, Prepare&& prepare, Job&& job)
{
    std::vector<double> runs;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        job();
        const double s = seconds(start);
        state.SetIterationTime(s);
        runs.push_back(s);
    }
    prepare();
    const double peak = benchfiles::peakAddedBytes(job);
    state.counters["MB"] = double(bytes) / kMB;
    state.counters["s_per_MB"] = median(runs) / (double(bytes) / kMB);   // goal: below 1, the same at every size
    state.counters["peak_memory_per_file_byte"] = peak / double(bytes);  // goal: a few
}

// The forty keys a settings reader asks for, in the file's first sections.
std::vector<profile::Setting> fortySettings()
{
    std::vector<profile::Setting> out;
    for (int k = 0; k < 40; ++k)
        out.push_back({k < 20 ? QStringLiteral("general") : QStringLiteral("part1"), QStringLiteral("key%1").arg(k),
                       QString::number(k)});
    return out;
}

void BM_ProfileRead(benchmark::State& state)
{
    const QByteArray bytes = settingsFile(Kind(state.range(0)), int(state.range(1)));
    const QString file = home().write(QStringLiteral("read.ini"), bytes);
    const std::vector<profile::Setting> keys = fortySettings();
    measure(
        state, bytes.size(), [] {},
        [&] {
            const profile::ProfileIndex index = profile::readIndex(file);
            for (const profile::Setting& k : keys)
                benchmark::DoNotOptimize(index.value(k.section, k.key, k.value));
        });
}

void BM_ProfileWrite(benchmark::State& state)
{
    const QByteArray bytes = settingsFile(Kind(state.range(0)), int(state.range(1)));
    const QString file = home().write(QStringLiteral("write.ini"), bytes);
    const std::vector<profile::Setting> values = fortySettings();
    measure(
        state, bytes.size(), [] {},
        [&] {
            if (!profile::writeValues(file, values))
                state.SkipWithError("write failed");
        });
}

// The database read afresh from `bytes` before each run, and with `init` also loaded.
void measureDatabase(benchmark::State& state, const QByteArray& bytes, bool init,
                     const std::function<void(Instruments&)>& job)
{
    std::unique_ptr<Instruments> db;
    measure(
        state, bytes.size(),
        [&] {
            db.reset();
            home().write(QStringLiteral("Instruments.ini"), bytes);
            db = std::make_unique<Instruments>();
            if (init)
                db->Init();
        },
        [&] { job(*db); });
    state.counters["instruments"] = db ? db->Count() : 0;
}

void BM_InstrumentsRead(benchmark::State& state)
{
    measureDatabase(state, instrumentsFile(Kind(state.range(0)), int(state.range(1))), false,
                    [](Instruments& db) { db.Init(); });
}

void BM_InstrumentsRewrite(benchmark::State& state)
{
    measureDatabase(state, instrumentsFile(Kind(state.range(0)), int(state.range(1))), true,
                    [](Instruments& db) { db.FileWrite(); });
}

void BM_RegistryWalk(benchmark::State& state)
{
    const QByteArray bytes = registryFile(Kind(state.range(0)), int(state.range(1)));
    const QString file = home().write(QStringLiteral("registry.reg"), bytes);
    long models = 0;
    measure(
        state, bytes.size(), [] {},
        [&] {
            registry::setStorePath(file);  // read afresh
            registry::Handle modems = 0;
            if (registry::openKey(registry::HKEY_LOCAL_MACHINE, QString::fromLatin1(kModemClass), registry::KEY_READ,
                                  &modems) != registry::Success)
                return;
            models = 0;
            QString name;
            for (std::uint32_t i = 0; registry::enumKey(modems, i, &name) == registry::Success; ++i) {
                registry::Handle modem = 0;
                if (registry::openKey(modems, name, registry::KEY_READ, &modem) != registry::Success)
                    continue;
                registry::Type type = registry::REG_NONE;
                QByteArray data;
                models += registry::queryValue(modem, QStringLiteral("Model"), &type, &data) == registry::Success;
                registry::closeKey(modem);
            }
            registry::closeKey(modems);
        });
    state.counters["modems"] = double(models);
}

void fileKinds(benchmark::internal::Benchmark* b)
{
    for (const int n : {1'000, 10'000, 100'000})
        b->Args({sections, n});
    for (const Kind k : {lineFeeds, blankLines, shortKeys})
        for (const int mb : {1, 10})
            b->Args({k, mb});
    b->ArgNames({"kind", "count"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_ProfileRead)->Apply(fileKinds);
BENCHMARK(BM_ProfileWrite)->Apply(fileKinds);
BENCHMARK(BM_InstrumentsRead)->Apply(fileKinds);
BENCHMARK(BM_InstrumentsRewrite)->Apply(fileKinds);
BENCHMARK(BM_RegistryWalk)->Apply(fileKinds);

}  // namespace

BENCHMARK_MAIN();
