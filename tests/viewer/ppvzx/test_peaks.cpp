// Half-cycle peak collection: which runs count, their peaks and frequencies, the n largest in n slots, the
// unit factor, the question before a slow run, and an empty record.
#include "viewer/settings/viewerfixture.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/peaks.h"
#include "viewer/session/viewersession.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using extraGraph_::PeakCount;
using extraGraph_::PeakLists;

constexpr double dt = 0.001;

struct Peak {
    double amp, frq;
};

std::vector<Peak> collect(const std::vector<float>& x, PeakCount count, double factor = 1)
{
    PeakLists lists;
    extraGraph_::collectHalfCyclePeaks(x, dt, factor, count, lists);
    EXPECT_EQ(lists.highAmps.size(), lists.highAmpFrqs.size());
    std::vector<Peak> out;
    for (std::size_t k = 0; k < lists.highAmps.size(); ++k)
        out.push_back({lists.highAmps[k], lists.highAmpFrqs[k]});
    return out;
}

// Largest peak first, so slot contents compare whatever their order.
std::vector<Peak> byPeak(std::vector<Peak> peaks)
{
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const Peak& a, const Peak& b) { return a.amp != b.amp ? a.amp > b.amp : a.frq > b.frq; });
    return peaks;
}

void expectPeaks(const std::vector<Peak>& got, const std::vector<Peak>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(got[k].amp, want[k].amp, 1e-6 * std::abs(want[k].amp));
        EXPECT_NEAR(got[k].frq, want[k].frq, 1e-6 * std::abs(want[k].frq));
    }
}

