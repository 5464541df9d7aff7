#include "comm/link/linkclock.h"

#include <chrono>
#include <mutex>

namespace linkclock {
namespace {

using Clock = std::chrono::steady_clock;

// Link time is accumulated piecewise: a rate change never makes the clock jump backwards, and each
// interval between two readings counts at real speed when the line was busy at either end of it.
struct State {
    std::mutex m;
    double rate = 1.0;
    double scaled = 0.0;
    Clock::time_point real = Clock::now();
    bool busy = false;  // the probe's answer at the last reading
    std::function<bool()> probe;
};

State& state()
{
    static State s;
    return s;
}

// Advances the link time to the present; the caller holds the lock.
double advance(State& s)
{
    const Clock::time_point realNow = Clock::now();
    const bool busyNow = s.probe && s.probe();
    const double elapsed = std::chrono::duration<double>(realNow - s.real).count();
    s.scaled += elapsed * (busyNow || s.busy ? 1.0 : s.rate);
    s.real = realNow;
    s.busy = busyNow;
    return s.scaled;
}

}  // namespace

double now()
{
    State& s = state();
    std::lock_guard lock(s.m);
    return advance(s);
}

void setRate(double rate)
{
    State& s = state();
    std::lock_guard lock(s.m);
    advance(s);
    s.rate = rate > 0 ? rate : 1.0;
}

double rate()
{
    State& s = state();
    std::lock_guard lock(s.m);
    return s.rate;
}

void setLineBusyProbe(std::function<bool()> lineBusy)
{
    State& s = state();
    std::lock_guard lock(s.m);
    advance(s);
    s.probe = std::move(lineBusy);
    s.busy = false;
}

}  // namespace linkclock
