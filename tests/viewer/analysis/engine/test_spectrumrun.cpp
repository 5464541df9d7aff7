// Runs over the four channels: lines kept by span, window, type and sample generation; channels off or failed.
#include "spectrumsignals.h"

#include "platform/fftthis.h"
#include "viewer/analysis/engine/spectrumrun.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace spectrum;

namespace {

// Sets up four sines, 50 to 80 Hz with amplitudes 1 to 4, and a valid set of inputs that each test
// alters before calling transforms(). That runs the spectra, leaves the result in last and returns
// how many transforms it took. The kept lines live as long as the test, so a second call shows
// what is reused. With channel 2 off, a fresh run takes three transforms.
class SpectrumRunTest : public ::testing::Test {
protected:
    SpectrumRunTest()
    {
        for (int ch = 0; ch < 4; ++ch)
            channels[std::size_t(ch)] = spectrumtest::sine(4096, dt, 1 + ch, 50 + 10 * ch);
        // Inclusive ends: 3071 - 1024 + 1 = 2048 samples, or 2 s.
        inputs.span = {1024, 3071};
        inputs.dt = dt;
        inputs.window = 2;
        inputs.spectrumType = 1;
        inputs.generation = 7;
        inputs.channelOff = {false, false, true, false};
        // Hands out a view of the live vectors, not a copy. A test that alters channels must also
        // raise the generation, or the key stays equal and the old lines are used.
        inputs.samples = [this](int ch) { return std::span<const float>(channels[std::size_t(ch)]); };
    }

    // The transforms a run carries out.
    std::uint64_t transforms(const RunInputs& in)
    {
        // The counter keeps running across tests, so only the difference around the run has a
        // meaning.
        const std::uint64_t before = fftlayer::executionCount();
        last = runSpectra(in, kept);
        return fftlayer::executionCount() - before;
    }

