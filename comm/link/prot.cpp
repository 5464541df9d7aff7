#include "comm/link/prot.h"

#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/replyinput.h"
#include "platform/hexfield.h"
#include "platform/serialio.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <algorithm>
#include <cmath>

namespace prot {
namespace {

struct CommandRow {
    char letter;
    std::int16_t attempts;
};

// Commands 1..15: letter and attempts. Time-outs follow from T (see commandTimeout).
constexpr CommandRow kCommands[15] = {
    {'N', 5}, {'O', 6}, {'A', 2}, {'a', 5}, {'C', 3}, {'D', 3}, {'s', 3}, {'t', 2},
    {'G', 2}, {'S', 2}, {'k', 1}, {'m', 2}, {'R', 1}, {'K', 3}, {'o', 6},
};

double commandTimeout(std::int16_t cmd)
{
    if (cmd == 2 || cmd == 15)
        return state.LongBlockTimeout ? 10.0 : 2.0;
    if (cmd == 5)
        return state.ProtTimeoutSecs + 1.0;
    return state.ProtTimeoutSecs;
}

// A receive that cannot go on (port gone, garbled or oversized length field, full buffer) ends the
// attempt the way a run-time error in the loop does.
struct ReceiveAbort {};

// The elapsed seconds are single precision: seven significant digits, with the sign place and a blank.
QByteArray singleNumber(double value)
{
    return (value < 0 ? QByteArray() : QByteArray(" ")) + vb::cstrSingle(static_cast<float>(value)).toLatin1() + " ";
}

}  // namespace

std::uint8_t frameChecksum(const QByteArray& bytes)
{
    int cs = 0;
    for (char c : bytes) {
        cs -= static_cast<std::uint8_t>(c);
        if (cs < 0)
            cs += 256;
    }
    return static_cast<std::uint8_t>(cs);
}

namespace {

ReplyState stateOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Late: return ReplyState::LateAnswer;
    case Verdict::Held: return ReplyState::Uncertain;
    case Verdict::Reply: break;
    }
    return ReplyState::Complete;
}

}  // namespace

ParsedReply parseReply(const QByteArray& bytes, const Awaited& awaited)
{
    ParsedReply reply;
    const qsizetype size = bytes.size();
    if (size <= 15)
        return reply;
    // The length field (positions 12..15). Only the instrument's upper-case digits are a length: anything
    // else would be misread into a wait for bytes that never come.
    const QByteArray field = bytes.mid(11, 4);
    if (!hexfield::isUpperDigits(field)) {
        reply.state = ReplyState::BadLength;
        return reply;
    }
    const int total = *hexfield::value(field) + ReplyOverhead;  // four digits always fit
    if (total > ByteVector::capacity) {
        reply.state = ReplyState::BadLength;
        return reply;
    }
    reply.length = total;
    const bool frameEnds = size >= total && bytes[total - 1] == '\n';
    if (frameEnds && bytes[0] == ':') {
        // The checksum's digits as the frame layer reads them: no check, as the instrument sends upper case.
        reply.sentChecksum = *hexfield::value(bytes.mid(total - 4, 2));
        reply.computedChecksum = frameChecksum(bytes.left(total - 4));
        reply.intact = reply.sentChecksum == reply.computedChecksum;
    }
    if (reply.intact) {
        reply.sequence = bytes[9];
        reply.letter = bytes[10];
        reply.payload = bytes.mid(15, total - ReplyOverhead);
        // Answers to a backlog of requests come back to back: a late one is dropped whatever follows it, and
        // the awaited one may have the next frame's start behind it in the same read.
        reply.judgement = judgeFrame(reply.sequence, reply.letter, awaited);
        reply.state = stateOf(reply.judgement.verdict);
        if (reply.state != ReplyState::LateAnswer && size > total && bytes[total] != ':')
            reply.state = ReplyState::TooLong;
        return reply;
    }
    if (size > total)
        reply.state = ReplyState::TooLong;
    else if (frameEnds)
        reply.state = bytes[0] != ':' ? ReplyState::BadStart : ReplyState::BadChecksum;
    return reply;
}

