// Measures on synthetic signals, the channel extremes and the display decimation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <functional>
#include <numbers>

#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/graphscale.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/eventdata/sampledata.h"

namespace {

class Measures : public ::testing::Test {
protected:
    void SetUp() override { saved_ = eventData; }
    void TearDown() override { eventData = saved_; }
    // An event of n samples per channel at frequency f; channel ch sample i = fn(ch, i).
    void makeEvent(int n, double f, const std::function<double(int, int)>& fn, double pretrig = 0)
    {
        eventData = EventData{};
        eventData.nSamplesPerChannel = n;
        eventData.frq = f;
        eventData.dt = 1 / f;
        eventData.pretrig = pretrig;
        eventData.samples.resize(4 * std::size_t(n));
        for (int ch = 0; ch < 4; ++ch) {
            eventData.chInfo[ch].diffFactor = 1;
            eventData.chInfo[ch].intFactor = 1;
            for (int i = 0; i < n; ++i)
                eventData.sample(ch, i) = float(fn(ch, i));
        }
        graph::setGraphMaxMinY();
    }
    EventData saved_;
};

TEST_F(Measures, ExtremesKeepTheFirstOccurrence)
{
    makeEvent(6, 100, [](int ch, int i) {
        const double v[4][6] = {{0, 3, -2, 3, -2, 1}, {1, 1, 1, 1, 1, 1}, {-5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 9}};
        return v[ch][i];
    });
    const EventData& ev = eventData;
    EXPECT_EQ(ev.chMax[0], 3);
    EXPECT_EQ(ev.chMaxIndex[0], 1);
    EXPECT_EQ(ev.chMin[0], -2);
    EXPECT_EQ(ev.chMinIndex[0], 2);
    EXPECT_EQ(ev.chMaxIndex[1], 0);
    EXPECT_EQ(ev.chMinIndex[1], 0);
    EXPECT_EQ(ev.overallMax, 9);
    EXPECT_EQ(ev.overallMin, -5);

    // A longer record: repeated extremes in different places still report the first one.
    makeEvent(37, 100, [](int ch, int i) {
        if (ch == 0)
            return i == 11 || i == 20 ? 5.0 : (i == 9 || i == 30 ? -3.0 : 0.5);
        return ch == 1 ? (i == 36 ? -1.0 : 2.0) : 0.0;
    });
    EXPECT_EQ(ev.chMaxIndex[0], 11);
    EXPECT_EQ(ev.chMinIndex[0], 9);
    EXPECT_EQ(ev.chMax[0], 5);
    EXPECT_EQ(ev.chMin[0], -3);
    EXPECT_EQ(ev.chMaxIndex[1], 0);
    EXPECT_EQ(ev.chMinIndex[1], 36);
    EXPECT_EQ(ev.chMinIndex[2], 0);
}

TEST_F(Measures, SineGivesItsFrequencyAmplitudeAndSlope)
{
    // A slightly swelling sine: the envelope stays positive, so the zero crossings are the sine's own and
    // the peak half wave lies near the middle, away from the record's ends.
    const double fs = 2000, f = 37.5, amp = 3, n = 4000;
    const double w = 2 * std::numbers::pi * f;
    for (const double phase : {0.0, 0.3, 1.9}) {
        SCOPED_TRACE(phase);
        makeEvent(int(n), fs, [&](int ch, int i) {
            const double envelope = 0.95 + 0.05 * std::cos(2 * std::numbers::pi * (i - n / 2) / n);
            return amp * envelope * std::sin(w * i / fs + phase + ch);
        });
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_NEAR(sampleData::peakZeroCrossFrq(ch), f, f * 1e-3);
            EXPECT_NEAR(Global::maxAbs(eventData.chMax[ch], eventData.chMin[ch]), amp, amp * 5e-3);
            EXPECT_NEAR(sampleData::channelDiffPeak(ch), w * amp, 0.01 * w * amp);
        }
    }
    // Whole periods of a sine from phase 0: the integral swings from 0 to 2A / w.
    const double slow = 2.5, ws = 2 * std::numbers::pi * slow;
    makeEvent(int(n), fs, [&](int, int i) { return amp * std::sin(ws * i / fs); });
    EXPECT_NEAR(sampleData::channelIntegralPeak(0), 2 * amp / ws, 0.01 * 2 * amp / ws);
}

