#pragma once
// The simulated instrument on the master side of a pseudo-terminal. The program under test opens the
// slave device (start() returns its path) as its serial port. A thread of its own serves the line:
// it collects request frames (":" ... CR LF), checks address, length and checksum, records every request,
// and answers as the instrument does, echoing the sequence digit. It answers only while the line runs at
// its configured rate (read from the pty with tcgetattr). Faults can be injected per command or per frame.
#include "sim/modem.h"
#include "sim/registrations.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace sim {

struct Config {
    std::int16_t serial = 1234;      // address "9001" + serial padded to four digits
    qint32 baudRate = 57600;         // answers only at this rate; 0 = at any rate
    bool noiseAtOtherRates = false;  // at another rate, a few bytes of noise instead of silence
    bool paceAtWireSpeed = false;    // requests and replies take their wire time: 10 bits per byte of the rate
    QString symlink;                 // optional link to the slave device (an existing file is never replaced)
    QByteArray firmware = "1_3_0";   // identification (command 14); above 1.2.5 command 7 reports Hz
    bool clockLocked = false;        // the instrument refuses clock setting
    bool replyToDisconnect = true;   // answer the "R" frame with an empty "R" reply
    bool withLargeEvent = true;      // hold an event of 2^17 samples per channel
    std::uint32_t seed = 1;          // faults with a probability repeat with the same seed
    HeaderInfo header;               // serial is taken from `serial`
    // An AT modem in front of the instrument. The instrument then answers at any line rate, only while the
    // modem is online, and only once it has seen a run of "A" outside a frame since the modem connected.
    std::optional<ModemConfig> modem{};
};

enum class Fault {
    BadChecksum,   // checksum field off by one
    BadStart,      // first byte not ":" (length right)
    DropBytes,     // `param` bytes (default 1) left out of the payload area: the reply never completes
    ExtraBytes,    // `param` bytes (default 3) after the frame, in the same write
    Split,         // reply in `param` pieces (default 3), `delayMs` apart (default 20)
    WrongLetter,   // intact reply with another letter (`letter`, default the other case)
    ErrorReply,    // intact "E" reply with an empty payload
    Silence,       // no reply
    Delay,         // the reply after `delayMs`
    Garbage,       // `param` bytes (default 8) of noise instead of a reply
    CorruptByte,   // one byte changed on the way (payload byte `param`, default the middle one): bad checksum
    ShortBlock,    // memory block (commands 2, 15) with only the first `param` bytes asked (0 = none); the
                   // count at its end tells the bytes really sent
    CountOff,      // memory block whose count at its end differs by `param` (may be negative) from the bytes sent
    Payload,       // intact reply carrying `payload` instead of the instrument's answer
    Stall,         // the instrument stops for `delayMs` (as under SIGSTOP; endStall() ends it sooner): it reads
                   // nothing and sends nothing; then it answers this request and every one that piled up
                   // meanwhile, in order, frame after frame at the line's speed
    LoseAnswer,    // the instrument answers, but the answer is lost on its way back: only its first `param` bytes
                   // (default none) reach the program
    PullCable,     // the cable is pulled at this request for `delayMs` (or until plugCable()): nothing is heard or
                   // answered, this request included, and answers on their way are lost
    PullAtAnswer,  // the instrument answers, and the cable is pulled as that answer starts out, for `delayMs` (or
                   // until plugCable()): it and every answer due meanwhile are lost, sent at the line's pace into the
                   // pulled cable (in a backlog, the instrument goes on answering what it heard before), and nothing
                   // sent meanwhile is heard
};

struct FaultRule {
    Fault fault = Fault::Silence;
    int command = 0;  // 1..15; 0 = any request
    int skip = 0;     // matching requests to leave alone first
    int times = 1;    // matching requests to affect; -1 = every one
    int param = 0;
    int delayMs = 0;
    char letter = 0;
    double probability = 1.0;  // chance that a request inside the window really gets the fault
    QByteArray payload{};      // for Fault::Payload
};

