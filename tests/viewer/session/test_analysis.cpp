// The session's analysis state without a window: chain edits as requests, toolbox runs over the event the session
// holds (units, RMS flags, samples, the notification) and spectra of the session's samples.
#include "common/testhome.h"
#include "filebuilders.h"

#include "viewer/analysis/engine/runchains.h"
#include "viewer/analysis/engine/spectrumrun.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/ini.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using toolbox_::ChainEntry;

constexpr int kSamples = 2000;  // 2 s at 1000 Hz
constexpr double kFrequency[4] = {10, 20, 40, 80};

std::array<std::uint8_t, 4> units(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    return {a, b, c, d};
}

class SessionAnalysis : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        installLanguageFiles();
        ini::state() = ini::State{};
        ini::setLanguageFile(QStringLiteral("english.txt"));
        loadEvent();
    }
    void TearDown() override
    {
        viewerSession().reset();
        TestHome::TearDown();
    }

    // A fresh session holding the event as the viewer loads it.
    void loadEvent()
    {
        viewerSession().reset();
        // A sine of its own frequency per channel, 10 mm/s (10 Pa) at the top; channels 1-3 in mm/s, 4 in Pa.
        fixtures::EventFileSpec spec;
        spec.frq = 1000;
        spec.seconds = 2;
        spec.units = {2, 2, 2, 6};
        spec.channelSens = {0.01f, 0.01f, 0.01f, 0.01f};
        spec.sensorSens = {1, 1, 1, 1};
        spec.frames.assign(kSamples, {});
        for (int i = 0; i < kSamples; ++i)
            for (std::size_t ch = 0; ch < 4; ++ch)
                spec.frames[std::size_t(i)][ch] =
                    std::int16_t(std::lround(1000 * std::sin(2 * std::numbers::pi * kFrequency[ch] * i / 1000.0)));
        writeFile(path("site.tellurix"), fixtures::eventFile(spec));
        ASSERT_TRUE(graph::readDatafile(path("site.tellurix")).loaded());
        ASSERT_EQ(session().event().nSamplesPerChannel, kSamples);
        asRead = session().event().samples;
        session().analysis().newEventShown();  // what the viewer does after every load
    }

    static ViewerSession& session() { return viewerSession(); }
    static AnalysisState& analysis() { return viewerSession().analysis(); }

    // Each chain's tokens as requests on the session, each entry at the end of its chain.
    static void setChains(const std::array<QStringList, 4>& tokens, const QStringList& inCh = {"1", "2", "3", "4"})
    {
        for (int c = 0; c < 4; ++c) {
            analysis().chains.chains[std::size_t(c)].inCh = inCh[c];
            for (const QString& token : tokens[std::size_t(c)])
                analysis().insertEntry(c, int(analysis().chains.chains[std::size_t(c)].entries.size()),
                                       {QStringLiteral("entry ") + token, token});
        }
    }
    static QStringList tokens(int chain)
    {
        QStringList out;
        for (const ChainEntry& e : analysis().chains.chains[std::size_t(chain)].entries)
            out << e.token;
        return out;
    }
    std::vector<float> recordedRow(int ch) const
    {
        return {asRead.begin() + ch * kSamples, asRead.begin() + (ch + 1) * kSamples};
    }
    static std::vector<float> row(int ch)
    {
        const std::span<const float> r = session().event().channel(ch);
        return {r.begin(), r.end()};
    }
    // The session's toolbox run, counting the notifications it sends.
    bool run(int* notified)
    {
        QObject listener;
        QObject::connect(&session(), &ViewerSession::samplesChanged, &listener, [notified] { ++*notified; });
        return toolbox_::runChains(session());
    }
    // The spectra of the whole record as the spectrum window asks for them, with the session's choices.
    spectrum::SpectrumRun spectra(spectrum::KeptLines& kept) const
    {
        const EventData& ev = session().event();
        spectrum::RunInputs in;
        in.span = {0, ev.nSamplesPerChannel - 1};
        in.dt = ev.dt;
        in.window = analysis().fftSettings.fftwindow;
        in.spectrumType = analysis().fftSettings.fftspectra;
        in.generation = ev.samplesGeneration;
        in.channelOff = ev.channelOff;
        in.samples = [](int ch) { return session().event().channel(ch); };
        return spectrum::runSpectra(in, kept);
    }

    std::vector<float> asRead;
};

