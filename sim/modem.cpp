/*
 * Plays an AT modem between the program's port and the instrument. Bytes from the program enter
 * fromProgram: offline they build command lines that are echoed and answered, online they are
 * returned for the instrument. Dialling only queues timed events; the caller asks nextDue when to
 * come back, and due then hands out the texts and switches the modem online. One mutex guards the
 * state: the public methods take it, the methods of Impl expect it to be held.
 */
#include "sim/modem.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace sim {
namespace {

constexpr int MaxLine = 256;  // a longer command line is cut, as a modem's buffer would

struct ResultCode {
    const char* text;
    const char* number;  // under V0
};

constexpr ResultCode kOk{"OK", "0"};
constexpr ResultCode kConnect{"CONNECT", "1"};
constexpr ResultCode kNoCarrier{"NO CARRIER", "3"};
constexpr ResultCode kError{"ERROR", "4"};
// Two spellings of the same result. They share a number, so under V0 the program cannot tell them
// apart.
constexpr ResultCode kNoDialtone{"NO DIALTONE", "6"};
constexpr ResultCode kNoDialTone{"NO DIAL TONE", "6"};
constexpr ResultCode kBusy{"BUSY", "7"};
constexpr ResultCode kNoAnswer{"NO ANSWER", "8"};
constexpr ResultCode kCarrier{"CARRIER", "40"};

}  // namespace

// The name must match exactly, upper and lower case included.
std::optional<DialOutcome> parseDialOutcome(const QString& name)
{
    static const std::pair<const char*, DialOutcome> names[] = {
        {"connect", DialOutcome::Connect},
        {"connect-without-carrier", DialOutcome::ConnectWithoutCarrier},
        {"carrier", DialOutcome::Carrier},
        {"no-dialtone", DialOutcome::NoDialtone},
        {"no-dial-tone", DialOutcome::NoDialTone},
        {"busy", DialOutcome::Busy},
        {"error", DialOutcome::Error},
        {"no-carrier", DialOutcome::NoCarrier},
        {"no-answer", DialOutcome::NoAnswer},
        {"silence", DialOutcome::Silence},
        {"chatter", DialOutcome::Chatter},
    };
    for (const auto& [text, outcome] : names)
        if (name == QLatin1String(text))
            return outcome;
    return std::nullopt;
}

// The mutex is not recursive, so a method in here that locked it again would hang its public
// caller.
struct Modem::Impl {
    // Text goes to the program; the other two carry no text and only change the state when due
    // reaches them.
    enum class EventKind { Text, Online, CarrierOn };
    struct Event {
        Clock::time_point at;
        EventKind kind;
        QByteArray text;
    };

    ModemConfig config;
    mutable std::mutex m;
    // Called with the mutex held, so it must not call back into the modem.
    std::function<void()> wake;

    QByteArray line;
    bool echo = true;
    bool verbose = true;
    bool isOnline = false;
    // Kept apart from isOnline: the carrier comes later than the connection, or not at all with
    // ConnectWithoutCarrier.
    bool carrierOn = false;
    bool dtrOn = false;
    std::int32_t lastRate = 0;
    // Goes up with each connection and is not reset by a hang-up, so a caller can tell a new call
    // from the one before.
    std::uint64_t connections = 0;
    // Pluses held back while online, until it is clear whether they are the escape.
    int plusRun = 0;
    QList<QByteArray> lines;
    QByteArray number;
    struct ActiveRule {
        AtRule rule;
        int used = 0;
    };
    std::vector<ActiveRule> rules;
    std::deque<Event> events;  // in time order
    QByteArray outbox;         // due at once
    // 0 lets a reply to any command count.
    int dropCommand = -1;      // -1: no drop asked for
    int dropCount = 0;

