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
#include <optional>

namespace prot {

struct SentRequest {
    std::uint64_t transaction = 0;  // the sends of one transaction's frame share it; every other frame has its own
    char sequence = 0;              // the frame's sequence digit
    char letter = 0;                // the frame's command letter
    // What the request asks: its frame from the letter to the checksum (letter, length field, payload). Two
    // requests that ask the same get the same answer, whichever of them it answers.
    QByteArray question{};
};

// The listed requests an intact reply may answer, as a reply check needs them.
struct Answerees {
    std::optional<qsizetype> oldest;  // the oldest one's position; none when no listed request carries the digit
    bool someAsk = false;             // at least one of them asks the question compared with
    bool allAsk = false;              // every one of them does
};

class RequestsInFlight {
public:
    // A listening instrument never lets this many pile up; past it the oldest are forgotten.
    static constexpr qsizetype Limit = 4096;

    void sent(const SentRequest& request);
    // The requests an intact reply with this digit and letter may answer: those with both, or for an error reply
    // ("E") or a letter none of them carries, those with the digit. Whether they ask `question` is told too.
    Answerees answerees(char sequence, char letter, const QByteArray& question = {}) const;
    // The position of the oldest of them; none when no listed request carries the digit.
    std::optional<qsizetype> answeredBy(char sequence, char letter) const { return answerees(sequence, letter).oldest; }
    const SentRequest& at(qsizetype position) const { return requests_[std::size_t(position)]; }
    // The answer to the request at this position came (or to a later one of the same digit): it and every request
    // sent before it leave the list.
    void answered(qsizetype position);
    // Every request sent before the transaction's first send leaves the list: they are answered or never will be.
    void forgetBefore(std::uint64_t transaction);
    void clear() { requests_.clear(); }
    qsizetype size() const { return qsizetype(requests_.size()); }

private:
    std::deque<SentRequest> requests_;
};

}  // namespace prot
