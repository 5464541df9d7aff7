#include "sim/simulator.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace sim {
namespace {

constexpr char kLetters[] = "NOAaCDstGSkmRKo";  // commands 1..15
constexpr int WakeUpRun = 4;                    // "A" in a row outside a frame that wake the instrument behind a modem

using Clock = std::chrono::steady_clock;

// A point of Clock as the nanoseconds the atomics between the threads hold.
long long clockNs(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

timespec microseconds(long long us)
{
    return {static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
}

qint32 speedToRate(speed_t s)
{
    switch (s) {
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

QByteArray hexUpper(qint64 value, int width)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

// Upper-case hex only: that is what the program writes.
bool parseHex(const QByteArray& s, qint64& value)
{
    if (s.isEmpty() || s.size() > 12)
        return false;
    value = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        value = value * 16 + d;
    }
    return true;
}

QByteArray floatHex(float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += hexUpper((v >> (8 * i)) & 0xFF, 2);
    return out;
}

bool firmwareAbove125(const QByteArray& fw)
{
    const QList<QByteArray> parts = fw.trimmed().split('_');
    if (parts.size() < 3)
        return true;
    const std::array<int, 3> v{parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
    constexpr std::array<int, 3> base{1, 2, 5};
    return base < v;
}

struct ScheduledOutput {
    Clock::time_point due;
    QByteArray bytes;
    std::uint64_t frameId = 0;  // set on the last piece of a reply
    bool continues = false;     // a later piece of a paced frame: the line is busy with that frame until it is out
    int pullMs = 0;             // the cable is pulled as this piece is due, for so long (-1 = until plugged in)
};

}  // namespace

std::uint8_t checksum(const QByteArray& bytes)
{
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<std::uint8_t>(c);
    return static_cast<std::uint8_t>((256 - (sum % 256)) % 256);
}

int commandForLetter(char letter)
{
    for (int i = 0; i < 15; ++i)
        if (kLetters[i] == letter)
            return i + 1;
    return 0;
}

char letterForCommand(int command)
{
    return command >= 1 && command <= 15 ? kLetters[command - 1] : 0;
}

std::optional<MemoryRequest> parseMemoryRequest(int command, const QByteArray& payload)
{
    if (command != 2 && command != 15)
        return std::nullopt;
    const qsizetype len = payload.size();
    // The transfer re-sends its header request once with command 15 in the short layout.
    const int positionWidth = (command == 15 && len >= 18) ? 11 : 8;
    if (len < 1 + positionWidth + 3 + 1)
        return std::nullopt;
    qint64 reg = 0, position = 0, count = 0;
    if (!parseHex(payload.left(len - 4 - positionWidth), reg) ||
        !parseHex(payload.mid(len - 4 - positionWidth, positionWidth), position) ||
        !parseHex(payload.mid(len - 4, 3), count) || reg > 0x7FFF)
        return std::nullopt;
    return MemoryRequest{static_cast<int>(reg), position, static_cast<int>(count), positionWidth == 11};
}

QByteArray Simulator::replyFrame(const QByteArray& address, char sequence, char letter, const QByteArray& payload)
{
    QByteArray f =
        ":" + address + QByteArray(1, sequence) + QByteArray(1, letter) + hexUpper(payload.size(), 4) + payload;
    f += hexUpper(checksum(f), 2);
    f += "\r\n";
    return f;
}

struct Simulator::Impl {
    Config config;
    mutable std::mutex m;
    mutable std::condition_variable framesChanged;

    int master = -1;
    int slaveHold = -1;  // keeps the slave side alive while the program has it closed
    int wake = -1;
    QString device;
    std::thread thread;
    std::atomic<bool> running{false};
    bool linkPlaced = false;
    Clock::time_point started = Clock::now();

    // What the line is doing, for lineBusy() on other threads: input being handled, and when the next piece
    // of output is due (nanoseconds of Clock; max = nothing scheduled).
    std::atomic<bool> handling{false};
    std::atomic<long long> nextDueNs{std::numeric_limits<long long>::max()};
    std::atomic<bool> midFrame{false};  // a paced frame is partly on the line
    // Bytes waiting for the program at lineBusy's last look, and since when (Clock ns) they lie unchanged.
    mutable std::atomic<int> waitingForProgram{0};
    mutable std::atomic<long long> waitingSinceNs{0};
    // A stall (Fault::Stall) lasts until then (Clock ns; 0 = none): the line is quiet, whatever waits on it.
    std::atomic<long long> stalledUntilNs{0};
    // The stalled request's reply waits for the stall's end (serving thread only). From then until the backlog
    // of answers is out, replies leave at the line's speed, frame after frame, as a real instrument sends them.
    struct HeldReply {
        QByteArray bytes;
        qint32 rate = 0;
        std::uint64_t frameId = 0;
    };
    std::optional<HeldReply> heldReply;
    bool replayingBacklog = false;
    // A pulled cable lasts until then (Clock ns; 0 = plugged in, max = until plugCable()): requests read meanwhile
    // are dropped unheard and counted, and output due meanwhile is lost.
    std::atomic<long long> cableOutUntilNs{0};
    std::atomic<int> unheard{0};
    bool cableOut() const { return clockNs(Clock::now()) < cableOutUntilNs; }
    void pullCable(Clock::time_point from, int ms)
    {
        cableOutUntilNs =
            ms >= 0 ? clockNs(from + std::chrono::milliseconds(ms)) : std::numeric_limits<long long>::max();
    }

    // Line state (serving thread only).
    QByteArray frame;
    bool collecting = false;
    std::unique_ptr<Modem> modem;       // in front of the instrument, when configured
    int wakeRun = 0;                    // "A" in a row outside a frame
    std::uint64_t awakeConnection = 0;  // the modem connection in which the instrument was woken
    Clock::time_point frameStart;       // when the frame's ":" came in
    std::deque<ScheduledOutput> output;

    // Shared state (under m).
    struct ActiveRule {
        FaultRule rule;
        int matched = 0;
    };
    std::vector<ActiveRule> faults;
    QList<RecordedFrame> frames;
    std::uint64_t nextFrameId = 1;
    int violations = 0;
    QByteArray lastReply;
    std::vector<Registration> registrations;
    qint64 clockOffsetMs = 0;
    bool clockLocked = false;
    int batteryMv = 2900;
    QByteArray firmware;
    std::array<float, 4> thresholds{};
    int regSeconds = 10;
    int regFrequencyHz = 2000;
    bool paced = false;
    qint32 answeredRate = 0;
    std::mt19937 random;

    QByteArray address() const { return "9001" + QByteArray::number(config.serial).rightJustified(4, '0'); }

    qint32 lineRate() const
    {
        termios t{};
        if (tcgetattr(master, &t) != 0)
            return 0;
        return speedToRate(cfgetospeed(&t));
    }

    void serve();
    void drainWake()
    {
        std::uint64_t v;
        [[maybe_unused]] auto n = ::read(wake, &v, sizeof v);
    }
    void feed(const char* bytes, ssize_t n);
    void handleFrame(const QByteArray& f, Simulator& owner);
    void schedule(QByteArray bytes, Clock::time_point from, qint32 rate, bool pace, std::uint64_t frameId);
    void replyWritten(std::uint64_t frameId);
    void flushDue();
    void noteNextDue()
    {
        nextDueNs = output.empty() ? std::numeric_limits<long long>::max() : clockNs(output.front().due);
        midFrame = !output.empty() && output.front().continues;
    }
    Simulator* owner = nullptr;
};

Simulator::Simulator(Config config) : d(std::make_unique<Impl>())
{
    d->config = std::move(config);
    d->config.header.serial = d->config.serial;
    d->owner = this;
    d->clockLocked = d->config.clockLocked;
    d->firmware = d->config.firmware;
    d->batteryMv = d->config.header.batteryMv;
    d->regSeconds = d->config.header.registrationSeconds;
    d->regFrequencyHz = d->config.header.sampleFrequency;
    d->paced = d->config.paceAtWireSpeed;
    d->answeredRate = d->config.baudRate;
    d->random.seed(d->config.seed);
    // Command 8 reports V, T, L, Mic; page headers hold V, L, T, A.
    const auto& h = d->config.header.thresholds;
    d->thresholds = {h[0], h[2], h[1], h[3]};
    d->registrations = defaultRegistrations(d->config.header, d->config.withLargeEvent);
    if (d->config.modem)
        d->modem = std::make_unique<Modem>(*d->config.modem);
}

Simulator::~Simulator()
{
    stop();
}

QString Simulator::start()
{
    if (d->running)
        return d->device;
    d->master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (d->master < 0 || grantpt(d->master) != 0 || unlockpt(d->master) != 0) {
        stop();
        return {};
    }
    const char* name = ptsname(d->master);
    if (!name) {
        stop();
        return {};
    }
    d->device = QString::fromLocal8Bit(name);
    d->slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (d->slaveHold >= 0) {
        // Raw from the start: a fresh pty echoes, which would bounce every reply back at us.
        termios t{};
        if (tcgetattr(d->slaveHold, &t) == 0) {
            cfmakeraw(&t);
            // Behind a modem the line starts at rate 0, "hang up": a port that closes restores it, so the
            // modem sees the close as DTR going off.
            if (d->modem) {
                cfsetospeed(&t, B0);
                cfsetispeed(&t, B0);
            }
            tcsetattr(d->slaveHold, TCSANOW, &t);
        }
    }
    d->wake = eventfd(0, EFD_NONBLOCK);
    if (d->modem)
        d->modem->setWake([fd = d->wake] {
            const std::uint64_t one = 1;
            [[maybe_unused]] auto r = ::write(fd, &one, sizeof one);
        });
    if (!d->config.symlink.isEmpty()) {
        // A link left by an earlier run is replaced; any other file at that path is the user's and stays.
        const QFileInfo existing(d->config.symlink);
        const bool free = !existing.exists() && !existing.isSymLink();
        if (!free && !(existing.isSymLink() && QFile::remove(d->config.symlink))) {
            stop();
            return {};
        }
        if (!QFile::link(d->device, d->config.symlink)) {
            stop();
            return {};
        }
        d->linkPlaced = true;
    }
    d->started = Clock::now();
    d->running = true;
    d->thread = std::thread([this] { d->serve(); });
    return d->device;
}

void Simulator::stop()
{
    if (d->running) {
        d->running = false;
        const std::uint64_t one = 1;
        [[maybe_unused]] auto r = ::write(d->wake, &one, sizeof one);
    }
    if (d->thread.joinable())
        d->thread.join();
    for (int* fd : {&d->master, &d->slaveHold, &d->wake})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    if (d->linkPlaced && QFileInfo(d->config.symlink).symLinkTarget() == d->device)
        QFile::remove(d->config.symlink);
    d->linkPlaced = false;
}

QString Simulator::devicePath() const
{
    return d->device;
}

namespace {

// Bytes waiting to be read at fd. poll() is asked rather than FIONREAD: it first hands over what the other
// side wrote and the kernel has not yet moved across the pty, so nothing in transit is missed.
bool readable(int fd)
{
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

}  // namespace

bool Simulator::lineBusy() const
{
    if (!d->running)
        return false;
    const long long now = clockNs(Clock::now());
    // A stopped instrument: the requests that pile up meanwhile are read only when it goes on.
    if (now < d->stalledUntilNs)
        return false;
    if (d->handling)
        return true;
    if (readable(d->master))
        return true;  // a request not yet read
    // Bytes for the program: busy while they are new or being taken. Bytes that have lain there unchanged for
    // half a second are none the program is reading (its port is closed, or it waits for something else): a
    // program that waits for a reply takes it within milliseconds, and a machine too busy for that is still
    // given the half second at real speed.
    int waiting = 0;
    if (readable(d->slaveHold) && ::ioctl(d->slaveHold, FIONREAD, &waiting) != 0)
        waiting = 0;
    if (d->waitingForProgram.exchange(waiting) != waiting)
        d->waitingSinceNs = now;
    if (waiting > 0 && now - d->waitingSinceNs < 500'000'000)
        return true;
    // Output that should be on the line already, the rest of a frame partly on it, or a modem event (an answer, a
    // dial result) that is due.
    if (d->nextDueNs <= now || d->midFrame)
        return true;
    if (d->modem)
        if (const auto next = d->modem->nextDue(); next && *next <= Clock::now())
            return true;
    return false;
}
QByteArray Simulator::address() const
{
    return d->address();
}
Modem* Simulator::modem() const
{
    return d->modem.get();
}
const HeaderInfo& Simulator::headerInfo() const
{
    return d->config.header;
}

void Simulator::Impl::serve()
{
    char buf[4096];
    while (running) {
        // Sleeps until input, the next scheduled piece of output (to the microsecond: paced replies come
        // in pieces about a millisecond apart) or a stop; never spins.
        long long waitUs = 200000;
        const long long stalledNs = stalledUntilNs - clockNs(Clock::now());
        if (stalledNs > 0) {
            // Stopped: nothing is read or written until the stall ends (or the simulator stops).
            const long long us = std::min<long long>(stalledNs / 1000 + 1, 200000);
            const timespec pause = microseconds(us);
            pollfd w{wake, POLLIN, 0};
            if (::ppoll(&w, 1, &pause, nullptr) > 0)
                drainWake();
            continue;
        }
        if (heldReply) {
            // Going on: the stalled request's answer first, then those of the requests read from now on.
            replayingBacklog = true;
            schedule(std::move(heldReply->bytes), Clock::now(), heldReply->rate, true, heldReply->frameId);
            heldReply.reset();
            noteNextDue();
        }
        if (!output.empty()) {
            const auto wait =
                std::chrono::duration_cast<std::chrono::microseconds>(output.front().due - Clock::now()).count();
            waitUs = std::clamp<long long>(wait, 0, 200000);
        }
        if (modem) {
            // The modem's timed events, and a look at the line's rate every few milliseconds: no byte
            // tells that the program closed its port.
            waitUs = std::min<long long>(waitUs, 10000);
            if (const auto next = modem->nextDue())
                waitUs = std::clamp<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(*next - Clock::now()).count(), 0, waitUs);
        }
        const timespec timeout = microseconds(waitUs);
        pollfd fds[2] = {{master, POLLIN, 0}, {wake, POLLIN, 0}};
        if (!output.empty() && output.front().due <= Clock::now())
            fds[0].events |= POLLOUT;
        const int r = ::ppoll(fds, 2, &timeout, nullptr);
        if (r < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN)
            drainWake();
        // Busy from before the read until the reply is scheduled: the request has left the pty by then.
        handling = true;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0 && cableOut()) {
                // The program's frames go nowhere; each starts with ":", which its hexadecimal fields never hold.
                unheard += int(std::count(buf, buf + n, ':'));
                frame.clear();
                collecting = false;
            } else if (n > 0) {
                feed(buf, n);
            }
        }
        if (modem) {
            modem->lineRate(lineRate());
            if (const QByteArray out = modem->due(); !out.isEmpty())
                schedule(out, Clock::now(), 0, false, 0);
        }
        flushDue();
        noteNextDue();
        handling = false;
    }
}

void Simulator::Impl::feed(const char* received, ssize_t count)
{
    QByteArray passed(received, count);
    if (modem) {
        // The modem takes the bytes first: in command mode they are its commands, online they pass on.
        QByteArray toProgram;
        passed = modem->fromProgram(passed, toProgram);
        if (!toProgram.isEmpty())
            schedule(toProgram, Clock::now(), 0, false, 0);
    }
    const char* bytes = passed.constData();
    const qsizetype n = passed.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == ':') {  // a frame starts here, whatever came before
            frame = ":";
            collecting = true;
            frameStart = Clock::now();
            continue;
        }
        if (!collecting) {  // line feeds, wake-up characters and noise between frames
            wakeRun = c == 'A' ? wakeRun + 1 : 0;
            if (modem && wakeRun >= WakeUpRun)
                awakeConnection = modem->connection();
            continue;
        }
        frame.append(c);
        if (frame.endsWith("\r\n")) {
            collecting = false;
            handleFrame(frame, *owner);
            frame.clear();
        } else if (frame.size() > 1024) {
            collecting = false;
            frame.clear();
        }
    }
}

