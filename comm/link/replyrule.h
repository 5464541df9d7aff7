#pragma once
// The reply rule, whole: what an intact frame from the instrument is to the request awaited, and what a frame held
// back turns out to be.
//
// The instrument echoes the request's sequence digit and letter, but the digits run 1..9 and start again, so a frame
// may answer any listed request in flight with its digit and letter (an error reply "E" carries no letter of the
// request: any with its digit). Against those requests a frame with the awaited digit is
//  - the reply, when every one of them asks what the awaited request asks (its own sends, or a Retry of the same
//    request nine transactions back: the answer is the same);
//  - late, when none of them does;
//  - held, when some do and some do not: it may be the reply, or the answer to an earlier request that asked
//    something else, and nothing in the frame tells which. A held frame is never taken.
// A frame with another digit is late. With no listed request carrying its digit, the digit alone decides.
//
// A held frame is decided by what comes after it. An intact frame behind it shows it was not the instrument's last
// answer, so it was a late one. A whole time-out with nothing intact after it shows nothing: the line may have gone
// quiet (a cable pulled, noise) while the instrument still answers what it heard before. The frame is dropped and
// the requests stay listed; the instrument is then asked a question whose answer no listed request can be confused
// with (a marker). It answers in the order it heard, so the marker's answer shows that every request heard before
// it has been answered or lost: they leave the list with it, and the request asked again gets a certain answer.
#include "comm/link/requestsinflight.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace prot {

// What a receive waits for. Without a sequence digit every intact frame is the reply (the codec alone). Without the
// requests in flight the digit alone decides.
struct Awaited {
    char sequence = 0;                           // the request's digit; 0 = not compared
    QByteArray question{};                       // what the request asks (see requestQuestion)
    const RequestsInFlight* inFlight = nullptr;  // the requests sent and not yet seen answered
};

enum class Verdict { Reply, Late, Held };

struct FrameJudgement {
    Verdict verdict = Verdict::Reply;
    std::optional<std::uint64_t> answers;  // the number of the oldest listed request it may answer; none if none is
};

// What an intact frame with this digit and letter is to the request awaited.
FrameJudgement judgeFrame(char sequence, char letter, const Awaited& awaited);

// A frame held back while the line shows what it is.
struct HeldReply {
    QByteArray bytes;
    FrameJudgement judgement;
};

// Holds a frame the rule judged held back (the debug log says so).
HeldReply holdFrame(const QByteArray& frame, const FrameJudgement& judgement);

enum class HeldEnd {
    FrameFollowed,  // an intact frame came after it
    QuietTimeout,   // nothing intact came after it for a whole time-out
};

// Decides a held frame: after a following frame it is a late answer, which takes its requests off the list; after a
// whole quiet time-out it is only dropped (the caller asks a marker). Either way it is never taken.
void decideHeld(const HeldReply& held, HeldEnd end);

// A read-only question to ask as the marker: command number and data.
struct Marker {
    std::int16_t cmd = 0;
    QByteArray data{};
};

// The marker to send with this sequence digit: a read-only question whose digit and letter no listed request
// carries, so that only its own answer can be taken for it. When every one is listed with that digit (a list of
// thousands), the first: its answer then takes off the list only what it may answer, which is never too much.
Marker chooseMarker(const RequestsInFlight& inFlight, char sequence);

// An intact frame that answers an earlier request: the oldest listed request it may answer leaves the list with every
// older one, and the debug log names the digit.
void dropLateAnswer(const QByteArray& frame, const FrameJudgement& judgement);

}  // namespace prot
