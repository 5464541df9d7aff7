#pragma once
// The bytes read from the instrument, judged frame by frame from the front, by the receive and by the drain before a
// send alike: answers to earlier requests leave the requests in flight and are dropped with a debug line, garbled or
// cut-off frames are skipped when another frame follows them, and what stays in front is the reply awaited, one that
// may be it, the start of a frame still on its way, or a failed attempt.
#include "comm/link/prot.h"

#include <optional>

namespace prot {

// An intact frame that may be the awaited reply or a late answer to an earlier request that asked something else
// (ReplyState::Uncertain), kept aside while the line shows which: any intact frame after it makes it a late answer.
struct HeldReply {
    QByteArray bytes;
    ParsedReply reply;
};

struct InputFront {
    ParsedReply reply;    // the frame in front: Incomplete, Complete, Uncertain, or how the attempt fails
    int lateAnswers = 0;  // answers to listed requests dropped on the way: the line is alive, the reply behind them
};

// Judges `bytes` from the front against the request awaited; without one (the drain before a send) every intact
// frame is late and nothing fails. A held reply is dropped as late as soon as an intact frame follows it.
InputFront judgeInput(QByteArray& bytes, const Awaited* awaited, std::optional<HeldReply>& held);

}  // namespace prot
