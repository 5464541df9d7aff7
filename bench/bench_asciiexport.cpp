// bench-libs: tlx_comm_transfer
// The ASCII export of an event of 4 x 1,000,000 samples, against writing the same number of bytes with a plain
// buffered write into the same folder, both in one run. Goal: a ratio of at most 8.
#include "bench/eventfiles.h"
#include "comm/transfer/asciiexport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int SamplesPerChannel = 1000000;

double secondsOf(const auto& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The bytes written as a program would write them without any formatting: 64 KiB pieces through stdio's
// buffer, closed (and flushed) at the end.
bool plainWrite(const QString& path, qint64 bytes)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    const std::vector<char> piece(64 * 1024, '7');
    bool ok = true;
    for (qint64 done = 0; ok && done < bytes; done += qint64(piece.size()))
        ok = std::fwrite(piece.data(), 1, std::size_t(std::min<qint64>(qint64(piece.size()), bytes - done)), file) > 0;
    return std::fclose(file) == 0 && ok;
}

void BM_AsciiExport(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString event = folder.filePath(QStringLiteral("long.tellurix"));
    // Sensitivities that give every physical value its full 15 digits, as real ones do.
    benchfiles::writeEventFile(event, SamplesPerChannel, 4000, 0.0003f);
    const QString target = folder.filePath(QStringLiteral("long.txt"));
    const QString plain = folder.filePath(QStringLiteral("plain.txt"));
    const AsciiNameTables names = asciiexport::nameTables();

    double exportSeconds = 0, plainSeconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QString failure;
        const double e = secondsOf([&] { failure = asciiexport::exportEventFile(event, target, names); });
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
        bytes = QFileInfo(target).size();
        bool written = false;
        const double p = secondsOf([&] { written = plainWrite(plain, bytes); });
        if (!written) {
            state.SkipWithError("the plain write failed");
            return;
        }
        state.SetIterationTime(e);
        exportSeconds += e;
        plainSeconds += p;
        QFile::remove(target);
        QFile::remove(plain);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["export_MB"] = double(bytes) / 1e6;
    state.counters["ratio_to_plain_write"] = exportSeconds / plainSeconds;
}
BENCHMARK(BM_AsciiExport)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