char requestSequence(const QByteArray& frame)
{
    const qsizetype at = 1 + state.InstrAddress.size();
    return frame.size() > at ? frame[at] : 0;
}

char requestLetter(const QByteArray& frame)
{
    const qsizetype at = 2 + state.InstrAddress.size();
    return frame.size() > at ? frame[at] : 0;
}

QByteArray requestQuestion(const QByteArray& frame)
{
    const qsizetype at = 2 + state.InstrAddress.size();
    return frame.size() > at + 4 ? frame.mid(at, frame.size() - 4 - at) : QByteArray();
}

void letEventsRun()
{
    ui::doEvents(0);
}

namespace {

// The sequence digit the next frame built takes.
QByteArray nextSequenceDigit()
{
    return hexfield::upperDigits(std::uint16_t(state.FrameSeqNo));
}

}  // namespace

QByteArray buildFrame(const QByteArray& payload, const QByteArray& letter)
{
    const QByteArray seq = nextSequenceDigit();
    state.FrameSeqNo = static_cast<std::int16_t>(state.FrameSeqNo + 1);
    if (state.FrameSeqNo > 9)
        state.FrameSeqNo = 1;
    QByteArray frame =
        ":" + state.InstrAddress + seq + letter + hexfield::upperDigits(std::size_t(payload.size()), 2) + payload;
    frame += hexfield::upperDigits(frameChecksum(frame), 2);
    frame += "\r\n";
    return frame;
}

char commandLetter(std::int16_t cmd)
{
    return cmd >= 1 && cmd <= 15 ? kCommands[cmd - 1].letter : 0;
}

void getCommandParams(std::int16_t cmd, QByteArray& letter, std::int16_t& attempts, std::int16_t& overhead,
                      double& timeout)
{
    state.ProtError = false;
    if (cmd < 1 || cmd > 15)
        return;
    const CommandRow& row = kCommands[cmd - 1];
    letter = QByteArray(1, row.letter);
    attempts = row.attempts;
    overhead = ReplyOverhead;
    timeout = commandTimeout(cmd);
}

namespace {

// Replaces RXInput's bytes.
void setInput(const QByteArray& bytes)
{
    bytevector::clearVector(RXInput);
    bytevector::appendByteArray(RXInput, static_cast<int>(bytes.size()), bytes);
}

}  // namespace

void readInput()
{
    letEventsRun();
    SerialIo* p = port();
    QByteArray stray;
    if (p && p->isOpen() && p->bytesAvailable() > 0) {
        stray = p->readAll();
        letEventsRun();
        if (state.DebugFileOpen)
            debuglog::writeLine("  Recieve: " + stray);
    }
    // Before the link is up (a modem's answers, the baud-rate hunt's noise) nothing read belongs to a reply.
    // Once it is, answers to earlier requests are noted as such and dropped, stray bytes dropped, and the start of
    // a frame still on its way kept, so that the next wait reads it whole instead of misreading its rest.
    if (!state.Connected) {
        state.InputAfterReply.clear();
        return;
    }
    QByteArray bytes = state.InputAfterReply + stray;
    std::optional<HeldReply> noneHeld;
    judgeInput(bytes, nullptr, noneHeld);
    state.InputAfterReply = bytes;
}

void sendFrame(const QByteArray& frame, std::int16_t& status)
{
    letEventsRun();
    if (!state.Connected)
        return;
    readInput();
    // Written and flushed at once. A write that fails on a failed port leaves it closed, and the receive
    // ends the attempt at once.
    if (SerialIo* p = port(); p && p->isOpen()) {
        p->write(frame);
        // Every frame that went out may be answered.
        state.Unanswered.sent({requestSequence(frame), requestLetter(frame), requestQuestion(frame)});
    }
    status = 0;
    state.LastFrameSent = frame;
    showLastFrame();
    refreshWindow();
    if (debuglog::enabled())
        debuglog::writeLine("  Send   : " + frame);
}

