// The spectrum window's computation: the span from the main window's markers, the six plot calls on each
// channel's plot, lines kept between runs, and failures reported once.
#include "viewer/settings/viewerfixture.h"

#include "platform/fftthis.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/settings/hooksoverride.h"

#include <QCheckBox>

#include <cmath>

namespace {

class SpectrumWindowTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        markersHook_.emplace(markers);
        // 4096 samples at 1024 Hz, eight samples to a display row of 15 twips.
        eventData.nSamplesPerChannel = 4096;
        eventData.dt = 1.0 / 1024;
        eventData.nPoints = 512;
        eventData.channelOff = {false, false, true, false};
        const double amplitude[4] = {10, 2, 1, 0.5}, frequency[4] = {50, 120, 80, 30};
        changeSamples([&](std::vector<float>& s) {
            s.assign(4 * 4096, 0.0f);
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < 4096; ++i)
                    s[std::size_t(ch * 4096 + i)] =
                        float(amplitude[ch] * std::sin(2 * M_PI * frequency[ch] * i / 1024.0));
        });
        form.window_ = 2;
        form.spectrum = 0;
    }
    void TearDown() override
    {
        markersHook_.reset();
        ViewerTest::TearDown();
    }

    std::uint64_t transformsOfARun()
    {
        const std::uint64_t before = fftlayer::executionCount();
        form.boll_Click();
        return fftlayer::executionCount() - before;
    }

    // Rows 64 and 319: samples 512..2552.
    std::optional<SpectrumMarkers> markers = SpectrumMarkers{4785, 960};
    std::optional<MarkersOverride> markersHook_;
    frqForm form;
};

TEST_F(SpectrumWindowTest, EachChannelOnItsPlotAndTheOffChannelLeftAlone)
{
    EXPECT_EQ(transformsOfARun(), 3u);
    EXPECT_DOUBLE_EQ(form.startTime, 0.5);
    EXPECT_DOUBLE_EQ(form.endTime, 2552.0 / 1024);
    const double peaks[4] = {50, 120, 0, 30};
    for (int ch : {0, 1, 3}) {
        SCOPED_TRACE(ch);
        const graph4711& g = *form.fgraph[std::size_t(ch)];
        EXPECT_TRUE(g.hasData());
        EXPECT_EQ(g.channel(), ch);
        EXPECT_NEAR(g.peakX(), peaks[ch], 0.5);
        EXPECT_FALSE(g.columnPoint().empty());  // invalidated
    }
    EXPECT_FALSE(form.fgraph[2]->hasData());
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(SpectrumWindowTest, RunsWithTheSameKeyTransformNothing)
{
    transformsOfARun();
    EXPECT_EQ(transformsOfARun(), 0u);  // an activation or a resize
    form.logy->setChecked(true);        // axes only
    EXPECT_EQ(transformsOfARun(), 0u);
    markers = SpectrumMarkers{4785, 975};  // marker moved a row
    EXPECT_EQ(transformsOfARun(), 3u);
    form.window_ = 1;
    EXPECT_EQ(transformsOfARun(), 3u);
    form.spectrum = 2;
    EXPECT_EQ(transformsOfARun(), 3u);
    changeSamples([](std::vector<float>& s) { s[0] += 1; });
    EXPECT_EQ(transformsOfARun(), 3u);
    EXPECT_EQ(transformsOfARun(), 0u);
}

TEST_F(SpectrumWindowTest, WeakSpectrumOnALogAxisLiesInsideThePlot)
{
    form.logy->setChecked(true);
    form.boll_Click();
    // Channel 1 reads 2 / sqrt(2) = 1.41: the top is the 1-2-5 step above it, two decades shown.
    EXPECT_NEAR(form.fgraph[1]->peakX(), 120, 0.5);
    const plot::Curve& curve = form.fgraph[1]->curve();
    ASSERT_FALSE(curve.path.empty());
    int highest = curve.path.front().y;
    for (const plot::PixelPoint& p : curve.path)
        highest = std::min(highest, p.y);
    EXPECT_GE(highest, 0);  // the peak is inside the plot, not above it
}

TEST_F(SpectrumWindowTest, SpanTooShortIsToldOncePerChannel)
{
    markers = SpectrumMarkers{960, 960};  // one sample
    form.window_ = 0;
    EXPECT_EQ(transformsOfARun(), 3u);
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "ch 0 The marked span is too short for a spectrum with this time window.");
    EXPECT_TRUE(shown[2].startsWith("ch 3 "));
    EXPECT_FALSE(form.fgraph[0]->hasData());
    form.boll_Click();
    EXPECT_EQ(messageTexts().size(), 3);  // kept, not shown again
}

TEST_F(SpectrumWindowTest, NoMainWindowMeansNoSpan)
{
    markers.reset();
    form.boll_Click();
    EXPECT_EQ(messageTexts().size(), 3);
    EXPECT_FALSE(form.fgraph[0]->hasData());
}

// After a span with spectra, one without for its channels: each plot shows no curve and no peak (not the earlier
// span's under the new times), told once however often the window computes, until a span it can compute.
TEST_F(SpectrumWindowTest, NoSpectrumForASpanLeavesEmptyPlotsUntilOneCan)
{
    const QString tooShort = " The marked span is too short for a spectrum with this time window.";
    const struct {
        const char* what;
        SpectrumMarkers markers;
        bool transformFails;
        double startTime, endTime;
        QStringList told;
    } cases[] = {
        {"a span too short", {960, 960}, false, 0.5, 0.5, {"ch 0" + tooShort, "ch 1" + tooShort, "ch 3" + tooShort}},
        {"a transform that fails",
         {4785, 975},
         true,
         520.0 / 1024,
         2552.0 / 1024,
         {"ch 0 couldn't perform FFT", "ch 1 couldn't perform FFT", "ch 3 couldn't perform FFT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        markers = SpectrumMarkers{4785, 960};
        form.boll_Click();
        for (int ch : {0, 1, 3})
            ASSERT_TRUE(form.fgraph[std::size_t(ch)]->hasData());
        const qsizetype told = messageTexts().size();

        markers = c.markers;
        if (c.transformFails)
            fftlayer::setFailureInjector([](std::int32_t) { return true; });
        for (int run = 0; run < 2; ++run) {  // the second as a resize or an activation would
            SCOPED_TRACE(run);
            form.boll_Click();
            EXPECT_EQ(messageTexts().mid(told), c.told);
            EXPECT_DOUBLE_EQ(form.startTime, c.startTime);
            EXPECT_DOUBLE_EQ(form.endTime, c.endTime);
            for (int ch : {0, 1, 3}) {
                SCOPED_TRACE(ch);
                const graph4711& g = *form.fgraph[std::size_t(ch)];
                EXPECT_FALSE(g.hasData());
                EXPECT_TRUE(g.columnPoint().empty());
                EXPECT_EQ(g.channel(), ch);
            }
        }
        fftlayer::setFailureInjector({});

        markers = SpectrumMarkers{4785, 990};
        form.boll_Click();
        for (int ch : {0, 1, 3})
            EXPECT_FALSE(form.fgraph[std::size_t(ch)]->columnPoint().empty()) << ch;
        EXPECT_EQ(messageTexts().size(), told + 3);
    }
}

}  // namespace
