#pragma once
// An AT modem in front of the simulated instrument. In command mode it collects lines up to CR (LF ignored),
// echoes them while E1, and answers "OK" or "ERROR" (under V0 "0" or "4", each with CR LF); it records every
// line. "AT&F" and "ATZ" bring back E1 V1. A dial ("ATD...") gets the chosen outcome after a short delay: by
// default "CONNECT <rate>" and then the carrier. Online, the program's bytes pass to the instrument and its
// replies back; "+++" (no guard time), "ATH", DTR off and the port's close hang up, and the carrier drops on
// request. All delays are in link seconds, scaled like the program's link clock.
//
// The simulator's serving thread feeds it and asks it for what is due; tests may change it and read the
// carrier from any thread.
#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace sim {

enum class DialOutcome {
    Connect,                // "CONNECT <rate>", then the carrier: online
    ConnectWithoutCarrier,  // "CONNECT <rate>", online, but the carrier never comes up
    Carrier,                // "CARRIER <rate>", then the carrier: online
    NoDialtone,             // "NO DIALTONE"
    NoDialTone,             // "NO DIAL TONE"
    Busy,                   // "BUSY"
    Error,                  // "ERROR"
    NoCarrier,              // "NO CARRIER"
    NoAnswer,               // "NO ANSWER"
    Silence,                // nothing at all
    Chatter,                // `chatterBytes` of line noise, no result, no carrier
};

// The outcome named as on the simulator's command line: "connect", "no-dial-tone", "silence", ...
std::optional<DialOutcome> parseDialOutcome(const QString& name);

// What a command line gets instead of "OK".
enum class AtAnswer { Ok, Error, Silence };
struct AtRule {
    QByteArray contains;  // a line holding this text (any line when empty)
    AtAnswer answer = AtAnswer::Ok;
    int times = -1;  // lines to answer so; -1 = every one
};

struct ModemConfig {
    DialOutcome dial = DialOutcome::Connect;
    int connectRate = 9600;       // the rate the CONNECT and CARRIER messages name
    double dialSeconds = 2;       // link seconds from the dial to its result
    double carrierSeconds = 0.5;  // link seconds from CONNECT or CARRIER to the carrier
    double timeScale = 1;         // link seconds per real second: the program's link-clock rate
    int chatterBytes = 9000;
};

class Modem {
public:
    using Clock = std::chrono::steady_clock;

    explicit Modem(ModemConfig config = {});
    ~Modem();
    Modem(const Modem&) = delete;
    Modem& operator=(const Modem&) = delete;

    // ---- The line (the simulator's serving thread) ----
    // Bytes from the program. Command mode: collected, echoed and answered into `toProgram`. Online: what
    // passes on to the instrument is returned.
    QByteArray fromProgram(const QByteArray& bytes, QByteArray& toProgram);
    // What is due by now (dial results, carrier changes, messages of a hang-up) for the program.
    QByteArray due();
    std::optional<Clock::time_point> nextDue() const;
    // The instrument answered a request of this command; the carrier may be set to drop after it.
    void instrumentReplied(int command);
    // The program's line settings: rate 0 is how a closed port leaves the line, so it counts as DTR off.
    void lineRate(std::int32_t rate);
    // Called when a test's change makes something due at once, so the serving thread wakes.
    void setWake(std::function<void()> wake);

    // ---- State (any thread) ----
    bool online() const;   // bytes pass between the program and the instrument
    bool carrier() const;  // carrier detect
    bool dtr() const;
    std::uint64_t connection() const;  // running number of the connections made, 0 before the first
    QList<QByteArray> lines() const;   // every command line received, without its CR
    QByteArray dialled() const;        // the number of the last dial command ("ATDT" + it)

    // ---- What the test asks for ----
    void setDtr(bool on);  // off hangs up
    void setDialOutcome(DialOutcome outcome);
    void addRule(const AtRule& rule);  // the first rule that matches a line answers it
    void clearRules();
    void dropCarrier();  // the far end hangs up: the carrier drops, "NO CARRIER"
    // The carrier drops once the instrument has answered `count` more requests of `command` (0 = any).
    void dropCarrierAfter(int command, int count);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace sim
