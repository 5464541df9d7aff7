// bench-libs: tlx_comm_transfer tlx_comm_link tlx_sim
// One event of 150,000 samples per channel from the simulated instrument into a file, over a pseudo-terminal:
// - at 57600 baud with the instrument's replies paced at wire speed: the time taken against the wire time of
//   every byte exchanged (requests and replies, 10 bits per byte); goal: a ratio of at most 1.03;
// - without pacing: the payload throughput of the transfer over the pty.
#include "bench/simlink.h"
#include "comm/link/fill_event_header.h"
#include "comm/transfer/transfering_status.h"
#include "platform/ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr std::uint32_t SamplesPerChannel = 150000;
constexpr qint32 Baud = SimLink::Baud;

class OneEvent : public TransferHost {
public:
    TransferRegistration entry;
    int registrationRowCount() const override { return 1; }
    std::optional<TransferRegistration> registrationEntry(int idx) const override
    {
        return idx == 1 ? std::optional(entry) : std::nullopt;
    }
    bool registrationRowSelected(int) const override { return true; }
    QString instrumentSerial() const override { return QStringLiteral("1234"); }
    bool pointerBusy() const override { return false; }
    void setPointerBusy(bool) override {}
    void setWorkerTimerRunning(bool) override {}
    QString saveEventText() const override { return {}; }
    QString asText() const override { return {}; }
    void repaintMainWindow() override {}
};

struct Link : SimLink {
    explicit Link(bool paced) : SimLink(paced)
    {
        // No signature: the count needs more than 16 bits.
        const sim::Registration r =
            sim::makeRegistration(simulator->headerInfo(), 9, 42, QDateTime(QDate(2024, 3, 11), QTime(14, 0, 0)),
                                  sim::StatusEvent, SamplesPerChannel, false);
        simulator->setRegistrations({r});
        host.entry.status = TransferRegistration::Event;
        host.entry.registrationIndex = r.index;
        host.entry.eventNumber = r.eventNumber;
        host.entry.dateTime = "20240311140000";
    }

    // Bytes on the wire for every request so far and its reply (the reply to a memory request is its
    // frame around the bytes asked for and their 3-digit count).
    qint64 wireBytes(bool requests = true) const
    {
        qint64 bytes = 0;
        for (const sim::RecordedFrame& f : simulator->frames()) {
            if (requests)
                bytes += f.bytes.size();
            const auto request = sim::parseMemoryRequest(f.command, f.payload);
            bytes += prot::ReplyOverhead + (request ? request->count : 0) + 3;
        }
        return bytes;
    }

    OneEvent host;
};

// One transfer; false when no complete file came of it.
bool transferOnce(Link& link, const QString& file)
{
    transfering_status window(link.host);
    window.show();
    window.Transfer_event(1, file, QStringLiteral("bench"));
    return QFileInfo(file).size() == 580 + 8 * qint64(SamplesPerChannel);
}

void BM_TransferAtWireSpeed(benchmark::State& state)
{
    Link link(true);
    QTemporaryDir folder;
    double seconds = 0;
    for (auto _ : state) {
        link.simulator->clearFrames();
        const auto t0 = std::chrono::steady_clock::now();
        if (!transferOnce(link, folder.filePath("paced.tellurix")))
            state.SkipWithError("the transfer made no complete file");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
    }
    const double wireSeconds = double(link.wireBytes()) * 10.0 / Baud;
    state.counters["wire_s"] = wireSeconds;
    state.counters["taken_s"] = seconds;
    state.counters["ratio_to_wire"] = seconds / wireSeconds;
    state.counters["goal_1_03_met"] = seconds / wireSeconds <= 1.03 ? 1 : 0;
    // The simulator paces only its replies; against their wire time alone the ratio shows the program's own share.
    state.counters["ratio_to_reply_wire"] = seconds / (double(link.wireBytes(false)) * 10.0 / Baud);
}
BENCHMARK(BM_TransferAtWireSpeed)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_TransferUnpaced(benchmark::State& state)
{
    Link link(false);
    QTemporaryDir folder;
    for (auto _ : state)
        if (!transferOnce(link, folder.filePath("fast.tellurix")))
            state.SkipWithError("the transfer made no complete file");
    state.SetBytesProcessed(state.iterations() * 8 * qint64(SamplesPerChannel));
}
BENCHMARK(BM_TransferUnpaced)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScopedScript quiet;  // a message box must not wait for a click
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