void startTimeout(double& start)
{
    start = linkclock::now();
    state.TimeoutPassed = false;
}

void checkTimeout(double start)
{
    const double elapsed = linkclock::now() - start;  // monotonic: no midnight correction needed
    if (elapsed > state.TimeoutTime) {
        state.TimeoutPassed = true;
        protocolError();
        if (debuglog::enabled())
            debuglog::writeLine("Error7: TimeoutPassed=" + singleNumber(elapsed) +
                                " TimeoutTime=" + debuglog::number(state.TimeoutTime));
    }
    state.TimeoutLeft = state.TimeoutTime - elapsed;
}

void protocolError()
{
    state.ProtError = true;
    state.ProtStatusText = "Error:";
    showStatusText();
    refreshWindow();
}

namespace {

bool portFailed()
{
    const SerialIo* p = port();
    return p && !p->failure().isEmpty();
}

// What an answer to this request frame is judged against.
Awaited awaitedAnswerTo(const QByteArray& frame)
{
    return {.sequence = requestSequence(frame), .question = requestQuestion(frame), .inFlight = &state.Unanswered};
}

// The request the current transaction waits for an answer to.
Awaited awaitedRequest()
{
    return awaitedAnswerTo(state.TxFrame);
}

// Judges what RXInput holds: late answers dropped and a frame that may or may not be the reply held back (each starts
// the wait again: the line is alive and the reply comes behind them), the reply accepted with what follows it kept for
// the next wait. The front frame's verdict is returned.
ParsedReply judgeReceived(const Awaited& awaited, std::optional<HeldReply>& held, double& start)
{
    QByteArray bytes = RXInput.bytes();
    const InputFront front = judgeInput(bytes, &awaited, held);
    if (front.lateAnswers > 0 || front.newlyHeld)
        startTimeout(start);
    const ParsedReply& reply = front.reply;
    if (reply.state == ReplyState::Complete) {
        if (reply.judgement.answers)
            state.Unanswered.answered(*reply.judgement.answers);
        state.InputAfterReply = bytes.mid(reply.length);
        bytes.truncate(reply.length);
    }
    setInput(bytes);
    return reply;
}

// receiveFrame, waiting for the answer to `awaited`.
void receiveReply(const Awaited& awaited, int& count)
{
    if (!state.ProtError) {
        double start = 0;
        startTimeout(start);
        // The wait starts with the start of a frame read before, if any.
        setInput(state.InputAfterReply);
        state.InputAfterReply.clear();
        count = LengthUnknown;
        letEventsRun();
        state.ReplyOk = false;
        std::optional<HeldReply> held;
        bool judged = false;
        try {
            while (!state.ProtError && !state.ReplyOk) {
                // A held frame after which the line stayed quiet for a whole time-out: the frame is dropped, and
                // the transaction asks a marker (see replyrule.h); what came after it is judged in the next wait.
                if (held && linkclock::now() - start > state.TimeoutTime) {
                    decideHeld(*held, HeldEnd::QuietTimeout);
                    state.InputAfterReply = RXInput.bytes();
                    setInput({});
                    state.ProtError = true;
                    state.HeldFrameDropped = true;
                    break;
                }
                checkTimeout(start);
                bool gotBytes = false;
                if (!state.ProtError) {
                    letEventsRun();
                    if (state.DisconnectRequest) {
                        state.ProtError = true;
                        return;
                    }
                    SerialIo* p = port();
                    if (!p || !p->isOpen())  // closed, or failed (the serial layer closes a failed port)
                        throw ReceiveAbort{};
                    if (p->bytesAvailable() > 0) {
                        const QByteArray in = p->readAll();
                        bytevector::appendByteArray(RXInput, static_cast<int>(in.size()), in);
                        gotBytes = !in.isEmpty();
                        letEventsRun();
                    }
                    // What RXInput holds is judged again only when bytes come.
                    if (gotBytes || !judged) {
                        judged = true;
                        const ParsedReply reply = judgeReceived(awaited, held, start);
                        count = reply.length;
                        switch (reply.state) {
                        case ReplyState::Complete: state.ReplyOk = true; break;
                        case ReplyState::BadChecksum:
                            protocolError();
                            if (debuglog::enabled())
                                debuglog::writeLine("Error1: msgChsum=" + debuglog::number(reply.sentChecksum) +
                                                    " frameChsum=" + debuglog::number(reply.computedChecksum));
                            break;
                        case ReplyState::BadStart:
                            protocolError();
                            if (debuglog::enabled())
                                debuglog::writeLine("Error2: " + bytevector::vectorToString(RXInput));
                            break;
                        case ReplyState::TooLong:
                            protocolError();
                            if (debuglog::enabled())
                                debuglog::writeLine("Error3: RXInput.length=" + debuglog::number(RXInput.length) +
                                                    " rxcheckLen=" + debuglog::number(count));
                            break;
                        default: break;
                        }
                    }
                }
                if (!state.ProtError && !state.ReplyOk && !gotBytes) {
                    // Sleep until input arrives (or a few ms pass) instead of spinning on the port.
                    const double leftMs = (state.TimeoutTime - (linkclock::now() - start)) * 1000.0 / linkclock::rate();
                    const int waitMs = static_cast<int>(std::clamp(std::ceil(leftMs), 1.0, 10.0));
                    if (SerialIo* p = port())
                        p->waitForReadyRead(waitMs);
                }
            }
        } catch (const ReceiveAbort&) {
            state.ProtError = true;
        } catch (const vb::Error&) {
            state.ProtError = true;
        }
    }
    if (debuglog::enabled())
        debuglog::writeLine("  Recieve: " + bytevector::vectorToString(RXInput));
}

}  // namespace

