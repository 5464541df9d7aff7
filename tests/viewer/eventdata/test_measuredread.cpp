// An event file's samples are measured while they are read: the block summary, the channel extremes and the
// info panels' measures must be bit for bit those the walks over the finished samples give, whatever the
// length (chunk edges and the first and last few samples), the factors and the odd values; and a change of
// the samples measures them again.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "filebuilders.h"
#include "common/eventdatahome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/eventfile.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/graphscale.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/eventdata/sampledata.h"
#include "viewer/eventdata/sampleloops.h"

namespace {

::testing::AssertionResult sameBits(double a, double b)
{
    if (std::memcmp(&a, &b, sizeof a) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << a << " against " << b;
}

class MeasuredRead : public EventDataHome {};

// What the reader left beside the samples, against what the walks over the samples find.
void expectMeasuredAsTheWalksMeasure()
{
    EventData& ev = eventData;
    const std::int32_t n = ev.nSamplesPerChannel;
    ASSERT_TRUE(ev.measures.matches(ev.samplesGeneration, n));
    const sampleLoops::FourChannels walked = sampleLoops::measureFourChannels(
        {ev.channel(0).data(), ev.channel(1).data(), ev.channel(2).data(), ev.channel(3).data()}, std::size_t(n));
    const sampleLoops::FourChannels& read = ev.measures.values;
    for (std::size_t ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_TRUE(sameBits(read.largestSlopeSum[ch], walked.largestSlopeSum[ch]));
        EXPECT_EQ(read.slopeSumsAreNumbers[ch], walked.slopeSumsAreNumbers[ch]);
        EXPECT_TRUE(sameBits(read.integralPeak[ch], walked.integralPeak[ch]));
    }
    EXPECT_TRUE(sameBits(read.largestSquareSum, walked.largestSquareSum));
    EXPECT_EQ(read.largestSquareSumAt, walked.largestSquareSumAt);

    // The panels' values against the sample-by-sample definitions.
    const sampleData::PanelMeasures panel = sampleData::panelMeasures();
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_TRUE(sameBits(panel.diffPeak[std::size_t(ch)], sampleData::channelDiffPeak(ch)));
        EXPECT_TRUE(sameBits(panel.integralPeak[std::size_t(ch)], sampleData::channelIntegralPeak(ch)));
    }
    EXPECT_TRUE(sameBits(panel.vectorSum, sampleData::peakVectorSum()));
    EXPECT_TRUE(sameBits(panel.vectorSumPeakTime, ev.vectorSumPeakTime));

    MinMaxSummary built;
    built.build(ev.samples.data(), 4, n, ev.samplesGeneration);
    EXPECT_TRUE(ev.summary == built);

    const EventData read_ = ev;
    graph::setGraphMaxMinY();
    EXPECT_EQ(ev.chMin, read_.chMin);
    EXPECT_EQ(ev.chMax, read_.chMax);
    EXPECT_EQ(ev.chMinIndex, read_.chMinIndex);
    EXPECT_EQ(ev.chMaxIndex, read_.chMaxIndex);
    EXPECT_EQ(ev.overallMin, read_.overallMin);
    EXPECT_EQ(ev.overallMax, read_.overallMax);
    for (std::size_t ch = 0; ch < 4; ++ch) {
        EXPECT_TRUE(sameBits(ev.chMin[ch], read_.chMin[ch]));  // the sign of a zero extreme too
        EXPECT_TRUE(sameBits(ev.chMax[ch], read_.chMax[ch]));
    }
}

TEST_F(MeasuredRead, SummaryExtremesAndPanelMeasuresAreThoseOfTheFinishedSamples)
{
    std::mt19937 random(140);
    std::uniform_int_distribution<int> code(-32768, 32767);
    const struct {
        const char* name;
        int n;
        std::array<std::uint8_t, 4> units;
        std::array<float, 4> channelSens, sensorSens;
        std::function<std::int16_t(int ch, int i, std::int16_t r)> frame;
    } records[] = {
        {"one sample", 1, {2, 2, 2, 6}, {1, 1, 1, 1}, {1, 1, 1, 1}, [](int, int, std::int16_t r) { return r; }},
        {"three samples", 3, {2, 3, 2, 9}, {1, 1, 1, 1}, {1, 1, 1, 1}, [](int, int, std::int16_t r) { return r; }},
        {"four samples", 4, {2, 2, 2, 6}, {0.5f, 2, 1, 1}, {1, 1, 3, 1}, [](int, int, std::int16_t r) { return r; }},
        {"seventeen", 17, {2, 2, 2, 6}, {1, 1, 1, 1}, {1, 1, 1, 1}, [](int, int, std::int16_t r) { return r; }},
        {"past one chunk",
         8192 + 5,
         {3, 2, 2, 9},
         {0.013f, -0.7f, 1e-3f, 2},
         {1, 1, 7, 4},
         [](int, int, std::int16_t r) { return r; }},
        // Equal extremes far apart (the first one counts), zeros of both signs (a negative factor), flat stretches.
        {"repeated extremes",
         5003,
         {2, 2, 2, 6},
         {1, -1, 1, 1},
         {1, 1, 1, 1},
         [](int ch, int i, std::int16_t) {
             return std::int16_t(i % 1000 == 999 ? 32767 : i % 777 == 5 ? -32768 : ch == 2 ? 0 : (i / 40) % 3 - 1);
         }},
        {"long",
         100003,
         {2, 2, 2, 6},
         {0.01f, 0.02f, 0.03f, 0.5f},
         {1, 1, 1, 0.25f},
         [](int ch, int i, std::int16_t r) { return std::int16_t(i % 5000 == 17 * ch ? 30000 : r / 8); }},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        fixtures::EventFileSpec spec;
        spec.units = record.units;
        spec.channelSens = record.channelSens;
        spec.sensorSens = record.sensorSens;
        spec.frames.assign(std::size_t(record.n), {});
        for (int i = 0; i < record.n; ++i)
            for (int ch = 0; ch < 4; ++ch)
                spec.frames[std::size_t(i)][std::size_t(ch)] = record.frame(ch, i, std::int16_t(code(random)));
        const QByteArray bytes = fixtures::eventFile(spec);
        writeFile(path("m.tellurix"), bytes);
        ASSERT_TRUE(graph::readDatafile(path("m.tellurix")).loaded());
        ASSERT_EQ(eventData.nSamplesPerChannel, record.n);
        expectMeasuredAsTheWalksMeasure();

        // The whole-file parser measures the same.
        const graph::ParsedEvent parsed = graph::parseTellurixFile(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, eventData);
        EXPECT_EQ(parsed.samples, eventData.samples);
        EXPECT_TRUE(parsed.measured.measures == eventData.measures.values);
        EXPECT_EQ(parsed.measured.extremes.minAt, eventData.chMinIndex);
        EXPECT_EQ(parsed.measured.extremes.maxAt, eventData.chMaxIndex);
    }
}

// Factors at the ends of what the header allows (samples that are zeros of the code's sign, subnormal samples,
// the largest samples), channels whose scales lie far apart (the vector sums round), and lengths around the
// steps of four frames and the reader's chunks.
TEST_F(MeasuredRead, ExtremeFactorsAndOddLengthsAreMeasuredAsTheFinishedSamples)
{
    std::mt19937 random(36);
    std::uniform_int_distribution<int> code(-32768, 32767);
    const struct {
        const char* name;
        std::array<float, 4> channelSens, sensorSens;
        std::vector<int> lengths;
    } cases[] = {
        {"zeros of both signs", {1e-45f, 1e-45f, -1e-45f, 1}, {1e30f, 1, 1e30f, 1}, {37}},
        {"subnormal samples", {1e-40f, 3e-42f, 1, 1}, {1, 1, 1e37f, 1}, {101}},
        {"largest samples", {1e34f, -1e34f, 1e34f, 1e34f}, {1, 1, 1, 1}, {64}},
        {"channels far apart", {1e-20f, 1e20f, 3e-3f, 1}, {1, 1, 1, 7}, {5, 6, 7, 8, 9, 8191, 8192, 8193, 8196}},
    };
    for (const auto& c : cases) {
        for (const int n : c.lengths) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << n << " samples");
            fixtures::EventFileSpec spec;
            spec.units = {2, 2, 2, 6};
            spec.channelSens = c.channelSens;
            spec.sensorSens = c.sensorSens;
            spec.frames.assign(std::size_t(n), {});
            for (auto& frame : spec.frames)
                for (auto& v : frame)
                    v = std::int16_t(code(random));
            spec.frames[std::size_t(n) / 2][1] = 0;
            writeFile(path("m.tellurix"), fixtures::eventFile(spec));
            ASSERT_TRUE(graph::readDatafile(path("m.tellurix")).loaded());
            ASSERT_EQ(eventData.nSamplesPerChannel, n);
            expectMeasuredAsTheWalksMeasure();
        }
    }
}

