#pragma once
// The instrument's frame layer: request and reply frames, the checksum, the sequence digit, the table of
// the 15 commands, sending, draining, collecting and checking a reply, the time-out clock, and the
// transaction `doCommand` that ties them together. State lives in `prot::state` (linkstate.h), the reply
// in RXInput / RXData (bytevector.h).
//
// Request:  ":" address seq letter LL payload CC CR LF      (LL two hex digits, 17 + n bytes)
// Reply:    ":" address seq letter LLLL payload CC CR LF    (LLLL four hex digits, LEN + 19 bytes)
// CC = the negated sum of every byte before it, modulo 256, as two upper-case hex digits.
#include "comm/link/bytevector.h"
#include "comm/link/linkstate.h"
#include "comm/link/replyrule.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace prot {

constexpr int ReplyOverhead = 19;     // bytes of a reply around its payload
constexpr int LengthUnknown = 32767;  // receiveFrame's count before the length field is in
constexpr int WrongLetterBound = 10;  // wrong-letter replies in a row resent for free

// Pure codec helpers.
std::uint8_t frameChecksum(const QByteArray& bytes);  // negated byte sum modulo 256

// What the bytes of a reply collected so far (from the frame's start) amount to.
enum class ReplyState {
    Incomplete,   // more bytes to come
    Complete,     // an intact frame answering the request awaited: letter and payload (bytes may follow that
                  // start another frame: `length` is less than the bytes collected)
    BadStart,     // complete, but not starting with ":"
    BadChecksum,  // complete, but its checksum field disagrees with its bytes
    TooLong,      // more bytes than its length field announces, and they start no frame
    BadLength,    // a length field that is no upper-case hex number, or a frame beyond the receive buffer
    LateAnswer,   // an intact frame answering an earlier request, whatever follows it
    Uncertain,    // an intact frame with the awaited digit that may also answer an earlier request asking something
                  // else: held back, never taken (replyrule.h)
};
struct ParsedReply {
    ReplyState state = ReplyState::Incomplete;
    int length = LengthUnknown;  // the whole frame's length, once its length field is in (16 bytes)
    bool intact = false;         // the frame is whole, starts with ":" and its checksum fits
    char letter = 0;             // intact: the reply's letter
    char sequence = 0;           // intact: the sequence digit the instrument echoed
    QByteArray payload;          // intact: its payload
    int sentChecksum = 0;        // intact, BadChecksum: the checksum field as the instrument wrote it
    int computedChecksum = 0;    // and the checksum of the frame's bytes
    FrameJudgement judgement;    // intact: what the reply rule makes of it, and the request it may answer
};
// The reply check as a pure function of the bytes: the receive loop asks it after every read. An intact frame is
// judged by the reply rule (replyrule.h) against the request awaited.
ParsedReply parseReply(const QByteArray& bytes, const Awaited& awaited = {});
// The sequence digit of a request frame (the character after the address); 0 for no frame.
char requestSequence(const QByteArray& frame);
// The command letter of a request frame; 0 for no frame.
char requestLetter(const QByteArray& frame);
// What a request frame asks: the frame from its letter up to the checksum; empty for no frame.
QByteArray requestQuestion(const QByteArray& frame);

// Builds the request frame for payload and letter, taking the next sequence digit.
QByteArray buildFrame(const QByteArray& payload, const QByteArray& letter);
// Fills letter, attempts, overhead and timeout for cmd 1..15 and clears ProtError; other numbers leave
// the outputs unchanged.
void getCommandParams(std::int16_t cmd, QByteArray& letter, std::int16_t& attempts, std::int16_t& overhead,
                      double& timeout);
// The letter of command cmd 1..15; 0 for other numbers.
char commandLetter(std::int16_t cmd);
void sendFrame(const QByteArray& frame, std::int16_t& status);
void readInput();
void receiveFrame(int& count);
void startTimeout(double& start);
void checkTimeout(double start);
void protocolError();
void checkReply(std::int16_t cmd, QByteArray& letter, int count);

// One transaction: send, wait, resend until a reply with the command's letter is accepted or the
// attempts are used up. The outcome is left in state.ReplyOk / state.ProtError and RXData.
void doCommand(const std::int16_t& cmd, const QByteArray& data);

// How a transaction failed.
enum class CommandFailure {
    NoReply,       // every attempt failed: time-outs, garbled replies, other letters without end
    ErrorReply,    // the instrument answered "E"
    Disconnected,  // a disconnect was asked for, or the link is down (the port failed, the modem hung up)
};

// The outcome of one transaction: the accepted reply's payload, or how the transaction failed.
class CommandResult {
public:
    static CommandResult reply(QByteArray payload) { return CommandResult(std::move(payload), {}); }
    static CommandResult failed(CommandFailure why) { return CommandResult({}, why); }
    explicit operator bool() const { return payload_.has_value(); }
    const QByteArray& operator*() const { return *payload_; }
    const QByteArray* operator->() const { return &*payload_; }
    std::optional<CommandFailure> failure() const { return failure_; }

private:
    CommandResult(std::optional<QByteArray> payload, std::optional<CommandFailure> failure)
        : payload_(std::move(payload)), failure_(failure)
    {
    }
    std::optional<QByteArray> payload_;
    std::optional<CommandFailure> failure_;
};

// doCommand for callers that want its outcome as a value instead of reading ReplyOk and RXData.
CommandResult transact(std::int16_t cmd, const QByteArray& data);
// Transactions in progress: one at most, or more only when window events run inside a transaction's wait.
int transactionsRunning();

// Lets pending window events run (the waits of the frame layer call it on every pass).
void letEventsRun();

// A new connection, or a port that failed: no request sent before is answered any more, and no byte read
// before belongs to a reply.
void forgetUnanswered();

}  // namespace prot
