// Runs of the four chains over a small event of constant channels: the input mapping, the units, the order of
// the passes at resultant entries, the extremes and interpolated peaks, and chains that cannot be run.
#include "enginefixture.h"

#include "viewer/analysis/engine/chainpasses.h"
#include "viewer/analysis/engine/macrofile.h"
#include "viewer/analysis/engine/runchains.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/session/viewersession.h"

#include <QDir>
#include <array>
#include <cmath>
#include <utility>

namespace {

using toolbox_::ChainSet;

constexpr std::int32_t kSamples = 8;

// Event channel c holds the constant recording[c]; units mm/s, mm/s, mm/s, Pa.
const std::array<float, 4> recording{1, 2, 3, 2};

class Chains : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        eventData.nSamplesPerChannel = kSamples;
        eventData.nSecPerChannel = 0.008f;
        eventData.frq = 1000;
        eventData.dt = 0.001;
        const std::array<std::uint8_t, 4> units{2, 2, 2, 6};
        for (int c = 0; c < 4; ++c) {
            eventData.chInfo[std::size_t(c)].unit = units[std::size_t(c)];
            for (std::int32_t k = 0; k < kSamples; ++k)
                original.push_back(recording[std::size_t(c)]);
        }
        changeSamples([&](std::vector<float>& s) { s = original; });
    }

    // chains[c] is a list of tokens; the display texts do not matter to a run.
    static ChainSet chainSet(const std::array<QStringList, 4>& tokens, const QStringList& inCh = {"1", "2", "3", "4"})
    {
        ChainSet set;
        for (std::size_t c = 0; c < 4; ++c) {
            set.chains[c].inCh = inCh[qsizetype(c)];
            for (const QString& token : tokens[c])
                set.chains[c].entries.push_back({QStringLiteral("entry ") + token, token});
        }
        return set;
    }

    static std::vector<std::pair<QString, int>> appliedOrder(const ChainSet& set, toolbox_::PassOutcome* outcome)
    {
        std::vector<std::pair<QString, int>> applied;
        *outcome = toolbox_::runPasses(set, [&](const QString& token, int ch) { applied.emplace_back(token, ch); });
        return applied;
    }

    // The one message of a run that left out n entries.
    static QString refused(int n)
    {
        return text("illegalOperator") + "\r\n" + text("refusedEntries") + " " + QString::number(n);
    }

    std::vector<float> original;
};

std::vector<float> constantRows(const std::array<float, 4>& values)
{
    std::vector<float> rows;
    for (const float v : values)
        rows.insert(rows.end(), kSamples, v);
    return rows;
}

