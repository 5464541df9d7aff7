#pragma once
// The requests sent to the instrument and not yet seen answered, oldest first.
//
// The sequence digit alone cannot tell an answer from one to a request nine transactions back: the digits run
// 1..9 and start again. What the instrument does can: it answers requests in the order it received them, each
// as often as it received it, and never one it did not receive (a damaged frame it drops). So an intact reply
// answers one of the listed requests that carry its digit (and letter), and every request listed before the
// oldest of them was either answered already or never will be.
#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <vector>

namespace prot {

struct SentRequest {
    char sequence = 0;  // the frame's sequence digit
    char letter = 0;    // the frame's command letter
    // What the request asks: its frame from the letter to the checksum (letter, length field, payload). Two
    // requests that ask the same get the same answer, whichever of them it answers.
    QByteArray question{};
    // The send's own number, given by the list and rising with every send: a request is referred to by it, since
    // its place in the list moves as older requests leave.
    std::uint64_t number = 0;
};

class RequestsInFlight {
public:
    // A listening instrument never lets this many pile up; past it the oldest are forgotten.
    static constexpr qsizetype Limit = 4096;

    // Lists a send, numbering it.
    void sent(SentRequest request);
    // The listed requests an intact frame with this digit and letter may answer, oldest first: those with both, or,
    // for an error reply ("E", which carries no letter of the request) or a letter none of them carries, those with
    // the digit. Valid until the list changes.
    std::vector<const SentRequest*> mayBeAnsweredBy(char sequence, char letter) const;
    // Whether a listed request carries this digit and letter.
    bool carries(char sequence, char letter) const;
    // The answer to this request came (or to a later one): it and every request sent before it leave the list. A
    // request no longer listed left it together with every older one, so nothing more leaves then.
    void answered(std::uint64_t number);
    void clear() { requests_.clear(); }
    qsizetype size() const { return qsizetype(requests_.size()); }
    const SentRequest& at(qsizetype position) const { return requests_[std::size_t(position)]; }

private:
    std::deque<SentRequest> requests_;
    std::uint64_t lastNumber_ = 0;
};

}  // namespace prot
