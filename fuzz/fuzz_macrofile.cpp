// Arbitrary bytes as a macro file: the macro reader loads it, the loaded chains run over a small event, and
// saved again they read back the same. Nothing may crash or hang; a run that cannot synchronise gives the
// recording back.
// fuzz-libs: tlx_viewer_analysis_engine
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/ui.h"
#include "viewer/analysis/engine/macrofile.h"
#include "viewer/analysis/engine/runchains.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/samplechange.h"

namespace {

constexpr std::int32_t kSamples = 64;

struct Setup {
    QTemporaryDir dir;
    std::shared_ptr<ui::ScriptedBackend> script = std::make_shared<ui::ScriptedBackend>();
    std::vector<float> recording;
    Setup()
    {
        ui::setBackend(script);
        qputenv("TELLURIX_HOME", dir.path().toLocal8Bit());
        Global::macroDir = dir.filePath(QStringLiteral("macro"));
        QDir().mkpath(Global::macroDir);
        for (int c = 0; c < 4; ++c)
            for (std::int32_t k = 0; k < kSamples; ++k)
                recording.push_back(float((c + 1) * std::sin(0.3 * (c + 1) * k) + 0.1 * c));
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_macrofile: %s\n", what);
        std::abort();
    }
}

void loadEvent(const std::vector<float>& recording)
{
    eventData = EventData{};
    eventData.nSamplesPerChannel = kSamples;
    eventData.nSecPerChannel = 0.064f;
    eventData.frq = 1000;
    eventData.dt = 0.001;
    const std::uint8_t units[4] = {2, 4, 5, 6};  // mm/s, m/s2, g, Pa
    for (int c = 0; c < 4; ++c)
        eventData.chInfo[std::size_t(c)].unit = units[c];
    changeSamples([&](std::vector<float>& s) { s = recording; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Setup& s = setup();
    s.script->messages.clear();
    {
        // A fresh file each time: truncating one makes the file system flush it to disk on close.
        QFile out(QDir(Global::macroDir).filePath(QStringLiteral("fuzz")));
        out.remove();
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    toolbox_::ChainSet chains;
    const std::array<toolbox_::ChainEntries, 4> loaded = toolbox_::readMacro(QStringLiteral("fuzz"));
    const unsigned pick = size ? data[size - 1] : 0;
    bool roundTrip = true;
    for (std::size_t c = 0; c < 4; ++c) {
        chains.chains[c].entries = loaded[c];
        chains.chains[c].inCh = QString::number(1 + (c + pick) % 4);
        chains.chains[c].intOn = (pick >> c) & 1;
        for (const toolbox_::ChainEntry& e : loaded[c]) {
            check(!e.token.isEmpty() && !e.token.contains(QLatin1Char(',')), "loaded token");
            roundTrip = roundTrip && !e.token.contains(QLatin1Char('\r'));
        }
        // The ini rules trim a value's leading blanks, which only a chain's first token can carry.
        roundTrip = roundTrip && (loaded[c].empty() || !loaded[c].front().token.front().isSpace());
    }

    loadEvent(s.recording);
    const qsizetype before = s.script->messages.size();
    const bool ran = toolbox_::runChains(chains, s.recording);
    check(eventData.samples.size() == s.recording.size(), "sample count");
    if (!ran) {
        check(eventData.samples == s.recording, "recording given back");
        check(s.script->messages.size() > before, "a run that stopped said so");
    }

    // Saving syncs the file to disk, which is slow: one input in sixteen keeps the writer honest.
    if (roundTrip && size % 16 == 0) {
        check(toolbox_::writeMacro(QStringLiteral("again"), chains).ok(), "saved again");
        const std::array<toolbox_::ChainEntries, 4> again = toolbox_::readMacro(QStringLiteral("again"));
        for (std::size_t c = 0; c < 4; ++c) {
            check(again[c].size() == loaded[c].size(), "chain length read back");
            for (std::size_t i = 0; i < loaded[c].size(); ++i)
                check(again[c][i] == loaded[c][i], "entry read back");
        }
    }
    return 0;
}