TEST(PeakCollection, HalfCyclesOfShortRecords)
{
    const double f = 1 / (2 * dt);
    const struct {
        const char* name;
        std::vector<float> x;
        std::vector<Peak> peaks;
    } cases[] = {
        // The first run and the run into the end are partial.
        {"one whole half cycle", {1, 2, -1, -3, -1, 2, 1}, {{3, f / (13.0 / 3 - 5.0 / 3)}}},
        {"a closing zero bounds the last run",
         {1, 2, -1, -3, -1, 2, 1, 0},
         {{3, f / (8.0 / 3)}, {2, f / (7 - 13.0 / 3)}}},
        {"no sign change", {1, 2, 3, 2}, {}},
        {"runs around a zero, the first partial", {3, 0, 3}, {}},
        {"both runs around a zero bounded", {-1, 3, 0, 3, 0}, {{3, f / 1.75}, {3, f / 2}}},
        {"a leading zero bounds the first run", {0, 2, -1}, {{2, f / (2 - 1.0 / 3)}}},
        {"zeros between half cycles", {1, -2, 0, 0, 0, 4, 0, -1}, {{2, f / (2 - 1.0 / 3)}, {4, f / 2}}},
        {"all zero", {0, 0, 0, 0}, {}},
        {"no samples", {}, {}},
        {"one sample", {5}, {}},
        {"two samples", {5, -5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectPeaks(collect(c.x, PeakCount::every()), c.peaks);
        // With slots, the same peaks in 16 slots, the rest zero.
        std::vector<Peak> padded = c.peaks;
        padded.resize(16, Peak{0, 0});
        expectPeaks(byPeak(collect(c.x, PeakCount::count(16))), byPeak(padded));
    }
}

// A record built from half cycles of chosen peaks and lengths. Each half cycle is `length` samples at `edge`
// with its peak in the middle; some are followed by a zero sample. Where two half cycles meet, the zero
// crossing lies at i + a / (a + b) (a, b the magnitudes on both sides); at a zero sample, on the sample.
struct HalfCycle {
    float peak;
    int length;
    float edge;
    bool zeroAfter;
};

struct Built {
    std::vector<float> x;
    std::vector<Peak> peaks;  // of the whole half cycles, in time order
};

Built build(const std::vector<HalfCycle>& cycles)
{
    Built b;
    std::vector<double> starts, ends;
    float sign = 1;
    for (std::size_t k = 0; k < cycles.size(); ++k) {
        const HalfCycle& c = cycles[k];
        const std::size_t first = b.x.size();
        for (int m = 0; m < c.length; ++m)
            b.x.push_back(sign * (m == c.length / 2 ? c.peak : c.edge));
        const std::size_t last = b.x.size() - 1;
        if (k > 0 && !cycles[k - 1].zeroAfter) {
            const double a = std::abs(b.x[first - 1]), m = std::abs(b.x[first]);
            starts.push_back(double(first - 1) + a / (a + m));
        } else {
            starts.push_back(k > 0 ? double(first - 1) : 0);
        }
        if (c.zeroAfter) {
            b.x.push_back(0);
            ends.push_back(double(last + 1));
        } else {
            ends.push_back(-1);  // known once the next half cycle is built
        }
        if (k > 0 && !cycles[k - 1].zeroAfter)
            ends[k - 1] = starts[k];
        sign = -sign;
    }
    // The first half cycle is partial and so is the last (it runs into the end).
    for (std::size_t k = 1; k + 1 < cycles.size(); ++k)
        b.peaks.push_back({cycles[k].peak, 1 / (2 * dt * (ends[k] - starts[k]))});
    if (cycles.size() > 1 && cycles.back().zeroAfter)
        b.peaks.push_back({cycles.back().peak, 1 / (2 * dt * (ends.back() - starts.back()))});
    return b;
}

// Distinct peaks 1.25, 1.5, ... in shuffled order, lengths 1 to 40, edges from a few binary fractions, every
// fifth half cycle followed by a zero.
std::vector<HalfCycle> shuffledCycles(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<float> peaks;
    for (int k = 0; k < count; ++k)
        peaks.push_back(1.25f + 0.25f * float(k));
    std::shuffle(peaks.begin(), peaks.end(), rng);
    const float edges[] = {0.25f, 0.5f, 0.75f, 1.0f};
    std::vector<HalfCycle> cycles;
    for (int k = 0; k < count; ++k)
        cycles.push_back({peaks[std::size_t(k)], 1 + int(rng() % 40), edges[rng() % 4], k % 5 == 4});
    return cycles;
}

TEST(PeakCollection, SyntheticHalfCyclesGiveTheirPeaksAndFrequencies)
{
    const Built b = build(shuffledCycles(60, 7));
    ASSERT_GT(b.peaks.size(), 50u);
    expectPeaks(collect(b.x, PeakCount::every()), b.peaks);

    // A sine whose zero crossings fall half-way between samples: 25 samples per half cycle, each peak on a
    // sample, so every whole half cycle has the sine's amplitude and frequency.
    const int half = 25;
    std::vector<float> sine;
    for (int k = 0; k < 10 * half; ++k)
        sine.push_back(float(2.5 * std::sin(M_PI * (k - 0.5) / half)));
    const std::vector<Peak> got = collect(sine, PeakCount::every());
    ASSERT_EQ(got.size(), 9u);
    for (const Peak& p : got) {
        EXPECT_NEAR(p.amp, 2.5, 2.5e-6);
        EXPECT_NEAR(p.frq, 1 / (2 * dt * half), 1e-6 / (2 * dt * half));
    }
}

TEST(PeakCollection, SlotsKeepTheLargestPeaks)
{
    // More distinct peaks than slots: the 16 largest, each with its own frequency.
    const Built many = build(shuffledCycles(60, 11));
    std::vector<Peak> largest = byPeak(many.peaks);
    largest.resize(16);
    expectPeaks(byPeak(collect(many.x, PeakCount::count(16))), largest);

    // Fewer: all of them, the other slots zero.
    const Built few = build(shuffledCycles(6, 3));
    std::vector<Peak> padded = few.peaks;
    padded.resize(16, Peak{0, 0});
    expectPeaks(byPeak(collect(few.x, PeakCount::count(16))), byPeak(padded));

    // A late small peak takes no slot from a larger one, and of equal peaks the earlier stays.
    const auto cycles = [](std::vector<float> peaks) {
        std::vector<HalfCycle> c{{1, 3, 0.5f, false}};
        int length = 2;
        for (float p : peaks)
            c.push_back({p, length++, 0.5f, false});
        c.push_back({1, 3, 0.5f, false});
        return build(c);
    };
    const Built late = cycles({9, 8, 1});
    expectPeaks(byPeak(collect(late.x, PeakCount::count(2))), {late.peaks[0], late.peaks[1]});
    const Built equal = cycles({5, 5, 5});
    expectPeaks(collect(equal.x, PeakCount::count(1)), {equal.peaks[0]});
    expectPeaks(byPeak(collect(equal.x, PeakCount::count(2))), byPeak({equal.peaks[0], equal.peaks[1]}));
    EXPECT_TRUE(collect(late.x, PeakCount::count(0)).empty());
}

TEST(PeakCollection, CountFromTheListEntry)
{
    EXPECT_FALSE(PeakCount::fromEntry("16", false).all);
    EXPECT_EQ(PeakCount::fromEntry("16", false).n, 16);
    EXPECT_EQ(PeakCount::fromEntry("8 peaks", false).n, 8);
    EXPECT_TRUE(PeakCount::fromEntry("alle", true).all);  // the last entry, whatever its language
}

class PeakEventTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        extraGraph_::state() = {};
    }
    // Every channel holds x, recorded in the given unit codes.
    static void loadEvent(const std::vector<float>& x, std::array<std::uint8_t, 4> units)
    {
        eventData = EventData{};
        eventData.nSamplesPerChannel = std::int32_t(x.size());
        eventData.dt = dt;
        for (int ch = 0; ch < 4; ++ch) {
            eventData.chInfo[std::size_t(ch)].unit = units[std::size_t(ch)];
            eventData.samples.insert(eventData.samples.end(), x.begin(), x.end());
        }
    }
    static const PeakLists& lists(int ch) { return extraGraph_::state().peaks[std::size_t(ch)]; }
};

