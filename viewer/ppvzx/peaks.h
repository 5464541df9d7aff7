#pragma once
// Peak collection: each channel's half cycles with their absolute peak and frequency, as the PPV/ZX diagram
// plots them. A half cycle is a maximal run of samples of one sign; a zero sample ends a run as a change of
// sign does. The first run and a run into the end of the record are partial and never collected.
#include "viewer/ppvzx/extragraph_.h"

#include <QString>
#include <cstdint>
#include <span>

namespace extraGraph_ {

// The window's peak-count choice: a number of slots, or every half cycle.
struct PeakCount {
    bool all = false;
    int n = 16;  // the number of slots, with !all

    static PeakCount every() { return {true, 0}; }
    static PeakCount count(int n) { return {false, n < 0 ? 0 : n}; }
    // The choice an entry of the window's list stands for: the last entry means every half cycle, any other
    // the number its text starts with.
    static PeakCount fromEntry(const QString& text, bool lastEntry);
};

// A record of more samples per channel than this makes the collection of every peak ask first.
inline constexpr std::int32_t slowRunSamples = 150'000;
// Peaks of a channel recorded in inch per second are held in mm/s.
inline constexpr double ipsToMmPerS = 25.4;
inline constexpr int unitMmPerS = 2;  // the recorded unit code of "mm/s"
inline constexpr int unitIps = 3;     // the recorded unit code of "ips"

// The collection of one channel, over its samples x with sample interval dt; every peak is multiplied by
// unitFactor. With a count n the lists hold n slots (made n zero slots first when they hold another number)
// that keep the n largest peaks: a peak replaces the first smallest slot only when it is larger, so of equal
// peaks the earlier one stays. With every half cycle, the peaks are appended in time order. Fewer than two
// samples hold no half cycle.
void collectHalfCyclePeaks(std::span<const float> x, double dt, double unitFactor, PeakCount count, PeakLists& lists);

// Collects channel ch of the loaded event into its lists of the model: peaks in mm/s (the recorded unit code
// decides, whatever unit the window shows) with their frequencies. A failure ends the channel with the message
// "calchighampserror " followed by the error number, a line break and its description; what was stored so far
// stays.
void calchighamps(int ch, PeakCount count);

// The collection steps of the window's update: with every half cycle of more than slowRunSamples samples per
// channel, asks "This operation might be slow. Do you want to continue?" (title "Continue?"); any answer but
// Yes returns false and leaves every list as it was. Otherwise every channel's lists are made empty or n zero
// slots and collected, whatever the channel's unit, and it returns true.
bool collectPeaks(PeakCount count);

}  // namespace extraGraph_