void receiveFrame(int& count)
{
    // A reply counts only when it answers what this request asks: resends of one frame share its digit, and an
    // answer to an earlier send of it answers the same request. Which request an answer belongs to is told by the
    // requests in flight, since the digits run 1..9 and start again.
    receiveReply(awaitedRequest(), count);
}

void checkReply(std::int16_t cmd, QByteArray& letter, int count)
{
    RXData = bytevector::subVector(RXInput, 16, count - ReplyOverhead);
    if (cmd < 1 || cmd > 15)
        return;
    if (cmd == 13 || RXInput.at(11) == static_cast<std::uint8_t>(kCommands[cmd - 1].letter)) {
        state.ReplyOk = true;
        letter.clear();
    }
}

namespace {

// An error reply ends the transaction whatever the receive made of it: an intact "E" the receive took as the reply,
// or a garbled one that the reply rule, with the digit it shows, takes for this request's. The start of a frame
// cut off by a time-out is none.
bool isErrorReply(int count)
{
    if (RXInput.length <= 12 || RXInput.at(11) != 'E' || RXInput.length < count)
        return false;
    return state.ReplyOk || judgeFrame(char(RXInput.at(10)), 'E', awaitedRequest()).verdict == Verdict::Reply;
}

// Asks the marker (see replyrule.h) and waits for its answer with the transaction's time-out. When it comes, every
// request sent before it has left the list with it: true. RXData is left alone.
bool askMarker()
{
    const Marker marker = chooseMarker(state.Unanswered, nextSequenceDigit()[0]);
    const QByteArray frame = buildFrame(marker.data, QByteArray(1, commandLetter(marker.cmd)));
    std::int16_t status = 0;
    sendFrame(frame, status);
    int count = LengthUnknown;
    state.HeldFrameDropped = false;
    receiveReply(awaitedAnswerTo(frame), count);
    state.ProtStatusText = bytevector::vectorToString(RXInput);
    showStatusText();
    const bool answered = state.ReplyOk;
    state.ReplyOk = false;
    state.HeldFrameDropped = false;
    if (answered && debuglog::enabled())
        debuglog::writeLine("  Marker : answered; every request before it is answered or lost");
    return answered;
}

}  // namespace

