#include "comm/link/requestsinflight.h"

#include <algorithm>

namespace prot {

void RequestsInFlight::sent(const SentRequest& request)
{
    if (size() >= Limit)
        requests_.pop_front();
    requests_.push_back(request);
}

Answerees RequestsInFlight::answerees(char sequence, char letter, const QByteArray& question) const
{
    const bool byLetter = letter != 'E' && std::any_of(requests_.begin(), requests_.end(), [&](const SentRequest& r) {
                              return r.sequence == sequence && r.letter == letter;
                          });
    Answerees found;
    found.allAsk = true;
    for (qsizetype i = 0; i < size(); ++i) {
        const SentRequest& r = at(i);
        if (r.sequence != sequence || (byLetter && r.letter != letter))
            continue;
        if (!found.oldest)
            found.oldest = i;
        const bool asks = r.question == question;
        found.someAsk = found.someAsk || asks;
        found.allAsk = found.allAsk && asks;
    }
    found.allAsk = found.allAsk && found.oldest.has_value();
    return found;
}

void RequestsInFlight::answered(qsizetype position)
{
    if (position < 0 || position >= size())
        return;
    requests_.erase(requests_.begin(), requests_.begin() + position + 1);
}

void RequestsInFlight::forgetBefore(std::uint64_t transaction)
{
    const auto first = std::find_if(requests_.begin(), requests_.end(),
                                    [&](const SentRequest& r) { return r.transaction == transaction; });
    requests_.erase(requests_.begin(), first);
}

}  // namespace prot
