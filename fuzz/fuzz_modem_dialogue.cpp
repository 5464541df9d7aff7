// fuzz-libs: tlx_comm_control
// fuzz-runs: 300
// fuzz-max-len: 32768
// The connection dialog's modem dialogue against a modem that answers any bytes: factory reset, the
// initialisation strings, the dial and the wait for the carrier, and the hang-up reset after a failed dial.
// Nothing crashes or hangs, a modem's "OK" is in what it answered, a connection is made only with the carrier
// up, a dial that does not connect fails, and the reset never clears a failure.
//
// The input: the modem's settings, then its replies, each after a NUL. The settings are eleven texts apart by
// 0x01: the alternative initialisation text of the PC setup, the registry's Init 1-4 and Settings\Init 1-4,
// ErrorControl_Forced and the model. The k-th reply answers the program's k-th write; 0x01 parts it into the
// pieces the program reads one at a time, and a 0x02 in a piece raises the carrier-detect line when that piece
// is read.
#include "comm/control/dialing.h"
#include "comm/control/setups.h"
#include "comm/link/bytevector.h"
#include "comm/link/linkclock.h"
#include "comm/link/linkstate.h"
#include "comm/link/modem_discovery.h"
#include "platform/registry.h"
#include "platform/serialio.h"
#include "platform/ui.h"

#include <QApplication>
#include <QList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_modem_dialogue: %s\n", what);
        std::abort();
    }
}

struct Piece {
    QByteArray bytes;
    bool carrier = false;  // raises carrier detect when read
};
using Reply = std::deque<Piece>;

Reply parseReply(const QByteArray& text)
{
    Reply reply;
    for (QByteArray part : text.split('\x01')) {
        const bool carrier = part.contains('\x02');
        part.replace('\x02', QByteArray());
        if (!part.isEmpty() || carrier)
            reply.push_back({part, carrier});
    }
    return reply;
}

// The modem on the other end of the port. A reply is due from the program's write on; it arrives piece by
// piece as the program reads. The line counts as busy (the link clock at real speed) from the program's first
// look at the port after a write until it has read the whole reply, unless the step already succeeded or
// failed; the waits and time-outs run fast otherwise, so no input waits seconds of real time and no time-out
// cuts a reply short on a slow machine.
class ScriptedModem : public SerialIo {
public:
    std::deque<Reply> replies;
    bool carrier = false;
    QList<QByteArray> written;

    bool lineBusy() const { return polled_ && !due_.empty() && !prot::state.ReplyOk && !prot::state.ProtError; }

    bool open(const QString&, qint32 rate) override
    {
        rate_ = rate;
        return true;
    }
    void close() override {}
    bool isOpen() const override { return true; }
    QString portName() const override { return QStringLiteral("modem"); }
    bool setBaudRate(qint32 rate) override
    {
        rate_ = rate;
        return true;
    }
    qint32 baudRate() const override { return rate_; }
    qint64 bytesAvailable() override
    {
        polled_ = true;
        while (!due_.empty() && due_.front().bytes.isEmpty()) {
            carrier = carrier || due_.front().carrier;
            due_.pop_front();
        }
        return due_.empty() ? 0 : due_.front().bytes.size();
    }
    QByteArray readAll() override
    {
        if (bytesAvailable() == 0)
            return {};
        const Piece piece = due_.front();
        due_.pop_front();
        carrier = carrier || piece.carrier;
        return piece.bytes;
    }
    bool write(const QByteArray& bytes) override
    {
        written.append(bytes);
        due_.clear();
        if (!replies.empty()) {
            due_ = std::move(replies.front());
            replies.pop_front();
        }
        polled_ = false;
        return true;
    }
    bool waitForReadyRead(int) override { return bytesAvailable() > 0; }
    Line carrierDetect() override { return carrier ? Line::On : Line::Off; }
    Line setDtr(bool on) override { return on ? Line::On : Line::Off; }
    QString errorString() const override { return {}; }

private:
    qint32 rate_ = 19200;
    Reply due_;
    bool polled_ = false;
};

struct Home {
    QTemporaryDir folder;
    bool environment = [this] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TELLURIX_HOME", folder.path().toLocal8Bit());
        qputenv("TELLURIX_CONFIG_HOME", folder.path().toLocal8Bit());
        return true;
    }();
    int argc = 1;
    char name[5] = "fuzz";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    ui::ScopedScript script;
    Home()
    {
        registry::setStorePath(folder.filePath(QStringLiteral("registry.reg")));
        // Link seconds pass 20,000 times faster than real ones while the line is quiet: a 4 s wait for "OK"
        // takes 0.2 ms once the modem said all it had to say.
        linkclock::setRate(20000);
    }
};

void checkFixed(const QByteArray& text)
{
    const QByteArray fixed = Dialing::fixAtCommand(text);
    for (const char c : fixed)
        check(static_cast<unsigned char>(c) >= 32, "a control character left in an AT command");
    check(!fixed.startsWith(' ') && !fixed.endsWith(' '), "blanks left around an AT command");
    check(!fixed.contains("<cr>"), "the <cr> marker left in an AT command");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Home& home = *new Home();  // never destroyed: the setup dialog it made lives to the end
    home.script->messages.clear();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    QList<QByteArray> settings = parts.front().split('\x01');
    while (settings.size() < 11)
        settings.append(QByteArray());

    auto& link = prot::state;
    prot::resetLinkState();
    link.LinkKind = QStringLiteral("MODEM");
    shared_modem_muck::resetModemState();
    auto& modem = shared_modem_muck::modem;
    Setups::instance().AltModemInitText = QString::fromLatin1(settings[0]);
    for (int k = 0; k < 4; ++k) {
        modem.ModemInit[std::size_t(k)] = QString::fromLatin1(settings[1 + k]);
        modem.ModemSetInit[std::size_t(k)] = QString::fromLatin1(settings[5 + k]);
    }
    modem.ModemForceEC = QString::fromLatin1(settings[9]);
    modem.ModemModel = QString::fromLatin1(settings[10]);
    for (int k = 1; k <= 9; ++k)
        checkFixed(settings[k]);

    ScriptedModem port;
    for (qsizetype k = 1; k < parts.size(); ++k)
        port.replies.push_back(parseReply(parts[k]));
    port.open(QStringLiteral("modem"), 19200);
    prot::setPort(&port);
    linkclock::setLineBusyProbe([&port] { return port.lineBusy(); });
    bytevector::clearVector(RXInput);
    {
        Dialing dialing;
        bool ok = false;
        dialing.factoryReset(ok);
        check(!ok || dialing.ReplyText.contains("OK\r\n"), "AT&F taken as answered without OK");
        if (ok) {
            dialing.modemInit();
            check(link.ProtError || dialing.ReplyText.contains("OK\r\n") || dialing.ReplyText.contains("0\r\n"),
                  "an initialisation command taken as answered without OK");
        }
        if (ok && !link.ProtError) {
            link.ReplyOk = false;
            link.TimeoutTime = Dialing::ModemDialTimeout;
            dialing.sendDialWaitConnect("ATDT5551234\r");
            check(!link.ReplyOk || port.carrier, "connected without the carrier");
            check(link.ReplyOk || link.ProtError, "a dial that did not connect did not fail");
            check(RXInput.length >= 0 && RXInput.length <= ByteVector::capacity, "the dial's input overran");
            if (link.ProtError) {
                dialing.resetModem();
                check(link.ProtError, "the reset cleared the failure");
            }
        }
    }
    linkclock::setLineBusyProbe({});
    prot::setPort(nullptr);
    return 0;
}
