#include "comm/link/requestsinflight.h"

namespace prot {

void RequestsInFlight::sent(const SentRequest& request)
{
    if (size() >= Limit)
        requests_.pop_front();
    requests_.push_back(request);
}

std::optional<qsizetype> RequestsInFlight::answeredBy(char sequence, char letter) const
{
    std::optional<qsizetype> oldestWithDigit;
    for (qsizetype i = 0; i < size(); ++i) {
        const SentRequest& r = at(i);
        if (r.sequence != sequence)
            continue;
        if (r.letter == letter)
            return i;
        if (!oldestWithDigit)
            oldestWithDigit = i;
    }
    return oldestWithDigit;
}

void RequestsInFlight::answered(qsizetype position)
{
    if (position < 0 || position >= size())
        return;
    requests_.erase(requests_.begin(), requests_.begin() + position + 1);
}

}  // namespace prot