    // Shortens a time by the scale: 3 seconds at a scale of 10 become 0.3. A scale of 0 or less
    // counts as 1, which also avoids dividing by zero.
    Clock::duration link(double seconds) const
    {
        const double scale = config.timeScale > 0 ? config.timeScale : 1.0;
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds / scale));
    }

    // The form follows the setting at the moment of the call, so a dial result keeps the form that
    // held when the number was dialled. Under V0 the suffix is left out.
    QByteArray result(const ResultCode& code, const QByteArray& suffix = {}) const
    {
        if (!verbose)
            return QByteArray(code.number) + "\r\n";
        return "\r\n" + QByteArray(code.text) + suffix + "\r\n";
    }

    void at(Clock::time_point when, EventKind kind, QByteArray text = {})
    {
        auto it = events.begin();
        // Events of equal time keep the order in which they were queued. dial relies on this: the
        // CONNECT text has to go out before the modem is online.
        while (it != events.end() && it->at <= when)
            ++it;
        events.insert(it, Event{when, kind, std::move(text)});
    }

    void hangUp()
    {
        isOnline = false;
        carrierOn = false;
        plusRun = 0;
        // Without this a call still being dialled would connect after the hang-up.
        events.clear();
    }

    void defaults()
    {
        echo = true;
        verbose = true;
    }

    // The first rule that fits answers and uses up one of its times; a used-up rule is passed
    // over, so a later one can take its place. An empty text fits each command, and negative times
    // mean no limit.
    std::optional<AtAnswer> ruleFor(const QByteArray& command)
    {
        for (auto& r : rules) {
            if (!r.rule.contains.isEmpty() && !command.contains(r.rule.contains))
                continue;
            if (r.rule.times >= 0 && r.used >= r.rule.times)
                continue;
            ++r.used;
            return r.rule.answer;
        }
        return std::nullopt;
    }

    // Carries out a command line: E, V, &F and Z change the settings, H hangs up, D dials with the rest of
    // the line (true: the dial's outcome answers for it). Extended commands ("+...") end the scan.
    bool apply(const QByteArray& body)
    {
        for (qsizetype i = 0; i < body.size(); ++i) {
            const char c = QChar::fromLatin1(body[i]).toUpper().toLatin1();
            const auto digit = [&]() -> int {
                // Takes one digit and moves i onto it. A missing digit counts as 0, so "E" is the
                // same as "E0".
                return i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '9' ? body[++i] - '0' : 0;
            };
            if (c == '+')
                return false;
            // The rest of the line is the number, so its letters must not be scanned as commands.
            if (c == 'D') {
                dial(body.mid(i));
                return true;
            }
            if (c == 'E')
                echo = digit() != 0;
            else if (c == 'V')
                verbose = digit() != 0;
            else if (c == 'Z')
                defaults();
            else if (c == 'H')
                hangUp();
            else if (c == '&' && i + 1 < body.size()) {
                // The letter after '&' is consumed even when it is not F, and its digit below;
                // otherwise the D of "&D2" would start a dial.
                if (QChar::fromLatin1(body[++i]).toUpper() == QLatin1Char('F'))
                    defaults();
                digit();
            }
        }
        // Letters without a meaning here were passed over, so a line such as "ATX4" still gets its
        // OK.
        return false;
    }

    void dial(const QByteArray& body)
    {
        // The body still begins with the D. One T or P after it is dropped, so "DT123" leaves
        // "123".
        number = body.mid(1);
        if (!number.isEmpty() && (number[0] == 'T' || number[0] == 't' || number[0] == 'P' || number[0] == 'p'))
            number.remove(0, 1);
        const auto when = Clock::now() + link(config.dialSeconds);
        const QByteArray rate = " " + QByteArray::number(config.connectRate);
        // The outcomes that fail queue a text at most, and the modem stays offline and goes on
        // taking commands.
        switch (config.dial) {
        case DialOutcome::Connect:
            at(when, EventKind::Text, result(kConnect, rate));
            at(when, EventKind::Online);
            at(when + link(config.carrierSeconds), EventKind::CarrierOn);
            break;
        case DialOutcome::ConnectWithoutCarrier:
            at(when, EventKind::Text, result(kConnect, rate));
            at(when, EventKind::Online);
            break;
        case DialOutcome::Carrier:
            at(when, EventKind::Text, result(kCarrier, rate));
            at(when, EventKind::Online);
            at(when + link(config.carrierSeconds), EventKind::CarrierOn);
            break;
        case DialOutcome::NoDialtone: at(when, EventKind::Text, result(kNoDialtone)); break;
        case DialOutcome::NoDialTone: at(when, EventKind::Text, result(kNoDialTone)); break;
        case DialOutcome::Busy: at(when, EventKind::Text, result(kBusy)); break;
        case DialOutcome::Error: at(when, EventKind::Text, result(kError)); break;
        case DialOutcome::NoCarrier: at(when, EventKind::Text, result(kNoCarrier)); break;
        case DialOutcome::NoAnswer: at(when, EventKind::Text, result(kNoAnswer)); break;
        case DialOutcome::Silence: break;
        case DialOutcome::Chatter: {
            // Noise in lines of 64, none of them a result code, in pieces a few milliseconds apart.
            const QByteArray noiseLine = QByteArray(62, '~') + "\r\n";
            QByteArray noise;
            while (noise.size() < config.chatterBytes)
                noise += noiseLine;
            noise.truncate(config.chatterBytes);
            // 3000 bytes go out as 1024, 1024 and 952, at 0, 5 and 10 ms. These gaps are not
            // shortened by the time scale.
            for (qsizetype from = 0, piece = 0; from < noise.size(); from += 1024, ++piece)
                at(when + std::chrono::milliseconds(5 * piece), EventKind::Text, noise.mid(from, 1024));
            break;
        }
        }
    }

    void command(const QByteArray& text, QByteArray& out)
    {
        if (text.isEmpty())
            return;
        // Recorded before the test for AT, so lines() also shows what the modem ignored. Empty
        // lines are left out.
        lines.append(text);
        if (text.size() < 2 || QByteArray(text.left(2)).toUpper() != "AT")
            return;  // not for the modem
        const QByteArray body = text.mid(2);
        // Asked before the line is carried out: a command answered by a rule changes no setting
        // and dials nothing. No rule compares equal to neither answer and falls through.
        const std::optional<AtAnswer> rule = ruleFor(text);
        if (rule == AtAnswer::Silence)
            return;
        if (rule == AtAnswer::Error) {
            out += result(kError);
            return;
        }
        // The OK is written after the settings changed, so "ATV0" is already answered with "0".
        if (!apply(body))
            out += result(kOk);
    }

    void dropCarrierNow()
    {
        if (!isOnline && !carrierOn)
            return;
        hangUp();
        // Goes to the outbox after hangUp has cleared the events. The caller may be asleep until a
        // later event or for good, hence the wake.
        outbox += result(kNoCarrier);
        if (wake)
            wake();
    }
};