// A read writes into the arrays the event it replaces gave up (their memory is written already); the values
// it leaves are those of its own file, whatever the arrays held, and a failed read in between changes nothing.
TEST_F(MeasuredRead, ALaterReadFillsTheArraysTheEventGaveUp)
{
    auto file = [](int n, int seed) {
        fixtures::EventFileSpec spec;
        spec.units = {2, 2, 2, 6};
        spec.frames.assign(std::size_t(n), {});
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 4; ++ch)
                spec.frames[std::size_t(i)][std::size_t(ch)] = std::int16_t((i * 31 + ch * 7 + seed) % 2000 - 1000);
        return fixtures::eventFile(spec);
    };
    auto readAndCheck = [&](const QByteArray& bytes) {
        writeFile(path("m.tellurix"), bytes);
        ASSERT_TRUE(graph::readDatafile(path("m.tellurix")).loaded());
        expectMeasuredAsTheWalksMeasure();
        const graph::ParsedEvent parsed = graph::parseTellurixFile(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, eventData);
        EXPECT_EQ(parsed.samples, eventData.samples);
    };

    readAndCheck(file(3000, 1));
    const float* first = eventData.samples.data();
    readAndCheck(file(2000, 2));
    EXPECT_NE(eventData.samples.data(), first);
    readAndCheck(file(1000, 3));  // into the first event's array, which holds more than it needs
    EXPECT_EQ(eventData.samples.data(), first);
    EXPECT_EQ(eventData.samples.size(), 4u * 1000);

    const std::vector<float> before = eventData.samples;
    writeFile(path("broken.tellurix"), file(5000, 4).left(170 + 8 * 2500));
    EXPECT_FALSE(graph::readDatafile(path("broken.tellurix")).loaded());
    EXPECT_EQ(eventData.samples, before);
    readAndCheck(file(4000, 5));  // longer than any array given up
}

