// fuzz-libs: tlx_comm_link
// Arbitrary bytes from the instrument into the reply check and the reply collector: the first bytes choose the
// command, the request awaited with a backlog of earlier ones, and how the rest is cut into reads. The check judges
// every prefix the collector would hold, and a complete reply it accepts is exactly its length with its payload inside;
// whatever arrives must end as an accepted reply or a failed attempt, never a crash or a read outside the reply buffer.
#include "comm/link/prot.h"
#include "platform/serialio_fake.h"
#include "platform/ui.h"

#include <cstddef>
#include <cstdint>

namespace {

FakeSerialIo port;

// Once everything fed has been read, the user "disconnects": the wait ends at once, without a clock.
class EndWhenDrained : public ui::Backend {
public:
    ui::Answer show(const ui::Message&) override { return ui::Answer::Ok; }
    QString chooseFile(const ui::FileDialog&) override { return {}; }
    void doEvents(int) override
    {
        if (port.bytesAvailable() == 0)
            prot::state.DisconnectRequest = true;
    }
    void setBusy(bool) override {}
    void terminate(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static bool ready = [] {
        port.open("fuzz", 57600);
        ui::setBackend(std::make_shared<EndWhenDrained>());
        return true;
    }();
    (void)ready;
    prot::resetLinkState();
    prot::setPort(&port);
    prot::state.Connected = true;
    prot::state.TimeoutTime = 60;
    // A request in progress and a backlog of earlier ones, so late answers are judged too.
    prot::state.InstrAddress = "90011234";
    prot::state.FrameSeqNo = static_cast<std::int16_t>(data[1] % 10);
    prot::state.TxFrame = prot::buildFrame("", "O");
    // Some of them ask what the request asks, so replies that may be late answers are held and judged too.
    const QByteArray question = prot::requestQuestion(prot::state.TxFrame);
    for (int k = 0; k < data[1] / 10; ++k)
        prot::state.Unanswered.sent({char('1' + k % 9), k % 2 ? 'O' : 'N', k % 3 ? question : QByteArray("N00")});

    const std::int16_t cmd = static_cast<std::int16_t>(data[0] % 16);  // 0 is outside the table
    const std::size_t piece = 1 + data[1] % 64;
    port.clearInput();
    for (std::size_t at = 2; at < size; at += piece)
        port.feed(
            QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(std::min(piece, size - at))));

    QByteArray held;
    for (std::size_t at = 2; at < size; at += piece) {
        held.append(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(std::min(piece, size - at)));
        const prot::ParsedReply reply = prot::parseReply(held);
        // A complete reply is its length, its payload inside, and at most the next frame's start behind it.
        if (reply.state == prot::ReplyState::Complete &&
            (reply.length > held.size() || (reply.length < held.size() && held[reply.length] != ':') ||
             reply.payload.size() != reply.length - prot::ReplyOverhead))
            __builtin_trap();
    }

    int count = 0;
    prot::receiveFrame(count);
    if (prot::state.ReplyOk) {
        QByteArray letter = "?";
        prot::checkReply(cmd, letter, count);
    }
    (void)bytevector::vectorToString(RXInput);
    prot::setPort(nullptr);
    return 0;
}