namespace {

QByteArray noise(int n)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(static_cast<char>(0x80 | (i * 37)));
    return bytes;
}

char otherLetter(char letter, char wanted)
{
    char l = wanted;
    if (!l)
        l = QChar::fromLatin1(letter).isUpper() ? QChar::fromLatin1(letter).toLower().toLatin1()
                                                : QChar::fromLatin1(letter).toUpper().toLatin1();
    return l == letter ? 'Z' : l;
}

// Changes the reply frame `out` (payload starting at `payloadAt`) as the fault says; Delay and Split are
// timing, handled where the frame is scheduled.
void damage(QByteArray& out, const FaultRule& fault, int payloadAt, int payloadLen)
{
    switch (fault.fault) {
    case Fault::BadChecksum: {
        const qint64 cs = (checksum(out.left(out.size() - 4)) + 1) % 256;
        out.replace(out.size() - 4, 2, hexUpper(cs, 2));
        break;
    }
    case Fault::BadStart: out[0] = ';'; break;
    case Fault::DropBytes: {
        const int n = fault.param > 0 ? fault.param : 1;
        const int at = payloadLen >= n ? payloadAt : static_cast<int>(out.size()) - 4;
        out.remove(at, std::min<int>(n, static_cast<int>(out.size()) - 2 - at));
        break;
    }
    case Fault::ExtraBytes: out += QByteArray(fault.param > 0 ? fault.param : 3, 'X'); break;
    case Fault::Garbage: out = noise(fault.param > 0 ? fault.param : 8); break;
    case Fault::LoseAnswer: out.truncate(std::clamp(fault.param, 0, int(out.size()))); break;
    case Fault::CorruptByte: {
        // Any change of one byte changes the byte sum modulo 256, so the checksum no longer fits.
        const int at = payloadLen == 0
                           ? 1
                           : payloadAt + (fault.param > 0 && fault.param < payloadLen ? fault.param : payloadLen / 2);
        out[at] = static_cast<char>(out[at] ^ 0x5A);
        break;
    }
    default: break;
    }
}

}  // namespace