TEST_F(SessionAnalysis, ChainEditsAreRequestsOnTheSessionsChains)
{
    const ChainEntry a{"Integrate", "0"}, b{"Low pass filter ( 10Hz )", "2 10"}, c{"Derive", "1"};
    using Edit = std::function<void(AnalysisState&)>;
    const struct {
        const char* name;
        Edit edit;
        QStringList chain1;
    } cases[] = {
        {"appended", [&](AnalysisState& s) { s.insertEntry(1, 2, c); }, {"0", "2 10", "1"}},
        {"inserted in front", [&](AnalysisState& s) { s.insertEntry(1, 0, c); }, {"1", "0", "2 10"}},
        {"replaced", [&](AnalysisState& s) { s.replaceEntry(1, 1, c); }, {"0", "1"}},
        {"removed", [&](AnalysisState& s) { s.removeEntry(1, 0); }, {"2 10"}},
        {"cleared", [](AnalysisState& s) { s.clearEntries(); }, {}},
        {"a macro's entries",
         [&](AnalysisState& s) {
             s.setEntries({{{a}, {c, c}, {}, {b}}});
         },
         {"1", "1"}},
        // Positions outside the chain, and chains that are none, change nothing.
        {"inserted past the end", [&](AnalysisState& s) { s.insertEntry(1, 3, c); }, {"0", "2 10"}},
        {"inserted before the start", [&](AnalysisState& s) { s.insertEntry(1, -1, c); }, {"0", "2 10"}},
        {"replaced past the end", [&](AnalysisState& s) { s.replaceEntry(1, 2, c); }, {"0", "2 10"}},
        {"removed past the end", [&](AnalysisState& s) { s.removeEntry(1, 2); }, {"0", "2 10"}},
        {"chain 4", [&](AnalysisState& s) { s.insertEntry(4, 0, c); }, {"0", "2 10"}},
        {"chain -1", [](AnalysisState& s) { s.removeEntry(-1, 0); }, {"0", "2 10"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        analysis().chains = toolbox_::ChainSet{};
        analysis().chains.chains[1].inCh = QStringLiteral("3");
        analysis().chains.chains[1].intOn = true;
        analysis().insertEntry(1, 0, a);
        analysis().insertEntry(1, 1, b);
        k.edit(analysis());
        EXPECT_EQ(tokens(1), k.chain1);
        // The source channel and the boxes are no entries: no edit touches them.
        EXPECT_EQ(analysis().chains.chains[1].inCh, "3");
        EXPECT_TRUE(analysis().chains.chains[1].intOn);
    }
}

TEST_F(SessionAnalysis, ARunTakesTheSessionsChainsAndKeptSamplesAndTellsTheViews)
{
    const struct {
        const char* name;
        std::array<QStringList, 4> tokens;
        QStringList inCh;
        bool finished;
        std::array<std::uint8_t, 4> units;  // 0 µm, 2 mm/s, 6 Pa, 16 Pa s
        std::array<bool, 4> rms;
        int row0From;  // the recorded channel that chain 0's samples equal, -1 for none
    } cases[] = {
        {"no operators", {}, {"1", "2", "3", "4"}, true, units(2, 2, 2, 6), {}, 0},
        {"channel 2 fed into chains 1 and 2", {}, {"2", "2", "3", "4"}, true, units(2, 2, 2, 6), {}, 1},
        {"the microphone fed into chain 1", {}, {"4", "2", "3", "4"}, true, units(6, 2, 2, 6), {}, 3},
        {"integrated and comfort weighted",
         {QStringList{"0"}, {"4"}, {}, {"0"}},
         {"1", "2", "3", "4"},
         true,
         units(0, 2, 2, 16),
         {false, true, false, false},
         -1},
        {"a resultant of chains 1 and 2 into 3",
         {QStringList{"6 s 0"}, {"6 s 0"}, {"6 d 0"}, {}},
         {"1", "2", "3", "4"},
         true,
         units(2, 2, 2, 6),
         {},
         0},
        // Each waits for the other's source entry: nothing of a half run is left.
        {"chains that wait on each other",
         {QStringList{"0", "6 s 0", "6 s 1"}, {"6 s 1", "6 s 0"}, {"6 d 0"}, {"6 d 1"}},
         {"2", "2", "3", "4"},
         false,
         units(2, 2, 2, 6),
         {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->messages.clear();
        analysis().chains = toolbox_::ChainSet{};
        setChains(c.tokens, c.inCh);
        analysis().rmsFlag.fill(true);  // a run starts its flags afresh
        int notified = 0;
        EXPECT_EQ(run(&notified), c.finished);
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(analysis().showToolboxResult, c.finished);
        EXPECT_EQ(analysis().toolboxUnit, c.units);
        EXPECT_EQ(analysis().rmsFlag, c.rms);
        if (c.row0From >= 0) {
            EXPECT_EQ(row(0), recordedRow(c.row0From));
        } else {
            EXPECT_NE(row(0), recordedRow(0));
        }
        EXPECT_EQ(int(script->messages.size()), c.finished ? 0 : 1);
        // Every run starts from the samples as read, never from the last run's result.
        EXPECT_EQ(analysis().originalSamples(), asRead);
    }
}

TEST_F(SessionAnalysis, TheSamplesAsReadAreKeptOncePerEvent)
{
    EXPECT_FALSE(analysis().originalKept());
    EXPECT_TRUE(analysis().originalSamples().empty());  // nothing is copied before a run needs it
    setChains({QStringList{"0"}, {}, {}, {}});
    int notified = 0;
    ASSERT_TRUE(run(&notified));
    ASSERT_TRUE(analysis().originalKept());
    const float* copy = analysis().originalSamples().data();
    const std::vector<float> first = session().event().samples;
    ASSERT_TRUE(run(&notified));
    EXPECT_EQ(analysis().originalSamples().data(), copy);  // not copied again
    EXPECT_EQ(session().event().samples, first);           // the same result: no run builds on another

    // Another event: the old copy goes at once, and the next run copies the new samples.
    analysis().newEventShown();
    EXPECT_TRUE(analysis().originalSamples().empty());
    EXPECT_FALSE(analysis().originalKept());
    session().reset();
    EXPECT_TRUE(analysis().chains == toolbox_::ChainSet{});
    EXPECT_FALSE(analysis().showToolboxResult);
}

TEST_F(SessionAnalysis, SpectraOfTheSessionsSamplesFollowARun)
{
    // Channel 1 integrated: its 10 Hz line stays where it is and grows by 1000 / (2 pi 10) (mm/s -> µm), once
    // for an amplitude, twice for the squared spectra.
    const double gain = 1000 / (2 * std::numbers::pi * kFrequency[0]);
    const struct {
        const char* name;
        std::uint8_t window, type;
        double growth;
    } cases[] = {
        {"FFT, rectangular", 0, 0, gain},
        {"PSD, Hanning", 2, 1, gain * gain},
        {"ESD, geo", 1, 2, gain * gain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadEvent();
        analysis().fftSettings.fftwindow = c.window;
        analysis().fftSettings.fftspectra = c.type;
        spectrum::KeptLines kept;
        const spectrum::SpectrumRun recording = spectra(kept);
        setChains({QStringList{"0"}, {}, {}, {}});
        int notified = 0;
        ASSERT_TRUE(run(&notified));
        const spectrum::SpectrumRun result = spectra(kept);
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            const spectrum::ChannelOutcome& before = recording.channels[std::size_t(ch)];
            const spectrum::ChannelOutcome& after = result.channels[std::size_t(ch)];
            ASSERT_TRUE(before.plotted() && after.plotted());
            EXPECT_TRUE(after.fresh);  // the samples moved on: nothing kept from the recording is taken
            const std::vector<double>& f = *after.lines->f;
            const std::vector<double>& out = *after.lines->out;
            const auto peak = std::max_element(out.begin(), out.end()) - out.begin();
            EXPECT_NEAR(f[std::size_t(peak)], kFrequency[ch], 0.5);
            const double ratio = *after.lines->largest / *before.lines->largest;
            // Within 5 %: the integral's offset (it starts at 0, not at -A / w) leaks into the line, most under
            // the rectangular window.
            EXPECT_NEAR(ratio, ch == 0 ? c.growth : 1, (ch == 0 ? c.growth : 1) * 0.05);
        }
    }
}

}  // namespace
