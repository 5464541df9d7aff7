#pragma once
// Module sampleData: measures on the loaded event's samples and the display decimation. All arithmetic is in
// double over the float samples. A channel outside 0..3 or a sample index outside the record throws error 9.
#include <array>
#include <cstdint>
#include <span>

namespace sampleData {

// Largest vector sum of channels 0..2 (square root of the sum of squares); sets eventData.vectorSumPeakTime
// (earliest sample on ties; -pretrig when all are zero).
double peakVectorSum();
// Peak slope between the means of samples i, i+1 and i+2, i+3, times diffFactor. Fewer than 4 samples give 0.
double channelDiffPeak(int ch);
// Peak of the running integral of the mean-free signal (rectangle rule) times dt times intFactor. 0 when empty.
double channelIntegralPeak(int ch);

// channelDiffPeak and channelIntegralPeak of every channel, and peakVectorSum with the vectorSumPeakTime it
// would set; every value is exactly what those give. The walks over the samples behind them are made once
// per generation of the samples (the reader of an event file makes them while it produces the samples) and
// kept in eventData.measures; only the channels' factors, dt and pretrig are applied at each call.
struct PanelMeasures {
    std::array<double, 4> diffPeak{}, integralPeak{};
    double vectorSum = 0, vectorSumPeakTime = 0;
};
PanelMeasures panelMeasures();

// Frequency of the half wave holding the channel's peak (uses chMaxIndex/chMinIndex; equal magnitudes take
// the minimum).
double peakZeroCrossFrq(int ch);
// 1 / (2 dt (z2 - z1)) for the half wave between samples i1 and i2 with interpolated zero crossings;
// 1 / (2 dt) when z2 = z1.
double peakMaxFrq(int ch, std::int32_t i1, std::int32_t i2);
// The same over any row of samples with sample interval dt (i1 and i2 inside x; not checked here).
double halfWaveFrq(std::span<const float> x, std::int32_t i1, std::int32_t i2, double dt);

// The screen's decimation: every channel into rows display rows (sampleData::decimate, decimation.h), kept as
// the screen's rows. Sets nPoints, previousNPoints, rsDt, rsMin, rsMax. rows <= 0 (a strip without pixel rows)
// or an empty record changes nothing and returns false. Rows made at the same count from the same samples
// (their generation and array) are kept as they are. A printout or a picture of another size asks
// decimation.h for rows of its own and leaves these alone.
bool reSample(std::int32_t rows);

}  // namespace sampleData
