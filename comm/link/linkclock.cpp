#include "comm/link/linkclock.h"

#include <algorithm>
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
    std::function<double()> source;  // real seconds; empty = the steady clock
    double real = readReal(source);
    bool busy = false;  // the probe's answer at the last reading
    std::function<bool()> probe;

    static double readReal(const std::function<double()>& source)
    {
        return source ? source() : std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    }
};

State& state()
{
    static State s;
    return s;
}

// Advances the link time to the present; the caller holds the lock.
double advance(State& s)
{
    const double realNow = State::readReal(s.source);
    const bool busyNow = s.probe && s.probe();
    const double elapsed = std::max(0.0, realNow - s.real);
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

void setRealTimeSource(std::function<double()> seconds)
{
    State& s = state();
    std::lock_guard lock(s.m);
    advance(s);
    s.source = std::move(seconds);
    s.real = State::readReal(s.source);
}

}  // namespace linkclock
