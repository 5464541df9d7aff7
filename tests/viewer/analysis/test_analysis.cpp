// The toolbox's kept samples and channel switches, and the spectrum set-up page's choices.
#include "viewer/settings/viewerfixture.h"

#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/toolbox.h"
#include "filebuilders.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Loads the main window after the base set-up and before each test, because the tests load events
// through it and read its toolbox button. They then drive the toolbox and the set-up page by
// calling their handlers directly, and check the state these share through the session, the
// options and the event data.
class AnalysisTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        Form<zeq>::get();
    }
};

TEST_F(AnalysisTest, ToolboxKeepsTheSamplesAndPutsThemBackWithTheChannelSwitches)
{
    eventData.nSamplesPerChannel = 2;
    // Stored channel after channel: 1, 2 belong to channel 0 and 7, 8 to channel 3, which is why
    // the maximum of channel 3 is 8 further down.
    eventData.samples = {1, 2, 3, 4, 5, 6, 7, 8};
    toolbox& t = Form<toolbox>::get();
    EXPECT_TRUE(t.newEventLoaded);
    EXPECT_TRUE(viewerSession().analysis().originalSamples().empty());  // no copy before the toolbox needs one

    options_::settings().setChannelStates({1, 0, 2, 0});
    // Activation does three things checked below: it copies the samples, clears the new-event flag
    // and sets the check boxes from the stored switches.
    t.Form_Activate();
    EXPECT_EQ(viewerSession().analysis().originalSamples(), eventData.samples);
    EXPECT_FALSE(t.newEventLoaded);
    EXPECT_TRUE(t.channelOn[0]->isChecked());
    EXPECT_FALSE(t.channelOn[1]->isChecked());
    EXPECT_TRUE(t.channelOn[2]->isChecked());  // any non-zero switch counts as on
    EXPECT_EQ(t.inCh[3]->currentText(), "4");

    eventData.samples = {0, 0, 0, 0, 0, 0, 0, 0};  // a run's result
    // Differs from the boxes in channels 0 and 1, so the values read after unloading can only come
    // from the toolbox putting its own switches back.
    options_::settings().setChannelStates({0, 1, 1, 1});
    t.Form_Unload();
    EXPECT_EQ(eventData.samples, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The maxima have to be measured again once the samples are back; the zeros of the run would
    // give 0.
    EXPECT_EQ(eventData.chMax[3], 8);
    EXPECT_EQ(options_::settings().channelOnValue(0), 1);
    EXPECT_EQ(options_::settings().channelOnValue(1), 0);
    EXPECT_EQ(Form<zeq>::get().toolboxButton->text(), "Toolbox");
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(AnalysisTest, ToolboxCopiesTheSamplesOfAnEventOnlyWhenItNeedsThem)
{
    // Every load tells the toolbox; the copy of a long record is made when the toolbox is shown, once.
    zeq& main = Form<zeq>::get();
    fixtures::EventFileSpec spec;
    writeFile(path("a.tellurix"), fixtures::eventFile(spec));
    // Loading alone must leave the copy empty, even with the toolbox form in existence.
    main.loadEventFile(path("a.tellurix"));
    toolbox& t = Form<toolbox>::get();
    EXPECT_TRUE(viewerSession().analysis().originalSamples().empty());

    // Closed without a copy: nothing ran, the samples and what was measured on them stay.
    const std::uint64_t generation = eventData.samplesGeneration;
    t.Form_Unload();
    // An unchanged generation matters because results such as kept spectrum lines are tied to it;
    // raising it would discard them for nothing.
    EXPECT_EQ(eventData.samplesGeneration, generation);

    // A copy of its own, since the run below overwrites eventData.samples in place.
    const std::vector<float> asRead = eventData.samples;
    t.show();
    EXPECT_EQ(viewerSession().analysis().originalSamples(), asRead);
    // The address shows whether activating again makes a second copy: equal contents alone would
    // not tell.
    const float* copy = viewerSession().analysis().originalSamples().data();
    t.Form_Activate();
    EXPECT_EQ(viewerSession().analysis().originalSamples().data(), copy);               // made once
    changeSamples([](std::vector<float>& s) { std::fill(s.begin(), s.end(), 9.0f); });  // a run's result
    // With a copy present, the call returns that one. Copying at this point would keep the 9s of
    // the run as if they were the original.
    EXPECT_EQ(t.keepOriginalSamples(), asRead);
    t.Form_Unload();
    EXPECT_EQ(eventData.samples, asRead);

    // The next event drops the copy of the last one.
    spec.frames = {{7, 7, 7, 7}, {8, 8, 8, 8}};
    writeFile(path("b.tellurix"), fixtures::eventFile(spec));
    main.loadEventFile(path("b.tellurix"));
    EXPECT_TRUE(viewerSession().analysis().originalSamples().empty());
    // The copy was dropped on loading, so this call makes a new one from the samples of the second
    // event.
    EXPECT_EQ(t.keepOriginalSamples(), eventData.samples);
}

TEST_F(AnalysisTest, SetUpPageClampsAndPreselectsTheSpectrumChoices)
{
    // Codes outside 0 to 2 go to the nearer end: window 5 becomes 2 and -1 becomes 0, spectrum 9
    // becomes 2.
    const struct {
        int window, spectrum, expectedWindow, expectedSpectrum;
    } cases[] = {{5, -1, 2, 0}, {-1, 9, 0, 2}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // The page limits the codes and ticks its buttons when it is loaded, so it is unloaded
        // first; otherwise get() would return the page of the previous case with its old choices.
        Form<frqPreForm>::unload();
        frqForm& spectra = Form<frqForm>::get();
        spectra.window_ = c.window;
        spectra.spectrum = c.spectrum;
        frqPreForm& page = Form<frqPreForm>::get();
        EXPECT_EQ(spectra.window_, c.expectedWindow);
        EXPECT_EQ(spectra.spectrum, c.expectedSpectrum);
        EXPECT_TRUE(page.weight[c.expectedWindow]->isChecked());
        EXPECT_TRUE(page.filter[c.expectedSpectrum]->isChecked());
    }
    // Still the page of the last case, so it starts with window 1 and spectrum 1 ticked.
    frqPreForm& page = Form<frqPreForm>::get();
    page.weight[2]->setChecked(true);
    page.back_Click();  // nothing is stored
    // The stored window keeps its starting value of 0 although 2 was ticked: going back drops the
    // choice.
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftwindow, 0);
    page.weight[1]->setChecked(true);
    page.filter[2]->setChecked(true);
    // Going on stores the ticked choices in the settings and hands the window code to the spectrum
    // window as well.
    page.next_Click();
    EXPECT_EQ(Form<frqForm>::get().window_, 1);
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftwindow, 1);
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftspectra, 2);
    // Activation takes the choices from the stored settings and writes the caption: spectrum 2
    // with window 1 reads "ESD GEO".
    Form<frqForm>::get().Form_Activate();  // the spectrum window names the choice it shows
    EXPECT_EQ(Form<frqForm>::get().selected->text(), "ESD GEO");
}

}  // namespace
