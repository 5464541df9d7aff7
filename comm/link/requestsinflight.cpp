#include "comm/link/requestsinflight.h"

#include <algorithm>

namespace prot {

void RequestsInFlight::sent(SentRequest request)
{
    if (size() >= Limit)
        requests_.pop_front();
    request.number = ++lastNumber_;
    requests_.push_back(std::move(request));
}

bool RequestsInFlight::carries(char sequence, char letter) const
{
    return std::any_of(requests_.begin(), requests_.end(),
                       [&](const SentRequest& r) { return r.sequence == sequence && r.letter == letter; });
}

std::vector<const SentRequest*> RequestsInFlight::mayBeAnsweredBy(char sequence, char letter) const
{
    const bool byLetter = letter != 'E' && carries(sequence, letter);
    std::vector<const SentRequest*> found;
    for (const SentRequest& r : requests_)
        if (r.sequence == sequence && (!byLetter || r.letter == letter))
            found.push_back(&r);
    return found;
}

void RequestsInFlight::answered(std::uint64_t number)
{
    // Removals only ever take the oldest requests, so the list stays in the order of the numbers.
    while (!requests_.empty() && requests_.front().number <= number)
        requests_.pop_front();
}

}  // namespace prot