TEST_F(Measures, HalfWaveFrequencyEdgeCases)
{
    // Equal magnitudes: the half wave around the minimum is measured (3 samples wide there, 1 at the top).
    makeEvent(9, 1000, [](int ch, int i) {
        const double v[9] = {-1, 4, -1, -1, -4, -4, -4, -1, 1};
        return ch == 0 ? v[i] : 0.0;
    });
    // Minimum at index 4: walk from 4 to i1 = 1 (4 > 0) and i2 = 8.
    // z1 = 1 + 4/5 = 1.8, z2 = 8 - 1/2 = 7.5 -> 1 / (2 * 0.001 * 5.7).
    EXPECT_NEAR(sampleData::peakZeroCrossFrq(0), 1 / (2 * 0.001 * 5.7), 1e-9);
    // An all-zero channel: the walk runs to both ends: 1 / (2 dt (n - 1)).
    EXPECT_NEAR(sampleData::peakZeroCrossFrq(1), 1 / (2 * 0.001 * 8), 1e-9);
    EXPECT_DOUBLE_EQ(sampleData::peakMaxFrq(1, 3, 3), 500);  // z2 = z1: half the sample frequency
    // Peak half wave touching sample 0: i1 = 0 and z1 interpolated between samples 0 and 1.
    makeEvent(5, 1000, [](int, int i) {
        const double v[5] = {2, 6, 2, -2, -1};
        return v[i];
    });
    EXPECT_NEAR(sampleData::peakZeroCrossFrq(0), 1 / (2 * 0.001 * ((3 - 2.0 / 4) - (0 + 2.0 / 8))), 1e-9);
    EXPECT_THROW(sampleData::peakMaxFrq(0, 0, 5), vb::Error);
    EXPECT_THROW(sampleData::peakMaxFrq(4, 0, 1), vb::Error);
}

TEST_F(Measures, ShortAndEmptyRecordsAreGuarded)
{
    makeEvent(1, 100, [](int ch, int) { return ch + 1.0; });
    EXPECT_DOUBLE_EQ(sampleData::peakZeroCrossFrq(0), 50);  // 1 / (2 dt): no neighbour to interpolate with
    EXPECT_DOUBLE_EQ(sampleData::channelDiffPeak(0), 0);
    EXPECT_DOUBLE_EQ(sampleData::channelIntegralPeak(0), 0);
    EXPECT_DOUBLE_EQ(sampleData::peakVectorSum(), std::sqrt(1 + 4 + 9.0));

    makeEvent(
        0, 100, [](int, int) { return 0.0; }, 0.25);
    EXPECT_DOUBLE_EQ(sampleData::channelIntegralPeak(0), 0);
    EXPECT_DOUBLE_EQ(sampleData::channelDiffPeak(0), 0);
    EXPECT_DOUBLE_EQ(sampleData::peakVectorSum(), 0);
    EXPECT_DOUBLE_EQ(eventData.vectorSumPeakTime, -0.25);
    EXPECT_THROW(sampleData::peakZeroCrossFrq(0), vb::Error);
    EXPECT_FALSE(sampleData::reSample(10));
    EXPECT_EQ(eventData.nPoints, 0);
}

TEST_F(Measures, VectorSumAndIntegralOfKnownSignals)
{
    // Channel 3 is not part of the vector sum; ties keep the earliest sample.
    makeEvent(
        5, 100,
        [](int ch, int i) {
            const double v[4][5] = {{0, 3, 0, 3, 0}, {0, 4, 0, 0, 0}, {0, 0, 0, 4, 0}, {0, 0, 99, 0, 0}};
            return v[ch][i];
        },
        0.01);
    EXPECT_DOUBLE_EQ(sampleData::peakVectorSum(), 5);
    EXPECT_DOUBLE_EQ(eventData.vectorSumPeakTime, 0.01 * 1 - 0.01);

    // A box of 1 from sample 0 to 4 of 10 (mean 0.5): the running sum peaks at 5 * 0.5 = 2.5.
    makeEvent(10, 100, [](int, int i) { return i < 5 ? 1.0 : 0.0; });
    eventData.chInfo[0].intFactor = 1000;
    EXPECT_DOUBLE_EQ(sampleData::channelIntegralPeak(0), 2.5 * 0.01 * 1000);
    // A ramp x = i: slope (x(i+2) + x(i+3) - x(i) - x(i+1)) / (4 dt) = 1 / dt.
    makeEvent(10, 100, [](int, int i) { return double(i); });
    eventData.chInfo[1].diffFactor = 1.0 / 1000;
    EXPECT_DOUBLE_EQ(sampleData::channelDiffPeak(1), 100.0 / 1000);
}

