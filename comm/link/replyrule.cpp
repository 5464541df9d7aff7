#include "comm/link/replyrule.h"

#include "comm/link/debuglog.h"
#include "comm/link/linkstate.h"
#include "comm/link/prot.h"

#include <algorithm>

namespace prot {

FrameJudgement judgeFrame(char sequence, char letter, const Awaited& awaited)
{
    std::vector<const SentRequest*> candidates;
    if (awaited.inFlight)
        candidates = awaited.inFlight->mayBeAnsweredBy(sequence, letter);
    FrameJudgement j;
    if (!candidates.empty())
        j.answers = candidates.front()->number;
    if (!awaited.sequence)
        j.verdict = Verdict::Reply;
    else if (sequence != awaited.sequence)
        j.verdict = Verdict::Late;
    else if (candidates.empty())
        j.verdict = Verdict::Reply;
    else {
        const auto asks = [&](const SentRequest* r) { return r->question == awaited.question; };
        if (std::all_of(candidates.begin(), candidates.end(), asks))
            j.verdict = Verdict::Reply;
        else if (std::none_of(candidates.begin(), candidates.end(), asks))
            j.verdict = Verdict::Late;
        else
            j.verdict = Verdict::Held;
    }
    return j;
}

void dropLateAnswer(const QByteArray& frame, const FrameJudgement& judgement)
{
    if (judgement.answers)
        state.Unanswered.answered(*judgement.answers);
    if (debuglog::enabled())
        debuglog::writeLine("  Late   : sequence digit " + frame.mid(9, 1) + " dropped (" + frame.left(15) + ")");
}

HeldReply holdFrame(const QByteArray& frame, const FrameJudgement& judgement)
{
    if (debuglog::enabled())
        debuglog::writeLine("  Held   : sequence digit " + frame.mid(9, 1) + " may answer an earlier request (" +
                            frame.left(15) + ")");
    return {frame, judgement};
}

void decideHeld(const HeldReply& held, HeldEnd end)
{
    if (end == HeldEnd::FrameFollowed) {
        dropLateAnswer(held.bytes, held.judgement);
        return;
    }
    if (debuglog::enabled())
        debuglog::writeLine("  Dropped: sequence digit " + held.bytes.mid(9, 1) +
                            ", nothing intact after it; a marker asks what the instrument has answered (" +
                            held.bytes.left(15) + ")");
}

Marker chooseMarker(const RequestsInFlight& inFlight, char sequence)
{
    // Identification, status and calibration date: questions that change nothing in the instrument.
    static const Marker readOnly[] = {{14, ""}, {9, ""}, {4, "0"}};
    for (const Marker& m : readOnly)
        if (!inFlight.carries(sequence, commandLetter(m.cmd)))
            return m;
    return readOnly[0];
}

}  // namespace prot