void Simulator::Impl::handleFrame(const QByteArray& f, Simulator& sim)
{
    RecordedFrame rec;
    rec.bytes = f;
    rec.rate = lineRate();
    rec.time = std::chrono::duration<double>(Clock::now() - started).count();
    const QByteArray addr = address();
    const int head = 1 + static_cast<int>(addr.size());  // position of the sequence digit
    const QByteArray body = f.left(f.size() - 2);
    if (body.size() < head + 6) {
        rec.problem = "short frame";
    } else {
        rec.sequence = body[head];
        rec.letter = body[head + 1];
        rec.command = commandForLetter(rec.letter);
        rec.payload = body.mid(head + 4, body.size() - 2 - (head + 4));
        if (body.mid(1, addr.size()) != addr)
            rec.problem = "address";
        else if (rec.sequence < '0' || rec.sequence > '9')
            rec.problem = "sequence digit";
        else if (body.mid(head + 2, 2) != hexUpper(rec.payload.size(), 2))
            rec.problem = "length field";
        else if (body.right(2) != hexUpper(checksum(body.left(body.size() - 2)), 2))
            rec.problem = "checksum";
    }
    rec.valid = rec.problem.isEmpty();

    std::optional<FaultRule> fault;
    bool atRate = false;
    bool pace = false;
    {
        std::lock_guard lock(m);
        atRate = answeredRate == 0 || rec.rate == answeredRate || modem;
        pace = paced || replayingBacklog;
        if (!rec.valid)
            ++violations;
        if (rec.valid && atRate) {
            for (auto& a : faults) {
                if (a.rule.command != 0 && a.rule.command != rec.command)
                    continue;
                ++a.matched;
                const bool inWindow =
                    a.matched > a.rule.skip && (a.rule.times < 0 || a.matched <= a.rule.skip + a.rule.times);
                if (!inWindow || fault)
                    continue;
                if (a.rule.probability < 1.0 &&
                    std::uniform_real_distribution<double>(0.0, 1.0)(random) >= a.rule.probability)
                    continue;
                fault = a.rule;
            }
        }
    }
    QByteArray out;
    auto when = Clock::now();
    if (pace && rec.rate > 0) {
        // On a real line the request itself takes its wire time: the instrument sees its last byte only then.
        const auto requestEnd = frameStart + std::chrono::microseconds(f.size() * 10'000'000LL / rec.rate);
        when = std::max(when, requestEnd);
    }
    if (rec.valid && !atRate) {
        // A line at another rate delivers nothing a real instrument could read: silence, or what a UART
        // makes of it.
        if (config.noiseAtOtherRates)
            out = noise(6);
    } else if (rec.valid && modem && !(modem->online() && awakeConnection == modem->connection())) {
        // Behind the modem the instrument sleeps until its wake-up, and says nothing without a line.
    } else if (rec.valid) {
        Reply reply = sim.answer(rec.command, rec.letter, rec.payload);
        if (fault) {
            switch (fault->fault) {
            case Fault::ErrorReply: reply = Reply{'E', {}, false}; break;
            case Fault::WrongLetter: reply.letter = otherLetter(reply.letter, fault->letter); break;
            case Fault::Silence: reply.silent = true; break;
            case Fault::Payload: reply.payload = fault->payload; break;
            case Fault::ShortBlock:
                if ((rec.command == 2 || rec.command == 15) && reply.letter != 'E' && reply.payload.size() >= 3) {
                    const QByteArray bytes =
                        reply.payload.left(reply.payload.size() - 3).left(std::max(0, fault->param));
                    reply.payload = bytes + hexUpper(bytes.size(), 3);
                }
                break;
            case Fault::CountOff:
                if ((rec.command == 2 || rec.command == 15) && reply.letter != 'E' && reply.payload.size() >= 3) {
                    const qsizetype sent = reply.payload.size() - 3;
                    reply.payload.replace(sent, 3, hexUpper(std::clamp<qint64>(sent + fault->param, 0, 0xFFF), 3));
                }
                break;
            case Fault::Delay: when += std::chrono::milliseconds(fault->delayMs); break;
            case Fault::Stall:
                when += std::chrono::milliseconds(fault->delayMs);
                stalledUntilNs = clockNs(when);
                break;
            case Fault::PullCable:
                reply.silent = true;
                pullCable(when, fault->delayMs > 0 ? fault->delayMs : -1);
                break;
            default: break;
            }
        }
        if (!reply.silent) {
            out = replyFrame(addr, rec.sequence, reply.letter, reply.payload);
            if (fault)
                damage(out, *fault, head + 6, static_cast<int>(reply.payload.size()));
        }
    }
    rec.answered = !out.isEmpty();
    if (fault)
        rec.fault = fault->fault;
    if (modem && rec.answered)
        modem->instrumentReplied(rec.command);
    {
        std::lock_guard lock(m);
        rec.id = nextFrameId++;
        frames.append(rec);
        if (!out.isEmpty())
            lastReply = out;
    }
    framesChanged.notify_all();
    if (out.isEmpty())
        return;
    if (fault && fault->fault == Fault::Stall) {
        heldReply = HeldReply{out, rec.rate, rec.id};
    } else if (fault && fault->fault == Fault::Split) {
        const int pieces = std::max(2, fault->param > 0 ? fault->param : 3);
        const int gap = fault->delayMs > 0 ? fault->delayMs : 20;
        const qsizetype size = out.size();
        for (int i = 0; i < pieces; ++i) {
            const qsizetype from = size * i / pieces, to = size * (i + 1) / pieces;
            schedule(out.mid(from, to - from), when + std::chrono::milliseconds(gap * i), rec.rate, pace,
                     i == pieces - 1 ? rec.id : 0);
        }
    } else {
        const std::size_t first = output.size();
        schedule(out, when, rec.rate, pace, rec.id);
        if (fault && fault->fault == Fault::PullAtAnswer && first < output.size())
            output[first].pullMs = fault->delayMs > 0 ? fault->delayMs : -1;
    }
}

