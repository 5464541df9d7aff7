// The block summary behind the display decimation: every row it yields must be exactly the row a plain scan
// of the row's samples gives, whatever the record, the row count and the odd values in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/graphscale.h"
#include "viewer/eventdata/sampledata.h"

namespace {

// The rows as defined: bucket = n / rows added up row by row, a row from floor(pos) to floor(pos + bucket) - 1
// (the last row to the end), starting from its first sample, strict comparisons.
void plainRows(const std::vector<float>& x, int n, int rows, std::vector<float>& lo, std::vector<float>& hi)
{
    lo.assign(std::size_t(4 * rows), 0);
    hi.assign(std::size_t(4 * rows), 0);
    const double bucket = double(n) / rows;
    for (int ch = 0; ch < 4; ++ch) {
        const float* s = x.data() + std::size_t(ch) * std::size_t(n);
        double pos = 0;
        for (int r = 0; r < rows; ++r) {
            const long first = long(std::floor(pos));
            const long last = r == rows - 1 ? n - 1 : long(std::floor(pos + bucket)) - 1;
            float mn = s[first], mx = s[first];
            for (long k = first; k <= last; ++k) {
                if (s[k] < mn)
                    mn = s[k];
                if (s[k] > mx)
                    mx = s[k];
            }
            lo[std::size_t(ch * rows + r)] = mn;
            hi[std::size_t(ch * rows + r)] = mx;
            pos += bucket;
        }
    }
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
        ev.samples.resize(std::size_t(4 * c.n));
        for (float& v : ev.samples)
            v = noise(random);
        // Spikes, equal extremes of both signs of zero, infinities and values that are not numbers, at block
        // edges and inside blocks.
        const int odd[] = {0, 15, 16, 17, 255, 256, 4095, 4097, 65536, 777777, c.n - 1};
        const float values[] = {1e6f, -1e6f, nan, inf, -inf, 0.0f, -0.0f, nan, 3e5f, -3e5f, nan};
        for (int ch = 0; ch < 4; ++ch)
            for (std::size_t k = 0; k < std::size(odd); ++k)
                if (odd[k] >= 0 && odd[k] < c.n)
                    ev.samples[std::size_t(ch * c.n + odd[k])] = values[(k + std::size_t(ch)) % std::size(values)];
        if (c.n > 5000)
            std::fill(ev.samples.begin() + 20000, ev.samples.begin() + 40000, nan);  // a long run of them
        graph::setGraphMaxMinY();
        for (int rows : c.rows) {
            SCOPED_TRACE(testing::Message() << c.n << " samples, " << rows << " rows");
            ASSERT_TRUE(sampleData::reSample(rows));
            std::vector<float> lo, hi;
            plainRows(ev.samples, c.n, rows, lo, hi);
            EXPECT_TRUE(sameBits(ev.rsMin, lo));
            EXPECT_TRUE(sameBits(ev.rsMax, hi));
            EXPECT_DOUBLE_EQ(ev.rsDt, double(c.n) / rows * ev.dt);
        }
    }
    eventData = EventData{};
}

TEST(MinMaxSummary, NewSamplesAreSummarisedAgainBeforeTheNextDecimation)
{
    EventData& ev = eventData;
    ev = EventData{};
    ev.nSamplesPerChannel = 100000;
    ev.dt = 0.001;
    ev.samples.assign(400000, 1.0f);
    graph::setGraphMaxMinY();
    ASSERT_TRUE(sampleData::reSample(10));
    EXPECT_EQ(ev.rowMax(0, 5), 1.0f);
    // Whoever changes the samples in place measures them again, as the toolbox does after a run.
    ev.samples[55555] = 9.0f;
    graph::setGraphMaxMinY();
    ASSERT_TRUE(sampleData::reSample(10));
    EXPECT_EQ(ev.rowMax(0, 5), 9.0f);
    // A new array of another length is never read through the old summary.
    ev.nSamplesPerChannel = 50000;
    ev.samples.assign(200000, -2.0f);
    ASSERT_TRUE(sampleData::reSample(10));
    EXPECT_EQ(ev.rowMax(3, 9), -2.0f);
    eventData = EventData{};
}

}  // namespace