TEST_F(Chains, RunsInTheOrderOfThePassesAndGiveTheirResults)
{
    using Applied = std::vector<std::pair<QString, int>>;
    const float root5 = float(std::sqrt(5.0));
    const struct {
        const char* name;
        std::array<QStringList, 4> tokens;
        QStringList inCh;
        Applied order;
        std::array<float, 4> result;
        std::array<std::uint8_t, 4> units;
    } cases[] = {
        {"empty chains, identity mapping", {}, {"1", "2", "3", "4"}, {}, {1, 2, 3, 2}, {2, 2, 2, 6}},
        {"one event channel feeds two chains", {}, {"2", "2", "3", "4"}, {}, {2, 2, 3, 2}, {2, 2, 2, 6}},
        {"reversed and repeated", {}, {"4", "1", "1", "3"}, {}, {2, 1, 1, 3}, {6, 2, 2, 2}},
        {"plain chains run in list order",
         {QStringList{"2 10", "0"}, QStringList{"1"}, QStringList{}, QStringList{"1"}},
         {"1", "2", "3", "4"},
         {{"2 10", 0}, {"0", 0}, {"1", 1}, {"1", 3}},
         {0, 0, 3, 0},
         {0, 4, 2, 17}},
        {"a source and then its output in one chain",  // the first worked order
         {QStringList{"2 10", "6 s 5", "6 d 5", "1"}, QStringList{"2 20", "6 s 5"}, {}, {}},
         {"1", "2", "3", "4"},
         {{"2 10", 0}, {"2 20", 1}, {"6 0 1 ", 0}, {"1", 0}},
         {0, 2, 3, 2},
         {4, 2, 2, 6}},
        {"two chained resultants",  // the second reads the first one's output
         {QStringList{"6 s 0"}, QStringList{"6 s 0"}, QStringList{"6 d 0", "6 s 1"}, QStringList{"6 s 1", "6 d 1"}},
         {"1", "2", "3", "2"},
         {{"6 0 1 ", 2}, {"6 2 3 ", 3}},
         {1, 2, root5, 3},
         {2, 2, 2, 2}},
        {"output equal to an input",
         {QStringList{"6 s 3", "6 d 3"}, QStringList{"6 s 3"}, {}, {}},
         {"1", "2", "3", "4"},
         {{"6 0 1 ", 0}},
         {root5, 2, 3, 2},
         {2, 2, 2, 6}},
        {"units that differ give undef",
         {QStringList{}, QStringList{}, QStringList{"6 s 2"}, QStringList{"6 s 2", "6 d 2"}},
         {"1", "2", "3", "4"},
         {{"6 2 3 ", 3}},
         {1, 2, 3, float(std::sqrt(13.0))},
         {2, 2, 2, 19}},
        {"an output entry waits until it is current",  // group 1's output stands behind group 2's source
         {QStringList{"6 s 1"}, QStringList{"6 s 1"}, QStringList{"6 s 2", "6 d 1"}, QStringList{"6 s 2", "6 d 2"}},
         {"1", "2", "3", "4"},
         {{"6 2 3 ", 3}, {"6 0 1 ", 2}},
         {1, 2, root5, float(std::sqrt(13.0))},
         {2, 2, 2, 19}},
        {"groups sharing a number combine all their inputs",
         {QStringList{"6 s 0"}, QStringList{"6 s 0"}, QStringList{"6 s 0", "6 d 0"}, QStringList{"6 s 0"}},
         {"1", "2", "3", "1"},
         {{"6 0 1 2 3 ", 2}},
         {1, 2, float(std::sqrt(15.0)), 1},
         {2, 2, 2, 2}},
        {"several chains hold an output entry of one group: the last of them",  // the others' consumed idle
         {QStringList{"6 s 0", "6 d 0"}, QStringList{"6 s 0", "6 d 0"}, QStringList{"6 d 0"}, QStringList{}},
         {"1", "2", "3", "4"},
         {{"6 0 1 ", 2}},
         {1, 2, root5, 2},
         {2, 2, 2, 6}},
        {"sources without output: the finder's channel",
         {QStringList{}, QStringList{"6 s 4"}, QStringList{"6 s 4"}, {}},
         {"1", "2", "3", "4"},
         {{"6 1 2 ", 1}},
         {1, float(std::sqrt(13.0)), 3, 2},
         {2, 2, 2, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChainSet set = chainSet(c.tokens, c.inCh);
        toolbox_::PassOutcome outcome{};
        EXPECT_EQ(appliedOrder(set, &outcome), c.order);
        EXPECT_EQ(outcome, toolbox_::PassOutcome::finished);

        viewerSession().analysis().rmsFlag.fill(true);
        ASSERT_TRUE(toolbox_::runChains(set, original));
        EXPECT_EQ(eventData.samples, constantRows(c.result));
        EXPECT_EQ(viewerSession().analysis().toolboxUnit, c.units);
        EXPECT_EQ(viewerSession().analysis().rmsFlag, (std::array<bool, 4>{}));
        EXPECT_TRUE(messageTexts().isEmpty());
        for (std::size_t ch = 0; ch < 4; ++ch) {
            EXPECT_EQ(eventData.chMax[ch], c.result[ch]);
            EXPECT_EQ(eventData.chMin[ch], c.result[ch]);
        }

        // A second run starts again from the recording and gives the same.
        ASSERT_TRUE(toolbox_::runChains(set, original));
        EXPECT_EQ(eventData.samples, constantRows(c.result));
    }
}

TEST_F(Chains, ChainsWaitingOnEachOtherEndAtOnceWithTheRecording)
{
    const struct {
        const char* name;
        std::array<QStringList, 4> tokens;
    } cases[] = {
        {"sources of two groups in opposite orders",  // after an integration and a comfort weighting
         {QStringList{"2 10", "6 s 1", "6 s 2"}, QStringList{"6 s 2", "6 s 1"}, {"4"}, {"0"}}},
        {"an output before its own chain's source", {QStringList{"6 d 3", "6 s 3"}, QStringList{"6 s 3"}, {}, {}}},
        {"an output that only a later pass could reach",  // combined early, it would leave a lone "6 d 1"
         {QStringList{"6 s 1", "6 s 2"}, QStringList{"6 s 1", "6 s 2"}, QStringList{"6 s 2", "6 d 1"}, {}}},
        {"a resultant entry with neither role",
         {QStringList{"1", "6 x 1"}, QStringList{"6 s 1"}, QStringList{"6 s 1"}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->messages.clear();
        const ChainSet set = chainSet(c.tokens, {"4", "3", "2", "1"});
        toolbox_::PassOutcome outcome{};
        appliedOrder(set, &outcome);
        EXPECT_EQ(outcome, toolbox_::PassOutcome::cannotSync);

        EXPECT_FALSE(toolbox_::runChains(set, original));
        EXPECT_EQ(messageTexts(), QStringList{text("cannotSync")});
        // The recording itself, not the mapped input nor a half run, with its own extremes, units and flags.
        EXPECT_EQ(eventData.samples, original);
        for (std::size_t ch = 0; ch < 4; ++ch)
            EXPECT_EQ(eventData.chMax[ch], recording[ch]);
        EXPECT_EQ(viewerSession().analysis().toolboxUnit, (std::array<std::uint8_t, 4>{2, 2, 2, 6}));
        EXPECT_EQ(viewerSession().analysis().rmsFlag, (std::array<bool, 4>{}));
    }
}

TEST_F(Chains, ACopyOfAnotherEventRunsNothing)
{
    const std::vector<float> shorter(original.begin(), original.end() - 4);
    EXPECT_FALSE(toolbox_::runChains(chainSet({QStringList{"0"}, {}, {}, {}}), shorter));
    EXPECT_EQ(eventData.samples, original);
    EXPECT_EQ(viewerSession().analysis().toolboxUnit, (std::array<std::uint8_t, 4>{}));
}

TEST_F(Chains, AnOutputEntryWithoutInputsIsRefusedAndTheRunGoesOn)
{
    const ChainSet set = chainSet({QStringList{"6 d 9", "2 10"}, QStringList{"8", "0"}, {}, {}});
    EXPECT_TRUE(toolbox_::runChains(set, original));
    EXPECT_EQ(messageTexts(), QStringList{refused(2)});
    EXPECT_EQ(eventData.samples, constantRows({1, 0, 3, 2}));
    EXPECT_EQ(viewerSession().analysis().toolboxUnit, (std::array<std::uint8_t, 4>{2, 0, 2, 6}));
}

// A damaged macro: a hundred thousand entries that name no operator are told in one message a run, with their
// number, and the run applies what it can.
TEST_F(Chains, ADamagedMacroIsToldOnceARunWithHowManyEntriesWereLeftOut)
{
    Global::macroDir = path("macro");
    QDir().mkpath(Global::macroDir);
    writeFile(path("macro/damaged"),
              "[main]\r\nversion=1\r\n[op]\r\n0=" + QByteArray("1e308,").repeated(100'000) + "\r\n1=9,1 0,3 0,\r\n");
    ChainSet set = chainSet({});
    const std::array<toolbox_::ChainEntries, 4> loaded = toolbox_::readMacro("damaged");
    for (std::size_t c = 0; c < 4; ++c)
        set.chains[c].entries = loaded[c];
    ASSERT_EQ(set.chains[0].entries.size(), 100'000u);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(toolbox_::runChains(set, original));
        EXPECT_EQ(messageTexts(), QStringList(run, refused(100'002)));
    }
}

// Integrating a channel twice is refused for its unit: one entry told with the operator and the channel, as an
// operator applied alone is; a hundred thousand told once, with their number.
TEST_F(Chains, OperatorsRefusedForTheUnitAreToldOnceARun)
{
    const QString twice = toolbox_::illegalUnitText(0, 0);
    EXPECT_TRUE(toolbox_::runChains(chainSet({QStringList{"0", "0"}, {}, {}, {}}), original));
    EXPECT_EQ(messageTexts(), QStringList{twice});
    script->messages.clear();
    EXPECT_TRUE(toolbox_::runChains(chainSet({QStringList(100'000, "0"), {}, {}, {}}), original));
    EXPECT_EQ(messageTexts(), QStringList{twice + "\r\n" + text("refusedEntries") + " 99999"});
    EXPECT_EQ(viewerSession().analysis().toolboxUnit[0], 0) << "integrated once";
}

TEST_F(Chains, InterpolatedPeaksReplaceTheExtremesWhereAsked)
{
    // Channel 1 a peak between samples, channel 2 all zero, channel 3 a constant.
    std::vector<float> event = original;
    for (std::int32_t k = 0; k < kSamples; ++k) {
        event[std::size_t(kSamples + k)] = float(-4 * std::exp(-std::pow((k - 3.6) / 1.5, 2)));
        event[std::size_t(2 * kSamples + k)] = 0;
    }
    changeSamples([&](std::vector<float>& s) { s = event; });
    ChainSet set = chainSet({});
    for (auto& chain : set.chains)
        chain.intOn = true;
    set.chains[0].intOn = false;

    ASSERT_TRUE(toolbox_::runChains(set, event));
    // Without the box the extremes are the samples' own.
    EXPECT_EQ(eventData.chMax[0], 1.0f);
    EXPECT_EQ(eventData.chMin[0], 1.0f);
    // With it, +-M and the peak's sample as the minimum's index; the maximum's index stays.
    std::int32_t index = -1;
    toolbox_::SampleBlock block{eventData.samples, kSamples, eventData.nSecPerChannel, eventData.frq};
    const double m = toolbox_::interpolatedMax(block, 1, index);
    EXPECT_GT(m, 4 * std::exp(-std::pow(0.4 / 1.5, 2)));  // above the largest sample
    EXPECT_EQ(eventData.chMax[1], float(m));
    EXPECT_EQ(eventData.chMin[1], float(-m));
    EXPECT_EQ(eventData.chMinIndex[1], index);
    EXPECT_EQ(eventData.chMaxIndex[1], 0);
    // All zero: the peak is 0 and the index stays what the extremes gave.
    EXPECT_EQ(eventData.chMax[2], 0.0f);
    EXPECT_EQ(eventData.chMin[2], 0.0f);
    EXPECT_EQ(eventData.chMinIndex[2], 0);
    EXPECT_EQ(eventData.chMax[3], 2.0f);
    EXPECT_EQ(eventData.chMin[3], -2.0f);
}

}  // namespace