Modem::Modem(ModemConfig config) : d(std::make_unique<Impl>())
{
    d->config = config;
}

Modem::~Modem() = default;

// Returns what is meant for the instrument and appends echo and results to toProgram. The state
// can change within one block: in "+++ATH" with a carriage return the first three end the call and
// the rest is read as a command.
QByteArray Modem::fromProgram(const QByteArray& bytes, QByteArray& toProgram)
{
    std::lock_guard lock(d->m);
    QByteArray passed;
    for (const char c : bytes) {
        if (d->isOnline) {
            if (c == '+') {
                if (++d->plusRun == 3) {
                    // The escape, at once: no guard time around it.
                    d->hangUp();
                    toProgram += d->result(kOk);
                }
                continue;
            }
            // Fewer than three pluses were ordinary data and go out ahead of the character that
            // followed: "a++b" arrives whole. A run at the end of a block waits for the next one.
            passed += QByteArray(d->plusRun, '+');
            d->plusRun = 0;
            passed += c;
            continue;
        }
        // Only the carriage return ends a line, so a line feed after it is dropped without an
        // echo.
        if (c == '\n')
            continue;
        // Echoed before the command runs, so the result follows the typed line, and the line that
        // turns the echo off is itself still echoed.
        if (d->echo)
            toProgram += c;
        if (c == '\r') {
            d->command(d->line, toProgram);
            d->line.clear();
        } else if (d->line.size() < MaxLine) {
            d->line += c;
        }
    }
    return passed;
}