void Simulator::Impl::schedule(QByteArray bytes, Clock::time_point from, qint32 rate, bool pace, std::uint64_t frameId)
{
    if (!output.empty() && output.back().due > from)
        from = output.back().due;
    if (!pace || rate <= 0) {
        output.push_back({from, std::move(bytes), frameId});
        return;
    }
    // 10 bits per byte (start, 8 data, stop): one chunk per millisecond of line time.
    const double bytesPerMs = rate / 10.0 / 1000.0;
    const int chunk = std::max(1, static_cast<int>(bytesPerMs));
    double t = 0;
    for (qsizetype i = 0; i < bytes.size(); i += chunk) {
        const QByteArray piece = bytes.mid(i, chunk);
        t += piece.size() / bytesPerMs;
        const bool last = i + chunk >= bytes.size();
        output.push_back(
            {from + std::chrono::microseconds(static_cast<long long>(t * 1000)), piece, last ? frameId : 0, i > 0});
    }
}

void Simulator::Impl::flushDue()
{
    while (!output.empty() && output.front().due <= Clock::now()) {
        if (const int pullMs = std::exchange(output.front().pullMs, 0))
            pullCable(Clock::now(), pullMs);
        // Into a pulled cable: what is due is lost on its way.
        if (cableOut()) {
            output.pop_front();
            continue;
        }
        QByteArray& b = output.front().bytes;
        const ssize_t n = ::write(master, b.constData(), static_cast<size_t>(b.size()));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                return;
            output.pop_front();  // the line is gone; drop the reply
            continue;
        }
        if (n < b.size()) {
            b.remove(0, n);
            return;
        }
        const std::uint64_t id = output.front().frameId;
        output.pop_front();
        if (id)
            replyWritten(id);
    }
    if (output.empty())
        replayingBacklog = false;
}