// The measures as their definitions read, one sample after the other, for comparison with the fast ones.
namespace plain {

double diffPeak(int ch)
{
    const auto x = eventData.channel(ch);
    double peak = 0;
    for (std::size_t i = 0; i + 3 < x.size(); ++i)
        peak = Global::maxAbs(peak, (double(x[i + 2]) + x[i + 3] - x[i] - x[i + 1]) / (4 * eventData.dt));
    return peak * eventData.chInfo[ch].diffFactor;
}

double integralPeak(int ch)
{
    const auto x = eventData.channel(ch);
    double sum = 0;
    for (const float v : x)
        sum += v;
    const double mean = sum / double(x.size());
    double running = 0, peak = 0;
    for (const float v : x) {
        running += v - mean;
        peak = Global::maxAbs(peak, running);
    }
    return peak * eventData.dt * eventData.chInfo[ch].intFactor;
}

double vectorSum(double& time)
{
    double best = 0;
    std::int32_t at = 0;
    for (std::int32_t i = 0; i < eventData.nSamplesPerChannel; ++i) {
        const double a = eventData.sample(0, i), b = eventData.sample(1, i), c = eventData.sample(2, i);
        const double s = a * a + b * b + c * c;
        if (s > best) {
            best = s;
            at = i;
        }
    }
    time = eventData.dt * at - eventData.pretrig;
    return std::sqrt(best);
}

}  // namespace plain

// Bit for bit: NaN results compare as the same bits, and 0 and -0 differ.
::testing::AssertionResult sameBits(double fast, double reference)
{
    if (std::memcmp(&fast, &reference, sizeof fast) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << fast << " against " << reference;
}

TEST_F(Measures, FastMeasuresGiveExactlyWhatTheSampleBySampleDefinitionsGive)
{
    std::mt19937 random(20240611);
    std::normal_distribution<float> noise(0, 40);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Random signals of lengths that leave every remainder after whole blocks, and records with what only a
    // running maximum in sample order sorts out: numbers that are not numbers, infinities, signed zeros, flat
    // channels (where the sign of the last zero slope decides), a repeated largest vector sum.
    const struct {
        const char* name;
        int n;
        std::function<float(int ch, int i, float r)> sample;
    } records[] = {
        {"random 4", 4, [](int, int, float r) { return r; }},
        {"random 5", 5, [](int, int, float r) { return r; }},
        {"random 8", 8, [](int, int, float r) { return r; }},
        {"random 13", 13, [](int, int, float r) { return r; }},
        {"random 1002", 1002, [](int, int, float r) { return r; }},
        {"random 100003", 100003, [](int, int, float r) { return r; }},
        {"tiny and huge", 3001,
         [](int ch, int i, float r) { return r * (i % 7 == 0 ? 1e30f : (ch == 1 ? 1e-30f : 1)); }},
        {"not a number", 777, [&](int ch, int i, float r) { return i == 300 + ch ? nan : (i == 100 ? 1e4f : r); }},
        {"infinity", 777, [&](int ch, int i, float r) { return i == 500 - ch ? (ch % 2 ? -inf : inf) : r; }},
        {"flat", 999, [](int ch, int, float) { return ch == 3 ? 2.5f : 0.0f; }},
        {"signed zeros", 1000, [](int ch, int i, float) { return (i / 2 + ch) % 2 ? -0.0f : 0.0f; }},
        {"repeated peak", 1000, [](int, int i, float) { return i % 250 == 17 ? 3.0f : 1.0f; }},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        makeEvent(
            record.n, 2000, [&](int ch, int i) { return double(record.sample(ch, i, noise(random))); }, 0.1);
        for (int ch = 0; ch < 4; ++ch) {
            eventData.chInfo[ch].diffFactor = 1.0 / (ch + 3);
            eventData.chInfo[ch].intFactor = 1000.0 / (ch + 1);
        }
        const sampleData::PanelMeasures together = sampleData::panelMeasures();
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_TRUE(sameBits(sampleData::channelDiffPeak(ch), plain::diffPeak(ch)));
            EXPECT_TRUE(sameBits(together.diffPeak[std::size_t(ch)], plain::diffPeak(ch)));
            EXPECT_TRUE(sameBits(sampleData::channelIntegralPeak(ch), plain::integralPeak(ch)));
            EXPECT_TRUE(sameBits(together.integralPeak[std::size_t(ch)], plain::integralPeak(ch)));
        }
        double time = 0;
        const double vectorSum = plain::vectorSum(time);
        EXPECT_TRUE(sameBits(together.vectorSum, vectorSum));
        EXPECT_TRUE(sameBits(together.vectorSumPeakTime, time));
        EXPECT_TRUE(sameBits(sampleData::peakVectorSum(), vectorSum));
        EXPECT_TRUE(sameBits(eventData.vectorSumPeakTime, time));
    }
}