QByteArray Modem::due()
{
    std::lock_guard lock(d->m);
    // The outbox is emptied as it is taken, so a text goes out once.
    QByteArray out = std::exchange(d->outbox, QByteArray());
    const auto now = Clock::now();
    // The events are in time order, so the first one still ahead ends the loop.
    while (!d->events.empty() && d->events.front().at <= now) {
        Impl::Event e = std::move(d->events.front());
        d->events.pop_front();
        switch (e.kind) {
        case Impl::EventKind::Text: out += e.text; break;
        case Impl::EventKind::Online:
            d->isOnline = true;
            d->plusRun = 0;
            ++d->connections;
            break;
        case Impl::EventKind::CarrierOn: d->carrierOn = true; break;
        }
    }
    return out;
}

// A filled outbox is due at once, whatever the events say; nullopt means that nothing is waiting.
std::optional<Modem::Clock::time_point> Modem::nextDue() const
{
    std::lock_guard lock(d->m);
    if (!d->outbox.isEmpty())
        return Clock::now();
    if (d->events.empty())
        return std::nullopt;
    return d->events.front().at;
}

void Modem::instrumentReplied(int command)
{
    std::lock_guard lock(d->m);
    if (d->dropCommand < 0 || (d->dropCommand != 0 && d->dropCommand != command))
        return;
    // With a count of 3 the first two matching replies only count down and the third drops the
    // carrier. A count of 1 or less drops it at the first.
    if (--d->dropCount > 0)
        return;
    // Disarmed first, so one request drops the carrier once.
    d->dropCommand = -1;
    d->dropCarrierNow();
}

void Modem::lineRate(std::int32_t rate)
{
    bool changed = false;
    {
        std::lock_guard lock(d->m);
        // Only the step between no rate and some rate matters: going from 9600 to 57600 leaves the
        // call alone, going to 0 drops DTR.
        changed = (rate > 0) != (d->lastRate > 0);
        d->lastRate = rate;
    }
    // setDtr takes the mutex itself, so it is called after the block above has released it.
    if (changed)
        setDtr(rate > 0);
}

void Modem::setWake(std::function<void()> wake)
{
    std::lock_guard lock(d->m);
    d->wake = std::move(wake);
}

bool Modem::online() const
{
    std::lock_guard lock(d->m);
    return d->isOnline;
}

bool Modem::carrier() const
{
    std::lock_guard lock(d->m);
    return d->carrierOn;
}

bool Modem::dtr() const
{
    std::lock_guard lock(d->m);
    return d->dtrOn;
}

std::uint64_t Modem::connection() const
{
    std::lock_guard lock(d->m);
    return d->connections;
}

QList<QByteArray> Modem::lines() const
{
    std::lock_guard lock(d->m);
    return d->lines;
}

QByteArray Modem::dialled() const
{
    std::lock_guard lock(d->m);
    return d->number;
}

void Modem::setDtr(bool on)
{
    std::lock_guard lock(d->m);
    // Only the fall from on to off ends the call; repeating the same state has no effect.
    if (!on && d->dtrOn) {
        // The program let go of the line: whatever call there was ends, and a half-typed line with it.
        d->hangUp();
        d->line.clear();
    }
    d->dtrOn = on;
}

// Applies from the next dial on; a call already queued keeps its events.
void Modem::setDialOutcome(DialOutcome outcome)
{
    std::lock_guard lock(d->m);
    d->config.dial = outcome;
}

// Rules are tried in the order they were added, each with its own count of uses.
void Modem::addRule(const AtRule& rule)
{
    std::lock_guard lock(d->m);
    d->rules.push_back({rule, 0});
}

void Modem::clearRules()
{
    std::lock_guard lock(d->m);
    d->rules.clear();
}

void Modem::dropCarrier()
{
    std::lock_guard lock(d->m);
    d->dropCarrierNow();
}

// Replaces an earlier request. Nothing happens here yet; instrumentReplied does the counting and
// the drop.
void Modem::dropCarrierAfter(int command, int count)
{
    std::lock_guard lock(d->m);
    d->dropCommand = command;
    d->dropCount = count;
}

}  // namespace sim
