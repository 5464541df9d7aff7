#pragma once
// The requests sent to the instrument and not yet seen answered, oldest first.
//
// The sequence digit alone cannot tell an answer from one to a request nine transactions back: the digits run
// 1..9 and start again. What the instrument does can: it answers requests in the order it received them, each
// as often as it received it, and never one it did not receive (a damaged frame it drops). So an intact reply
// answers the oldest listed request that carries its digit, and every request listed before that one was either
// answered already or never will be.
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <optional>

namespace prot {

struct SentRequest {
    std::uint64_t transaction = 0;  // the sends of one transaction's frame share it; every other frame has its own
    char sequence = 0;              // the frame's sequence digit
    char letter = 0;                // the frame's command letter
};

class RequestsInFlight {
public:
    // A listening instrument never lets this many pile up; past it the oldest are forgotten.
    static constexpr qsizetype Limit = 4096;

    void sent(const SentRequest& request);
    // The position of the request an intact reply with this digit and letter answers: the oldest with both, or
    // for an error reply ("E") or a letter none of them carries, the oldest with the digit. None when no listed
    // request carries the digit.
    std::optional<qsizetype> answeredBy(char sequence, char letter) const;
    const SentRequest& at(qsizetype position) const { return requests_[std::size_t(position)]; }
    // The answer to the request at this position came: it and every request sent before it leave the list.
    void answered(qsizetype position);
    void clear() { requests_.clear(); }
    qsizetype size() const { return qsizetype(requests_.size()); }

private:
    std::deque<SentRequest> requests_;
};

}  // namespace prot
