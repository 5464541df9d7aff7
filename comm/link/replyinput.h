#pragma once
// The bytes read from the instrument, judged frame by frame from the front by the reply rule (replyrule.h), by the
// receive and by the drain before a send alike: late answers leave the requests in flight and are dropped with a
// debug line, a frame that may or may not be the reply is held back, garbled or cut-off frames are skipped when
// another frame follows them, and what stays in front is the reply awaited, the start of a frame still on its way,
// or a failed attempt.
#include "comm/link/prot.h"

#include <optional>

namespace prot {

struct InputFront {
    ParsedReply reply;       // the frame in front: Incomplete, Complete, or how the attempt fails
    int lateAnswers = 0;     // answers to listed requests dropped on the way: the line is alive, the reply behind them
    bool newlyHeld = false;  // a frame was held back: the wait starts again from it
};

// Judges `bytes` from the front against the request awaited; without one (the drain before a send) every intact
// frame is late and nothing fails. A frame the rule holds is moved from `bytes` into `held`; a held frame is decided
// as late as soon as an intact frame follows it.
InputFront judgeInput(QByteArray& bytes, const Awaited* awaited, std::optional<HeldReply>& held);

}  // namespace prot