    static constexpr double dt = 1.0 / 1024;
    std::array<std::vector<float>, 4> channels;
    RunInputs inputs;
    KeptLines kept;
    SpectrumRun last;
};

TEST_F(SpectrumRunTest, SameKeyRunsNoTransformAndGivesTheSamePlots)
{
    EXPECT_EQ(transforms(inputs), 3u);
    // A copy, because the next run overwrites last.
    const SpectrumRun first = last;
    EXPECT_DOUBLE_EQ(first.startTime, 1.0);
    // The time of the last sample in the span, 2.999 s, not the 3 s at which the next one would
    // follow.
    EXPECT_DOUBLE_EQ(first.endTime, 3071.0 / 1024);
    for (int ch : {0, 1, 3}) {
        EXPECT_TRUE(first.channels[std::size_t(ch)].fresh);
        EXPECT_TRUE(first.channels[std::size_t(ch)].plotted());
        EXPECT_EQ(first.channels[std::size_t(ch)].plot.ch, ch);
    }
    EXPECT_TRUE(first.channels[2].off);
    EXPECT_FALSE(first.channels[2].plotted());
    EXPECT_FALSE(first.channels[2].lines);

    // A burst of resizes or an activation: the same lines, axes done again (here with other axis choices).
    inputs.axes[0].logy = true;
    // Axis choices are no part of the key: the plot is made again from the kept lines, without a
    // transform.
    EXPECT_EQ(transforms(inputs), 0u);
    for (int ch : {0, 1, 3}) {
        EXPECT_FALSE(last.channels[std::size_t(ch)].fresh);
        // Compares pointers: the very same lines, not equal ones computed again.
        EXPECT_EQ(last.channels[std::size_t(ch)].lines, first.channels[std::size_t(ch)].lines);
    }
    EXPECT_EQ(*last.channels[1].plot.y, *first.channels[1].plot.y);
    EXPECT_TRUE(last.channels[0].plot.yLog);
}

TEST_F(SpectrumRunTest, AnyChangeOfTheKeyComputesAfresh)
{
    const struct {
        const char* name;
        std::function<void(RunInputs&)> change;
    } cases[] = {
        {"marker moved", [](RunInputs& in) { in.span.start += 1; }},
        {"other window", [](RunInputs& in) { in.window = 1; }},
        {"other spectrum type", [](RunInputs& in) { in.spectrumType = 2; }},
        {"new samples", [](RunInputs& in) { ++in.generation; }},
        {"other sample interval", [](RunInputs& in) { in.dt *= 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing kept and then runs the unchanged inputs, so that the
        // changed run differs from what is kept in one part of the key only.
        kept.clear();
        transforms(inputs);
        RunInputs changed = inputs;
        c.change(changed);
        EXPECT_EQ(transforms(changed), 3u);
        // The lines of the changed key have replaced the kept ones, so repeating it costs nothing.
        EXPECT_EQ(transforms(changed), 0u);
    }
}

TEST_F(SpectrumRunTest, FailureIsReportedOnceAndTheOtherChannelsGoOn)
{
    inputs.window = 1;
    // A tenth of 5 is 0.5, which rounds to a taper of 0.
    inputs.span = {100, 104};  // five samples: no geo window
    transforms(inputs);
    for (int ch : {0, 1, 3}) {
        EXPECT_TRUE(last.channels[std::size_t(ch)].newFailure());
        // A failed channel still has lines, which carry the reason; they are kept like good ones,
        // and that is how the second run knows the failure is not new.
        EXPECT_EQ(last.channels[std::size_t(ch)].lines->status, LinesStatus::spanTooShort);
        EXPECT_FALSE(last.channels[std::size_t(ch)].plotted());
    }
    transforms(inputs);
    for (int ch : {0, 1, 3})
        EXPECT_FALSE(last.channels[std::size_t(ch)].newFailure()) << "shown again for channel " << ch;

    // A channel whose samples end before the span: that channel alone fails.
    channels[1].resize(2000);
    inputs.span = {1024, 3071};
    ++inputs.generation;
    // Channel 1 now has 2000 samples where the span needs 3072, so only channels 0 and 3 are
    // transformed.
    EXPECT_EQ(transforms(inputs), 2u);
    EXPECT_TRUE(last.channels[1].newFailure());
    EXPECT_TRUE(last.channels[0].plotted());
    EXPECT_TRUE(last.channels[3].plotted());
}

TEST_F(SpectrumRunTest, EmptySpanFailsWithoutReadingSamples)
{
    inputs.span = {500, 499};
    // Replaces the sample source with one that fails the test when called: the length 499 - 500 +
    // 1 = 0 has to be refused first.
    inputs.samples = [](int) -> std::span<const float> {
        ADD_FAILURE() << "samples read for an empty span";
        return {};
    };
    EXPECT_EQ(transforms(inputs), 0u);
    EXPECT_EQ(last.channels[0].lines->status, LinesStatus::spanTooShort);
}

TEST_F(SpectrumRunTest, RecomputedLinesLeaveLinesStillHeldAlone)
{
    transforms(inputs);
    const SpectrumRun held = last;  // as a plot or a printout may still hold them
    // The values are copied out, since held shares its lines with the kept ones and would change
    // along with them if a later run wrote into the same storage.
    const std::vector<double> heldLines = *held.channels[0].lines->out;
    // Several rounds, so that storage released by one run can be taken up by a later one, with
    // each spectrum type coming round twice.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        for (std::vector<float>& channel : channels)
            for (float& v : channel)
                v *= 1.5f;
        ++inputs.generation;
        inputs.spectrumType = round % 3;
        EXPECT_EQ(transforms(inputs), 3u);
        for (int ch : {0, 1, 3}) {
            const std::vector<double>& out = *last.channels[std::size_t(ch)].lines->out;
            // The largest line the axes take, found while the lines were written.
            EXPECT_EQ(last.channels[std::size_t(ch)].lines->largest, *std::max_element(out.begin(), out.end()));
        }
    }
    EXPECT_EQ(*held.channels[0].lines->out, heldLines);
}

}  // namespace
