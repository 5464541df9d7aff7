#pragma once
// The clock of the link's time-outs and waits: monotonic seconds, so a wait across midnight or a change of
// the wall clock measures the true time. Tests may run it faster to keep real time-outs short.
namespace linkclock {

double now();                 // seconds since an arbitrary start, scaled by the rate
void setRate(double rate);    // 1.0 = real time; 10.0 = ten link seconds per real second
double rate();

}  // namespace linkclock
