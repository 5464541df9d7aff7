#pragma once
// The clock of the link's time-outs and waits: monotonic seconds, so a wait across midnight or a change of
// the wall clock measures the true time. Tests may run it faster to keep real time-outs short.
#include <functional>

namespace linkclock {

double now();               // seconds since an arbitrary start, scaled by the rate
void setRate(double rate);  // 1.0 = real time; 10.0 = ten link seconds per real second
double rate();

// A clock run faster must not make a busy machine miss a reply that a real instrument would deliver in
// time. A test that runs it faster names a probe that is true while an exchange is under way on the line
// (a request not yet read by the other side, a reply being made or not yet taken by this side). Time in
// which the probe was true at either end of an interval between two readings of the clock counts at real
// speed; only time in which the line is quiet (the other side silent or deliberately late) runs faster.
// An empty function removes the probe.
void setLineBusyProbe(std::function<bool()> lineBusy);

// A test that plays the line out on a time of its own hands the clock its real seconds here: the link clock then
// reads them instead of the system's steady clock (the rate still applies). An empty function ends that.
void setRealTimeSource(std::function<double()> seconds);

}  // namespace linkclock