struct RecordedFrame {
    QByteArray bytes;    // the whole frame as received
    bool valid = false;  // address, length field and checksum right
    QString problem;     // why not
    int command = 0;     // from the letter; 0 = unknown letter
    char sequence = 0;
    char letter = 0;
    QByteArray payload;
    qint32 rate = 0;               // line rate when the frame was complete
    double time = 0;               // seconds since start()
    bool answered = false;         // a reply (or injected noise, or what arrives of a lost one) went out
    std::optional<Fault> fault{};  // the fault applied to the reply
    double replyDone = 0;          // seconds since start() when the reply's last byte was written; 0 = not yet
    std::uint64_t id = 0;          // running number of the request since start()
};

// A memory request (commands 2 and 15) read from the right: registration, position, count, trailer "0".
struct MemoryRequest {
    int registration = 0;
    qint64 position = 0;
    int count = 0;
    bool longPosition = false;  // 11-digit position (command 15 with the long layout)
};
std::optional<MemoryRequest> parseMemoryRequest(int command, const QByteArray& payload);

class Simulator {
public:
    explicit Simulator(Config config = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pty and starts serving; returns the slave device path (empty on failure, also when the
    // symlink cannot be placed).
    QString start();
    void stop();
    QString devicePath() const;
    // True while an exchange is under way: a request on its way to the simulator or being answered, output due
    // but not yet written, or bytes written that the program has not read yet (bytes still crossing the pty
    // count) unless they have lain there unchanged for half a second: such bytes are none the program is
    // reading. Output scheduled for later (a delay, a split reply's gap, the next frame of a paced backlog) does not
    // count until it is due; the rest of a paced frame partly on the line does. Meant for the program's thread: each
    // call compares with the one before.
    bool lineBusy() const;
    QByteArray address() const;  // "9001" + serial padded to four digits
    Modem* modem() const;        // the modem in front of the instrument; nullptr without one
    const HeaderInfo& headerInfo() const;

    void addFault(const FaultRule& rule);
    void clearFaults();
    void setPacing(bool atWireSpeed);
    // Ends a stall now (a stopped instrument goes on, as after SIGCONT); nothing happens without one.
    void endStall();
    // Pulls the cable for `ms` milliseconds (-1 = until plugCable()): requests never reach the instrument, and
    // answers on their way, or due meanwhile, never reach the program. plugCable() puts it back now.
    void pullCable(int ms = -1);
    void plugCable();
    // Whether the cable is out now.
    bool cablePulled() const;
    // Requests the program sent while the cable was out: never heard, so not in frames().
    int unheardRequests() const;
    void setAnsweredRate(qint32 baudRate);  // 0 = any

    QList<RecordedFrame> frames() const;
    void clearFrames();
    bool waitForFrames(int count, int timeoutMs) const;  // true when at least count frames are recorded
    int violations() const;                              // invalid frames so far
    QByteArray lastReply() const;                        // bytes of the last reply sent

    // Instrument state.
    std::vector<Registration> registrations() const;
    // Replaces the list; a transferable entry without memory gets it built from headerInfo().
    void setRegistrations(std::vector<Registration> list);
    QByteArray memoryImage(int registrationIndex) const;  // empty when unknown
    std::vector<std::int16_t> sampleCodes(int registrationIndex) const;
    QDateTime clock() const;
    void setClock(const QDateTime& when);
    void setClockLocked(bool locked);
    void setBattery(int millivolts);
    void setFirmware(const QByteArray& version);
    void setThresholds(const std::array<float, 4>& vtlMic);  // command 8 order: V, T, L, Mic
    void setRegistrationSettings(int seconds, int frequencyHz);

    // The payload the instrument answers to a request (letter and payload), without faults; exposed
    // for tests of the simulator itself.
    struct Reply {
        char letter = 0;
        QByteArray payload;
        bool silent = false;
    };
    Reply answer(int command, char letter, const QByteArray& payload);
    static QByteArray replyFrame(const QByteArray& address, char sequence, char letter, const QByteArray& payload);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Checksum of the frame layer: the negated byte sum modulo 256.
std::uint8_t checksum(const QByteArray& bytes);
int commandForLetter(char letter);  // 1..15, 0 when unknown
char letterForCommand(int command);

}  // namespace sim
