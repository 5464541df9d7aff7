// The display decimation and the block summary behind it: every row must be exactly the row a plain scan of
// the row's samples gives, whatever the record, the part of it, the row count and the odd values in it; and a
// change of the samples is never drawn from the summary of the old ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "viewer/eventdata/decimation.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/graphscale.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/eventdata/sampledata.h"

namespace {

// The rows as defined: bucket = count / rows added up row by row, a row from first + floor(pos) to
// first + floor(pos + bucket) - 1 (the last row to the end), starting from its first sample, strict comparisons.
void plainRows(const float* s, long first, long count, int rows, float* lo, float* hi)
{
    const double bucket = double(count) / rows;
    double pos = 0;
    for (int r = 0; r < rows; ++r) {
        const long from = first + long(std::floor(pos));
        const long to = r == rows - 1 ? first + count - 1 : first + long(std::floor(pos + bucket)) - 1;
        float mn = s[from], mx = s[from];
        for (long k = from; k <= to; ++k) {
            if (s[k] < mn)
                mn = s[k];
            if (s[k] > mx)
                mx = s[k];
        }
        lo[r] = mn;
        hi[r] = mx;
        pos += bucket;
    }
}

void plainRows(const std::vector<float>& x, int n, int rows, std::vector<float>& lo, std::vector<float>& hi)
{
    lo.assign(std::size_t(4 * rows), 0);
    hi.assign(std::size_t(4 * rows), 0);
    for (int ch = 0; ch < 4; ++ch)
        plainRows(x.data() + std::size_t(ch) * std::size_t(n), 0, n, rows, lo.data() + ch * rows,
                  hi.data() + ch * rows);
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(MinMaxSummary, DecimatedRowsEqualThePlainScanOfEachRow)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::mt19937 random(4711);
    std::normal_distribution<float> noise(0, 10);
    const struct {
        int n;
        std::vector<int> rows;
    } cases[] = {
        {1, {1, 3}},
        {17, {1, 4, 17, 40}},
        {4096, {1, 7, 255, 256, 4096, 5000}},
        {1000003, {1, 333, 997, 1600, 16000, 999999}},
    };
    for (const auto& c : cases) {
        EventData& ev = eventData;
        ev = EventData{};
        ev.nSamplesPerChannel = c.n;
        ev.dt = 0.001;
        std::vector<float> samples(std::size_t(4 * c.n));
        for (float& v : samples)
            v = noise(random);
        // Spikes, equal extremes of both signs of zero, infinities and values that are not numbers, at block
        // edges and inside blocks.
        const int odd[] = {0, 15, 16, 17, 255, 256, 4095, 4097, 65536, 777777, c.n - 1};
        const float values[] = {1e6f, -1e6f, nan, inf, -inf, 0.0f, -0.0f, nan, 3e5f, -3e5f, nan};
        for (int ch = 0; ch < 4; ++ch)
            for (std::size_t k = 0; k < std::size(odd); ++k)
                if (odd[k] >= 0 && odd[k] < c.n)
                    samples[std::size_t(ch * c.n + odd[k])] = values[(k + std::size_t(ch)) % std::size(values)];
        if (c.n > 5000)
            std::fill(samples.begin() + 20000, samples.begin() + 40000, nan);  // a long run of them
        changeSamples([&](std::vector<float>& s) { s = std::move(samples); });
        for (int rows : c.rows) {
            SCOPED_TRACE(testing::Message() << c.n << " samples, " << rows << " rows");
            ASSERT_TRUE(sampleData::reSample(rows));
            std::vector<float> lo, hi;
            plainRows(ev.samples, c.n, rows, lo, hi);
            EXPECT_TRUE(sameBits(ev.rsMin, lo));
            EXPECT_TRUE(sameBits(ev.rsMax, hi));
            EXPECT_DOUBLE_EQ(ev.rsDt, double(c.n) / rows * ev.dt);
        }
        // A part of the record, as a zoomed printout or picture asks for it: the same rule from its first sample.
        const long first = c.n / 3, count = c.n - c.n / 3 - c.n / 5;
        for (int rows : c.rows) {
            if (count <= 0)
                continue;
            SCOPED_TRACE(testing::Message() << c.n << " samples from " << first << ", " << rows << " rows");
            const sampleData::Rows part = sampleData::channelRows(2, first, count, rows);
            std::vector<float> lo(static_cast<std::size_t>(rows)), hi(static_cast<std::size_t>(rows));
            plainRows(ev.channel(2).data(), first, count, rows, lo.data(), hi.data());
            EXPECT_TRUE(sameBits(part.min, lo));
            EXPECT_TRUE(sameBits(part.max, hi));
        }
    }
    eventData = EventData{};
}

TEST(MinMaxSummary, DecimationIsAFunctionOfTheSamplesAlone)
{
    std::vector<float> x(10000);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = float(i % 97) - 48;
    x[6543] = 1000;
    MinMaxSummary summary;
    summary.build(x.data(), 1, long(x.size()), 1);
    const MinMaxSummary::Channel blocks = summary.channel(0);
    const sampleData::Rows plain = sampleData::decimate(x, 0, long(x.size()), 37, nullptr);
    const sampleData::Rows folded = sampleData::decimate(x, 0, long(x.size()), 37, &blocks);
    EXPECT_TRUE(sameBits(plain.min, folded.min));
    EXPECT_TRUE(sameBits(plain.max, folded.max));
    EXPECT_EQ(*std::max_element(folded.max.begin(), folded.max.end()), 1000);
    // No rows for nothing to decimate or a range outside the samples.
    EXPECT_TRUE(sampleData::decimate(x, 0, 0, 10, nullptr).min.empty());
    EXPECT_TRUE(sampleData::decimate(x, 0, long(x.size()), 0, nullptr).min.empty());
    EXPECT_TRUE(sampleData::decimate(x, 9000, 1001, 10, nullptr).min.empty());
    EXPECT_TRUE(sampleData::decimate(x, -1, 10, 10, nullptr).min.empty());
}

TEST(MinMaxSummary, NewSamplesAreSummarisedAgainBeforeTheNextDecimation)
{
    EventData& ev = eventData;
    ev = EventData{};
    ev.nSamplesPerChannel = 100000;
    ev.dt = 0.001;
    changeSamples([](std::vector<float>& s) { s.assign(400000, 1.0f); });
    ASSERT_TRUE(sampleData::reSample(10));
    EXPECT_EQ(ev.rowMax(0, 5), 1.0f);
    // An edit in place, through the one entry point: a new generation, summarised again.
    changeSamples([](std::vector<float>& s) { s[55555] = 9.0f; });
    EXPECT_EQ(ev.chMax[0], 9.0f);  // the extremes are measured anew
    ASSERT_TRUE(sampleData::reSample(10));
    EXPECT_EQ(ev.rowMax(0, 5), 9.0f);
    // A new array of another length is never read through the old summary.
    ev.nSamplesPerChannel = 50000;
    changeSamples([](std::vector<float>& s) { s.assign(200000, -2.0f); });
    ASSERT_TRUE(sampleData::reSample(10));
    EXPECT_EQ(ev.rowMax(3, 9), -2.0f);
    eventData = EventData{};
}

}  // namespace