void Simulator::Impl::replyWritten(std::uint64_t frameId)
{
    const double now = std::chrono::duration<double>(Clock::now() - started).count();
    std::lock_guard lock(m);
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (it->id == frameId) {
            it->replyDone = now;
            break;
        }
}

Simulator::Reply Simulator::answer(int command, char letter, const QByteArray& payload)
{
    std::lock_guard lock(d->m);
    Reply r;
    r.letter = letter;
    auto error = [] { return Reply{'E', {}, false}; };
    switch (command) {
    case 1: {  // registration list: entries below start, newest first, at most count
        if (payload.size() < 3)
            return error();
        qint64 start = 0, count = 0;
        if (!parseHex(payload.left(payload.size() - 2), start) || !parseHex(payload.right(2), count))
            return error();
        std::vector<const Registration*> below;
        for (const auto& reg : d->registrations)
            if (reg.index < start)
                below.push_back(&reg);
        std::sort(below.begin(), below.end(), [](auto a, auto b) { return a->index > b->index; });
        if (static_cast<qint64>(below.size()) > count)
            below.resize(static_cast<std::size_t>(count));
        for (auto reg : below)
            r.payload += listRecord(*reg);
        r.payload += hexUpper(static_cast<qint64>(below.size()), 2);
        return r;
    }
    case 2:
    case 15: {  // memory block: registration, position, count, trailer "0"
        const auto request = parseMemoryRequest(command, payload);
        if (!request)
            return error();
        // Command 2 reaches five hex digits of memory; beyond that only command 15 does.
        if (command == 2 && request->position > 0xFFFFF)
            return error();
        const Registration* found = nullptr;
        for (const auto& x : d->registrations)
            if (x.index == request->registration && x.transferable())
                found = &x;
        if (!found)
            return error();
        // The header request asks 192 bytes at 192: the instrument answers with page 0's header.
        const bool header = request->position == PageHeaderSize && request->count == PageHeaderSize;
        const qint64 from = header ? 0 : request->position;
        const QByteArray bytes = from < found->memory.size() ? found->memory.mid(from, request->count) : QByteArray();
        r.payload = bytes + hexUpper(bytes.size(), 3);
        return r;
    }
    case 3: {
        if (payload == "0") {
            r.payload = QDateTime::currentDateTime().addMSecs(d->clockOffsetMs).toString("yyyyMMddHHmmss").toLatin1();
            return r;
        }
        if (payload.size() == 15 && payload[0] == '1') {
            if (d->clockLocked)
                return error();
            const QDateTime when = QDateTime::fromString(QString::fromLatin1(payload.mid(1)), "yyyyMMddHHmmss");
            if (!when.isValid())
                return error();
            d->clockOffsetMs = QDateTime::currentDateTime().msecsTo(when);
            return r;
        }
        return error();
    }
    case 4: r.payload = d->config.header.calibration.toString("yyyyMMdd").toLatin1(); return r;
    case 7:
        if (payload == "0") {
            r.payload = hexUpper(d->regSeconds, 2);
            r.payload +=
                firmwareAbove125(d->firmware) ? hexUpper(d->regFrequencyHz, 4) : hexUpper(d->regFrequencyHz / 1000, 2);
            return r;
        }
        if (payload.startsWith('1'))
            return r;
        return error();
    case 8:
        if (payload == "0") {
            for (float t : d->thresholds)
                r.payload += floatHex(t);
            return r;
        }
        if (payload.size() == 33 && payload[0] == '1') {
            for (int c = 0; c < 4; ++c) {
                std::uint32_t v = 0;
                for (int j = 0; j < 4; ++j) {
                    qint64 b = 0;
                    if (!parseHex(payload.mid(1 + 8 * c + 2 * j, 2), b))
                        return error();
                    v |= static_cast<std::uint32_t>(b) << (8 * j);
                }
                std::memcpy(&d->thresholds[static_cast<std::size_t>(c)], &v, 4);
            }
            return r;
        }
        return error();
    case 9: r.payload = QByteArray(d->clockLocked ? "1" : "0") + "0" + hexUpper(d->batteryMv, 4); return r;
    case 13:
        if (!d->config.replyToDisconnect)
            r.silent = true;
        return r;
    case 14: r.payload = "  " + d->firmware; return r;
    default: return error();  // 5, 6, 10, 11, 12: never sent by the program
    }
}

