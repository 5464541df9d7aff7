#include "comm/link/replyinput.h"

#include "comm/link/debuglog.h"

namespace prot {
namespace {

// Bytes in front that are no frame anyone waits for any more (garbled, or the rest of one cut off) are dropped up to
// `next`, the next frame start or their end.
void skipGarbled(QByteArray& bytes, qsizetype next)
{
    if (debuglog::enabled())
        debuglog::writeLine("  Skipped: " + QByteArray::number(next) + " bytes of a garbled frame (" +
                            bytes.left(std::min<qsizetype>(next, 15)) + ")");
    bytes.remove(0, next);
}

// The first frame start after the front at which an intact frame lies; 0 for none. A frame in front that such a
// frame follows was cut off or garbled on its way: the instrument sends one frame after the other.
qsizetype intactFrameAfter(const QByteArray& bytes)
{
    for (qsizetype at = bytes.indexOf(':', 1); at > 0; at = bytes.indexOf(':', at + 1))
        if (parseReply(QByteArray::fromRawData(bytes.constData() + at, bytes.size() - at)).intact)
            return at;
    return 0;
}

}  // namespace

InputFront judgeInput(QByteArray& bytes, const Awaited* awaited, std::optional<HeldReply>& held)
{
    const Awaited nothingAwaited{.sequence = 0, .question = {}, .inFlight = &state.Unanswered};
    InputFront front;
    for (;;) {
        if (bytes.isEmpty()) {
            front.reply = {};
            return front;
        }
        // Bytes before a frame start that are no frame of their own: the rest of a frame whose start was missed.
        if (bytes[0] != ':') {
            const qsizetype start = bytes.indexOf(':');
            if (start > 0) {
                bytes.remove(0, start);
                continue;
            }
            if (!awaited) {
                bytes.clear();
                continue;
            }
            // No frame start at all: judged as it stands (a whole frame without ":" is a bad start).
        }
        const ParsedReply reply = parseReply(bytes, awaited ? *awaited : nothingAwaited);
        if (reply.intact) {
            if (held) {
                // Something answered after it: it was not the last answer before the line went quiet.
                decideHeld(*held, HeldEnd::FrameFollowed);
                held.reset();
                continue;  // judged again without the requests it took off the list
            }
            if (awaited && reply.state == ReplyState::Uncertain) {
                held = holdFrame(bytes.left(reply.length), reply.judgement);
                bytes.remove(0, reply.length);
                front.newlyHeld = true;
                continue;
            }
            if (awaited && reply.state != ReplyState::LateAnswer) {
                front.reply = reply;
                return front;
            }
            if (reply.judgement.answers)
                ++front.lateAnswers;
            dropLateAnswer(bytes.left(reply.length), reply.judgement);
            bytes.remove(0, reply.length);
            continue;
        }
        if (const qsizetype next = intactFrameAfter(bytes)) {
            skipGarbled(bytes, next);
            continue;
        }
        if (reply.state == ReplyState::Incomplete) {
            front.reply = reply;
            return front;
        }
        // Garbled, and no intact frame behind it yet. A frame starting behind it may still come whole: the garbled
        // one is then no reply to wait for. So is any garbled frame when nothing waits, or while a reply is held.
        const qsizetype next = bytes.indexOf(':', 1);
        if (next > 0 || !awaited || held || reply.state == ReplyState::BadLength) {
            skipGarbled(bytes, next > 0 ? next : bytes.size());
            continue;
        }
        front.reply = reply;
        return front;
    }
}

}  // namespace prot