void doCommand(const std::int16_t& cmd, const QByteArray& data)
{
    std::int16_t overhead = ReplyOverhead;
    getCommandParams(cmd, state.CmdLetter, state.AttemptsLeft, overhead, state.TimeoutTime);
    int count = overhead;
    int wrongLetters = 0;  // intact replies with another letter, in a row
    // A held frame was dropped after a quiet time-out: until a marker's answer comes, an answer to the request may
    // still be another's.
    bool inDoubt = false;
    bool doubtedBefore = false;  // the first doubt of a transaction uses no attempt
    while (!state.CmdLetter.isEmpty() && !state.ProtError && state.AttemptsLeft > 0) {
        state.TxFrame = buildFrame(data, state.CmdLetter);
        state.ReplyOk = false;
        while (!state.ReplyOk && state.AttemptsLeft > 0) {
            state.ProtError = false;
            // One attempt: the marker first while in doubt, then, once it is answered, the request.
            const bool markerUnanswered = inDoubt && !askMarker();
            if (!markerUnanswered) {
                inDoubt = false;
                std::int16_t status = 0;
                state.HeldFrameDropped = false;
                sendFrame(state.TxFrame, status);
                receiveFrame(count);
                if (isErrorReply(count)) {
                    state.ProtError = true;
                    state.AttemptsLeft = 0;
                }
                state.ProtStatusText = bytevector::vectorToString(RXInput);
                showStatusText();
            }
            state.ReplyOk = false;
            if (portFailed()) {
                // The device is gone: no further attempt can reach the instrument.
                state.ProtError = true;
                state.AttemptsLeft = 0;
            } else if (markerUnanswered) {
                --state.AttemptsLeft;
                wrongLetters = 0;
            } else if (state.HeldFrameDropped) {
                // The line is alive: the first doubt of a transaction uses no attempt. Once the marker is answered
                // only the transaction's own sends are listed before anything sent later, so no frame is held for it
                // again; a doubt after that costs an attempt, so that the transaction always ends.
                inDoubt = true;
                if (doubtedBefore)
                    --state.AttemptsLeft;
                doubtedBefore = true;
            } else if (state.ProtError) {
                --state.AttemptsLeft;
                wrongLetters = 0;
            } else {
                checkReply(cmd, state.CmdLetter, count);
                // An instrument that keeps answering with another letter would be asked forever:
                // past a generous run of such replies each one costs an attempt.
                if (!state.ReplyOk && ++wrongLetters > WrongLetterBound)
                    --state.AttemptsLeft;
                if (state.ReplyOk)
                    wrongLetters = 0;
            }
        }
        if (state.AttemptsLeft == 0)
            state.ProtError = true;
    }
    // A failed port ends the link on every kind of link, once: the windows end the connection. No request sent
    // through it will be answered.
    if (portFailed()) {
        forgetUnanswered();
        if (state.Connected) {
            linkPortFailed(port()->failure());
            return;
        }
    }
    // On a modem link a failure with the carrier gone means the link itself is gone. A port without modem
    // lines tells nothing about a carrier, so only a carrier seen off counts.
    if (state.ProtError && state.Connected && state.LinkKind != "NULL")
        if (SerialIo* p = port(); p && p->carrierDetect() == SerialIo::Line::Off)
            modemDown();
}

void forgetUnanswered()
{
    state.Unanswered.clear();
    state.InputAfterReply.clear();
}

namespace {
int g_transactions = 0;
}  // namespace

CommandResult transact(std::int16_t cmd, const QByteArray& data)
{
    struct Running {
        Running() { ++g_transactions; }
        ~Running() { --g_transactions; }
    };
    {
        const Running running;
        doCommand(cmd, data);
    }
    if (state.ReplyOk)
        return CommandResult::reply(RXData.bytes());
    if (state.DisconnectRequest || !state.Connected || portFailed())
        return CommandResult::failed(CommandFailure::Disconnected);
    // An "E" reply takes the last attempt away after it was set to none.
    if (state.AttemptsLeft < 0)
        return CommandResult::failed(CommandFailure::ErrorReply);
    return CommandResult::failed(CommandFailure::NoReply);
}

int transactionsRunning()
{
    return g_transactions;
}

}  // namespace prot