void Simulator::addFault(const FaultRule& rule)
{
    std::lock_guard lock(d->m);
    d->faults.push_back({rule, 0});
}

void Simulator::clearFaults()
{
    std::lock_guard lock(d->m);
    d->faults.clear();
}

void Simulator::endStall()
{
    const long long now = clockNs(Clock::now());
    if (d->stalledUntilNs > now)
        d->stalledUntilNs = now;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto r = ::write(d->wake, &one, sizeof one);
}

void Simulator::pullCable(int ms)
{
    d->pullCable(Clock::now(), ms);
}

bool Simulator::cablePulled() const
{
    return d->cableOut();
}

void Simulator::plugCable()
{
    d->cableOutUntilNs = 0;
}

int Simulator::unheardRequests() const
{
    return d->unheard;
}

void Simulator::setPacing(bool atWireSpeed)
{
    std::lock_guard lock(d->m);
    d->paced = atWireSpeed;
}

void Simulator::setAnsweredRate(qint32 baudRate)
{
    std::lock_guard lock(d->m);
    d->answeredRate = baudRate;
}

QList<RecordedFrame> Simulator::frames() const
{
    std::lock_guard lock(d->m);
    return d->frames;
}

void Simulator::clearFrames()
{
    std::lock_guard lock(d->m);
    d->frames.clear();
}

