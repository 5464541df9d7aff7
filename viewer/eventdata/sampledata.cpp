/*
 * Measures the event's channel-major samples for the info panels and reduces them to display rows.
 * The single-channel functions reach the samples through channelOf, which does the checking, while
 * panelMeasures walks all four channels at once and keeps the result until the samples' generation
 * or count changes. The frequency functions form a chain: peakZeroCrossFrq finds the ends of the
 * half wave, peakMaxFrq checks them and halfWaveFrq interpolates the crossings. reSample stands
 * apart and writes the screen's rows into eventData.
 */
#include "viewer/eventdata/sampledata.h"

#include <array>
#include <cmath>
#include <span>

#include "platform/vberror.h"
#include "viewer/eventdata/decimation.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/sampleloops.h"

namespace sampleData {

namespace {

std::span<const float> channelOf(int ch)
{
    if (ch < 0 || ch > 3)
        throw vb::Error(vb::errSubscript);
    const EventData& ev = eventData;
    // Keeps the span inside the array when the count and the array disagree; an array longer than
    // needed is accepted.
    if (ev.nSamplesPerChannel < 0 || ev.samples.size() < 4 * std::size_t(ev.nSamplesPerChannel))
        throw vb::Error(vb::errSubscript);
    return ev.channel(ch);
}

int sign(double v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

double peakVectorSum()
{
    const EventData& ev = eventData;
    const auto x0 = channelOf(0), x1 = channelOf(1), x2 = channelOf(2);
    sampleLoops::clearUpperVectorState();
    double best = 0;
    std::int32_t at = 0;
    for (std::size_t i = 0; i < x0.size(); ++i) {
        const double a = x0[i], b = x1[i], c = x2[i];
        // Squares are compared and the root is taken once at the end. A sum that is not a number
        // fails the comparison and is passed over.
        const double s = a * a + b * b + c * c;
        if (s > best) {
            best = s;
            at = std::int32_t(i);
        }
    }
    // Time counts from the trigger: with dt = 0.001, pretrig = 0.1 and the peak at sample 500 the
    // result is 0.4.
    eventData.vectorSumPeakTime = ev.dt * at - ev.pretrig;
    return std::sqrt(best);
}

namespace {

// x(i + 2) + x(i + 3) - x(i) - x(i + 1): four times the slope between the means of the two pairs, in samples.
double slopeSum(std::span<const float> x, std::size_t i)
{
    // The cast makes the whole chain run in double. For 1, 2, 4, 6 the sum is 7: the pair means
    // 1.5 and 5 lie two samples apart, a slope of 1.75 per sample, which is 7 / 4.
    return double(x[i + 2]) + x[i + 3] - x[i] - x[i + 1];
}

// The peak slope, in sample units per second. fast: largest is the largest |slopeSum| and all of them were
// numbers. Dividing by one positive number keeps the order of the magnitudes, so the steepest slope is then
// the largest sum divided once; when every sum is zero the running maximum ends on the last one, with its
// sign of zero. Otherwise (sums that are not numbers, a strange dt) which slope the running maximum ends on
// depends on where they stand: sample by sample.
double slopePeak(std::span<const float> x, bool fast, double largest)
{
    const double scale = 4 * eventData.dt;
    if (fast && x.size() >= 4 && scale > 0 && std::isfinite(scale))
        return largest > 0 ? largest / scale : Global::maxAbs(0.0, slopeSum(x, x.size() - 4) / scale);
    double peak = 0;
    // Written as i + 3 < size because size - 3 would wrap around for a record of fewer than three
    // samples.
    for (std::size_t i = 0; i + 3 < x.size(); ++i)
        peak = Global::maxAbs(peak, slopeSum(x, i) / scale);
    return peak;
}

}  // namespace

double channelDiffPeak(int ch)
{
    const auto x = channelOf(ch);
    sampleLoops::clearUpperVectorState();
    return slopePeak(x, false, 0) * eventData.chInfo[std::size_t(ch)].diffFactor;
}

double channelIntegralPeak(int ch)
{
    const auto x = channelOf(ch);
    if (x.empty())
        return 0;  // no samples, no integral (rather than 0/0)
    sampleLoops::clearUpperVectorState();
    double sum = 0;
    for (const float v : x)
        sum += v;
    // The mean needs a walk of its own before the running sum can start. For 1, 2, 3 it is 2, the
    // running sum goes -1, -1, 0, and the peak magnitude is 1.
    const double mean = sum / double(x.size());
    double running = 0, peak = 0;
    for (const float v : x) {
        running += v - mean;
        peak = Global::maxAbs(peak, running);
    }
    return peak * eventData.dt * eventData.chInfo[std::size_t(ch)].intFactor;
}

PanelMeasures panelMeasures()
{
    const EventData& ev = eventData;
    std::array<const float*, 4> x{};
    // channelOf also rejects a negative sample count, so the conversion of n to an unsigned type
    // below comes after that check.
    for (int ch = 0; ch < 4; ++ch)
        x[std::size_t(ch)] = channelOf(ch).data();
    const std::size_t n = std::size_t(ev.nSamplesPerChannel);
    // ev refers to the same eventData, so the values read below are the ones just stored.
    if (!ev.measures.matches(ev.samplesGeneration, std::int64_t(n)))
        eventData.measures = {sampleLoops::measureFourChannels(x, n), ev.samplesGeneration, std::int64_t(n), true};
    const sampleLoops::FourChannels& found = ev.measures.values;
    PanelMeasures m;
    for (std::size_t ch = 0; ch < 4; ++ch) {
        const ChannelInfo& info = ev.chInfo[ch];
        // If a slope sum of this channel was not a number, slopePeak ignores the kept maximum and
        // walks the samples again.
        m.diffPeak[ch] =
            slopePeak(channelOf(int(ch)), found.slopeSumsAreNumbers[ch], found.largestSlopeSum[ch]) * info.diffFactor;
        m.integralPeak[ch] = n == 0 ? 0 : found.integralPeak[ch] * ev.dt * info.intFactor;
    }
    m.vectorSum = std::sqrt(found.largestSquareSum);
    // Returned only; unlike peakVectorSum, this leaves eventData.vectorSumPeakTime as it was.
    m.vectorSumPeakTime = ev.dt * std::int32_t(found.largestSquareSumAt) - ev.pretrig;
    return m;
}

double peakZeroCrossFrq(int ch)
{
    const auto x = channelOf(ch);
    const std::int32_t n = std::int32_t(x.size());
    const std::int32_t iMax = eventData.chMaxIndex[std::size_t(ch)];
    const std::int32_t iMin = eventData.chMinIndex[std::size_t(ch)];
    // The indices are kept apart from the samples, so they are checked against this record. An
    // empty record always fails here.
    if (iMax < 0 || iMax >= n || iMin < 0 || iMin >= n)
        throw vb::Error(vb::errSubscript);
    const float a = std::fabs(x[std::size_t(iMax)]);
    const float b = std::fabs(x[std::size_t(iMin)]);
    const std::int32_t p = b < a ? iMax : iMin;
    const int s = sign(x[std::size_t(p)]);

    std::int32_t j = p;
    // Walks left from the peak to the first sample of another sign, or a zero, and stops at sample
    // 0 if there is none; the second loop does the same to the right. For -1, 2, 5, 3, -2 the peak
    // is at 2 and the ends are 0 and 4.
    while (sign(x[std::size_t(j)]) == s) {
        if (--j < 0) {
            j = 0;
            break;
        }
    }
    const std::int32_t i1 = j;
    j = p;
    while (sign(x[std::size_t(j)]) == s) {
        if (++j >= n) {
            j = n - 1;
            break;
        }
    }
    return peakMaxFrq(ch, i1, j);
}

double peakMaxFrq(int ch, std::int32_t i1, std::int32_t i2)
{
    const auto x = channelOf(ch);
    const std::int32_t n = std::int32_t(x.size());
    // halfWaveFrq indexes without checking, so the range has to be settled here.
    if (i1 < 0 || i1 >= n || i2 < 0 || i2 >= n)
        throw vb::Error(vb::errSubscript);
    return halfWaveFrq(x, i1, i2, eventData.dt);
}

double halfWaveFrq(std::span<const float> x, std::int32_t i1, std::int32_t i2, double dt)
{
    const std::int32_t n = std::int32_t(x.size());
    double z1 = i1;
    // The neighbour used for interpolation must lie inside the record (a one-sample record has none).
    if (i1 + 1 < n) {
        const float a = std::fabs(x[std::size_t(i1)]), b = std::fabs(x[std::size_t(i1 + 1)]);
        // Moves the start to where the line between the two samples crosses zero: -1 at 0 and 2 at
        // 1 give z1 = 1/3. A sample that is exactly zero is the crossing itself. The right end
        // works backwards: -2 at 4 and 3 at 3 give z2 = 3.6.
        if (a != 0 && float(a + b) != 0)
            z1 = i1 + double(a) / (double(a) + b);
    }
    double z2 = i2;
    if (i2 >= 1) {
        const float a = std::fabs(x[std::size_t(i2)]), b = std::fabs(x[std::size_t(i2 - 1)]);
        if (a != 0 && float(a + b) != 0)
            z2 = i2 - double(a) / (double(a) + b);
    }
    double f = 1 / (2 * dt);
    if (z2 - z1 != 0)
        f = f / (z2 - z1);
    return f;
}

bool reSample(std::int32_t rows)
{
    EventData& ev = eventData;
    const std::int32_t n = ev.nSamplesPerChannel;
    if (rows <= 0 || n <= 0 || ev.samples.size() < 4 * std::size_t(n))
        return false;
    // Must run before nPoints is overwritten. Calls with 800 and then 600 rows leave 800 here both
    // times: the first has no predecessor and records its own count.
    ev.previousNPoints = ev.previousNPoints == 0 ? rows : ev.nPoints;
    const std::size_t total = 4 * std::size_t(rows);
    // Also taken before nPoints changes, or the row count would always seem to match.
    const bool rowsKept = ev.nPoints == rows && ev.rsMin.size() == total && ev.rsMax.size() == total &&
                          ev.rowsGeneration == ev.samplesGeneration && ev.rowsSource == ev.samples.data();
    ev.nPoints = rows;
    // Set even when the rows are kept, since dt is not part of that test. 10000 samples at 0.001
    // in 800 rows give 0.0125 per row.
    ev.rsDt = double(n) / double(rows) * ev.dt;
    if (rowsKept)
        return true;
    ev.rsMin.resize(total);
    ev.rsMax.resize(total);
    for (int ch = 0; ch < 4; ++ch) {
        const std::span<float> lo(ev.rsMin.data() + std::size_t(ch) * std::size_t(rows), std::size_t(rows));
        const std::span<float> hi(ev.rsMax.data() + std::size_t(ch) * std::size_t(rows), std::size_t(rows));
        channelRowsInto(ch, 0, n, lo, hi);
    }
    ev.rowsGeneration = ev.samplesGeneration;
    ev.rowsSource = ev.samples.data();
    return true;
}

}  // namespace sampleData