TEST_F(PeakEventTest, InchChannelsAreHeldInMillimetresWhateverTheToolboxShows)
{
    loadEvent({1, -0.5f, 1}, {3, 2, 6, 3});
    viewerSession().analysis().toolboxUnit = {2, 3, 3, 3};  // the toolbox result's units do not decide
    ASSERT_TRUE(extraGraph_::collectPeaks(PeakCount::every()));
    EXPECT_EQ(lists(0).highAmps, (std::vector<double>{12.7}));
    EXPECT_EQ(lists(1).highAmps, (std::vector<double>{0.5}));
    EXPECT_EQ(lists(2).highAmps, (std::vector<double>{0.5}));  // every channel is collected, Pa too
    EXPECT_EQ(lists(3).highAmps, (std::vector<double>{12.7}));
    EXPECT_NEAR(lists(0).highAmpFrqs[0], 1 / (2 * dt * (2 - 2 / 1.5)), 1e-9 * 750);  // crossings at 2/3 and 4/3
    ASSERT_TRUE(extraGraph_::collectPeaks(PeakCount::count(16)));
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(lists(ch).highAmps.size(), 16u);
    EXPECT_EQ(*std::max_element(lists(0).highAmps.begin(), lists(0).highAmps.end()), 12.7);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(PeakEventTest, NoEventGivesNoPeaksAndNoMessage)
{
    for (const std::int32_t n : {0, 1}) {
        SCOPED_TRACE(n);
        loadEvent(std::vector<float>(std::size_t(n), 1.0f), {2, 2, 2, 2});
        ASSERT_TRUE(extraGraph_::collectPeaks(PeakCount::count(16)));
        EXPECT_EQ(lists(3).highAmps, std::vector<double>(16, 0.0));
        ASSERT_TRUE(extraGraph_::collectPeaks(PeakCount::every()));
        EXPECT_TRUE(lists(3).highAmps.empty());
    }
    eventData = EventData{};  // as before any load
    EXPECT_TRUE(extraGraph_::collectPeaks(PeakCount::every()));
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(PeakEventTest, FailureEndsTheChannelWithItsMessage)
{
    loadEvent({1, -1, 1}, {2, 2, 2, 2});
    eventData.nSamplesPerChannel = 10;  // more than the array holds
    ASSERT_TRUE(extraGraph_::collectPeaks(PeakCount::count(16)));
    ASSERT_EQ(script->messages.size(), 4);  // one per channel: each goes on with the next
    EXPECT_EQ(script->messages[0].text, "calchighampserror 9\r\nSubscript out of range");
    EXPECT_EQ(lists(0).highAmps, std::vector<double>(16, 0.0));
}

TEST_F(PeakEventTest, EveryPeakOfALongRecordAsksFirst)
{
    const PeakLists before{{42}, {4.2}};
    const struct {
        std::int32_t samples;
        PeakCount count;
        ui::Answer answer;
        bool asks, collects;
    } cases[] = {
        {150'000, PeakCount::every(), ui::Answer::No, false, true},
        {150'001, PeakCount::every(), ui::Answer::No, true, false},
        {150'001, PeakCount::every(), ui::Answer::Yes, true, true},
        {150'001, PeakCount::count(16), ui::Answer::No, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        std::vector<float> x(std::size_t(c.samples));
        for (std::size_t k = 0; k < x.size(); ++k)
            x[k] = (k / 10) % 2 ? -1.0f : 1.0f;
        loadEvent(x, {2, 2, 2, 2});
        for (PeakLists& l : extraGraph_::state().peaks)
            l = before;
        script->messages.clear();
        script->answers = {c.answer};
        EXPECT_EQ(extraGraph_::collectPeaks(c.count), c.collects);
        ASSERT_EQ(script->messages.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(script->messages[0].text, "This operation might be slow. Do you want to continue?");
            EXPECT_EQ(script->messages[0].title, "Continue?");
            EXPECT_EQ(script->messages[0].buttons, ui::Buttons::YesNo);
        }
        for (int ch = 0; ch < 4; ++ch) {
            if (c.collects) {
                EXPECT_EQ(lists(ch).highAmps.size(), c.count.all ? std::size_t((c.samples + 9) / 10 - 2) : 16u);
            } else {
                EXPECT_EQ(lists(ch).highAmps, before.highAmps);
            }
        }
    }
}

}  // namespace
