#include "comm/link/linkclock.h"

#include <atomic>
#include <chrono>

namespace linkclock {
namespace {
std::atomic<double> g_rate{1.0};
// Scaled time is accumulated piecewise so a rate change never makes the clock jump backwards.
double g_baseScaled = 0.0;
std::chrono::steady_clock::time_point g_baseReal = std::chrono::steady_clock::now();
}  // namespace

double now() {
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_baseReal).count();
    return g_baseScaled + real * g_rate.load();
}

void setRate(double rate) {
    const double current = now();
    g_baseReal = std::chrono::steady_clock::now();
    g_baseScaled = current;
    g_rate = rate > 0 ? rate : 1.0;
}

double rate() { return g_rate.load(); }

}  // namespace linkclock