bool Simulator::waitForFrames(int count, int timeoutMs) const
{
    std::unique_lock lock(d->m);
    return d->framesChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return d->frames.size() >= count; });
}

int Simulator::violations() const
{
    std::lock_guard lock(d->m);
    return d->violations;
}

QByteArray Simulator::lastReply() const
{
    std::lock_guard lock(d->m);
    return d->lastReply;
}

std::vector<Registration> Simulator::registrations() const
{
    std::lock_guard lock(d->m);
    return d->registrations;
}

void Simulator::setRegistrations(std::vector<Registration> list)
{
    for (auto& reg : list)
        if (reg.transferable() && reg.memory.isEmpty())
            buildMemory(reg, d->config.header);
    std::lock_guard lock(d->m);
    d->registrations = std::move(list);
}

QByteArray Simulator::memoryImage(int registrationIndex) const
{
    std::lock_guard lock(d->m);
    for (const auto& r : d->registrations)
        if (r.index == registrationIndex)
            return r.memory;
    return {};
}

std::vector<std::int16_t> Simulator::sampleCodes(int registrationIndex) const
{
    std::lock_guard lock(d->m);
    for (const auto& r : d->registrations)
        if (r.index == registrationIndex)
            return r.codes;
    return {};
}

QDateTime Simulator::clock() const
{
    std::lock_guard lock(d->m);
    return QDateTime::currentDateTime().addMSecs(d->clockOffsetMs);
}

void Simulator::setClock(const QDateTime& when)
{
    std::lock_guard lock(d->m);
    d->clockOffsetMs = QDateTime::currentDateTime().msecsTo(when);
}

void Simulator::setClockLocked(bool locked)
{
    std::lock_guard lock(d->m);
    d->clockLocked = locked;
}

void Simulator::setBattery(int millivolts)
{
    std::lock_guard lock(d->m);
    d->batteryMv = millivolts;
}

void Simulator::setFirmware(const QByteArray& version)
{
    std::lock_guard lock(d->m);
    d->firmware = version;
}

void Simulator::setThresholds(const std::array<float, 4>& vtlMic)
{
    std::lock_guard lock(d->m);
    d->thresholds = vtlMic;
}

void Simulator::setRegistrationSettings(int seconds, int frequencyHz)
{
    std::lock_guard lock(d->m);
    d->regSeconds = seconds;
    d->regFrequencyHz = frequencyHz;
}

}  // namespace sim