TEST_F(Measures, DecimationRows)
{
    makeEvent(10, 100, [](int ch, int i) { return (ch + 1) * 10 + i; });
    ASSERT_TRUE(sampleData::reSample(4));
    EXPECT_EQ(eventData.nPoints, 4);
    EXPECT_DOUBLE_EQ(eventData.rsDt, 2.5 * 0.01);
    // Rows cover samples 0-1, 2-4, 5-6 and 7-9.
    const int lo[4] = {0, 2, 5, 7}, hi[4] = {1, 4, 6, 9};
    for (int ch = 0; ch < 4; ++ch)
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(eventData.rowMin(ch, r), (ch + 1) * 10 + lo[r]) << ch << " " << r;
            EXPECT_EQ(eventData.rowMax(ch, r), (ch + 1) * 10 + hi[r]) << ch << " " << r;
        }

    // A redraw at the same row count keeps the rows; changed samples give new ones at that count too.
    ASSERT_TRUE(sampleData::reSample(4));
    EXPECT_EQ(eventData.rowMax(3, 3), 49);
    changeSamples([](std::vector<float>& samples) {
        for (float& v : samples)
            v = -v;
    });
    ASSERT_TRUE(sampleData::reSample(4));
    EXPECT_EQ(eventData.rowMin(3, 3), -49);
    EXPECT_EQ(eventData.rowMax(3, 3), -47);

    // More rows than samples: each row holds x(floor(0.5 r)) as both ends.
    makeEvent(4, 100, [](int, int i) { return i * 1.5; });
    ASSERT_TRUE(sampleData::reSample(8));
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(eventData.rowMin(2, r), (r / 2) * 1.5f);
        EXPECT_EQ(eventData.rowMax(2, r), (r / 2) * 1.5f);
    }
}

TEST_F(Measures, DecimationKeepsSpikesAndCountsRows)
{
    const int n = 100000;
    makeEvent(n, 1000, [](int ch, int i) { return i == 31415 + ch ? 50.0 : (i == 77777 ? -60.0 : 0.0); });
    eventData.previousNPoints = 0;  // as the loader leaves it
    ASSERT_TRUE(sampleData::reSample(300));
    EXPECT_EQ(eventData.previousNPoints, 300);
    ASSERT_TRUE(sampleData::reSample(500));
    EXPECT_EQ(eventData.previousNPoints, 300);
    EXPECT_EQ(eventData.nPoints, 500);
    ASSERT_TRUE(sampleData::reSample(997));
    EXPECT_EQ(eventData.previousNPoints, 500);
    for (int ch = 0; ch < 4; ++ch) {
        float top = 0, bottom = 0;
        for (int r = 0; r < 997; ++r) {
            top = std::max(top, eventData.rowMax(ch, r));
            bottom = std::min(bottom, eventData.rowMin(ch, r));
        }
        EXPECT_EQ(top, 50.0f);
        EXPECT_EQ(bottom, -60.0f);
    }
    // A strip without rows changes nothing.
    const EventData before = eventData;
    EXPECT_FALSE(sampleData::reSample(0));
    EXPECT_FALSE(sampleData::reSample(-3));
    EXPECT_EQ(eventData, before);
}

}  // namespace