// The arrays a replaced event gave up are kept for a later read only while they are not much larger than what
// the event on show needs: at most twice, or 64 MB of samples more (a sixteenth of that for the block extremes).
TEST(ArraysForReuse, KeptWhileNotMuchLargerThanTheNeed)
{
    constexpr std::size_t mb = (std::size_t(1) << 20) / sizeof(float);  // values in a megabyte
    const struct {
        std::size_t capacity, need, slack;
        bool kept;
    } cases[] = {
        {0, 0, sampleReuseSlack, true},
        {1000, 4000, sampleReuseSlack, true},  // smaller: no more than the event needs
        {8000, 4000, sampleReuseSlack, true},  // twice
        {64 * mb + 4000, 4000, sampleReuseSlack, true},
        {64 * mb + 4001, 4000, sampleReuseSlack, false},
        {256 * mb, 40'000, sampleReuseSlack, false},  // 4 x 16 M samples against 4 x 10 k
        {256 * mb, 160 * mb, sampleReuseSlack, true},
        {300 * mb, 100 * mb, sampleReuseSlack, false},
        {4 * mb + 2500, 2500, sampleReuseSlack / 16, true},
        {16 * mb, 2500, sampleReuseSlack / 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.capacity << " for " << c.need);
        EXPECT_EQ(keptForReuse(c.capacity, c.need, c.slack), c.kept);
    }
}

// After a long event a short one gives the long one's arrays back: the next short read is not served from
// an array of 69 MB.
TEST_F(MeasuredRead, AShortEventAfterALongOneKeepsNoneOfItsArrays)
{
    fixtures::EventFileSpec spec;
    spec.frames.assign(1000, {1, -2, 3, -4});
    const QByteArray shortEvent = fixtures::eventFile(spec);
    // As long as the slack of the samples and a little more, every sample 0.
    const QByteArray longEvent = [&] {
        const int n = int(sampleReuseSlack / 4) + 100'000;
        QByteArray f = shortEvent.left(170);
        fixtures::putI32(f, 162, 170 + 8 * n);
        fixtures::putI32(f, 166, n);
        return f + QByteArray(8 * qsizetype(n) + 410, '\0');
    }();

    for (const QByteArray* file : {&longEvent, &shortEvent, &shortEvent}) {
        writeFile(path("m.tellurix"), *file);
        ASSERT_TRUE(graph::readDatafile(path("m.tellurix")).loaded());
    }
    EXPECT_EQ(eventData.nSamplesPerChannel, 1000);
    EXPECT_LT(eventData.samples.capacity(), 2u * 4 * 1000);
    EXPECT_EQ(eventData.sample(3, 999), -2);  // code -4 at 2 / 4 units per code
}

TEST_F(MeasuredRead, AChangeOfTheSamplesIsMeasuredAgain)
{
    fixtures::EventFileSpec spec;  // four samples: 1000, -1000, 0, 500 in codes
    spec.units = {2, 2, 2, 6};
    writeFile(path("m.tellurix"), fixtures::eventFile(spec));
    ASSERT_TRUE(graph::readDatafile(path("m.tellurix")).loaded());
    const double before = sampleData::panelMeasures().vectorSum;
    const std::uint64_t generation = eventData.samplesGeneration;

    changeSamples([](std::vector<float>& s) { s[3] = 4000; });  // sample 3 of channel 0
    EXPECT_FALSE(eventData.measures.matches(eventData.samplesGeneration, 4));
    const sampleData::PanelMeasures after = sampleData::panelMeasures();
    EXPECT_GT(eventData.samplesGeneration, generation);
    EXPECT_GT(after.vectorSum, before);
    EXPECT_TRUE(sameBits(after.vectorSum, sampleData::peakVectorSum()));
    EXPECT_TRUE(sameBits(after.diffPeak[0], sampleData::channelDiffPeak(0)));
    EXPECT_TRUE(sameBits(after.integralPeak[0], sampleData::channelIntegralPeak(0)));
    EXPECT_EQ(eventData.chMax[0], 4000);
    EXPECT_TRUE(eventData.measures.matches(eventData.samplesGeneration, 4));  // kept for the next asker
}

}  // namespace
