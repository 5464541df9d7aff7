// The spectrum window as a window: unit texts and caption, the grid laid out by hand, geometry from the stored
// settings, activation, a burst of resizes, print and save, and screenshots to look at.
#include "viewer/settings/viewerfixture.h"

#include "platform/atomicfile.h"
#include "platform/fftthis.h"
#include "viewer/analysis/bitmapsave.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqlayout.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/printout.h"
#include "viewer/printing/printtools.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/hooksoverride.h"
#include "viewer/settings/windowplace.h"
#include "viewer/session/viewersession.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

class FrqFormTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        Form<zeq>::get();  // the start-up tables (unit names) and the main window the hooks reach
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", home().toLocal8Bit());
        markersHook_.emplace(markers_);
        // 4 s at 1024 Hz over 512 display rows, the markers on the first and last row; channel 3 is off.
        eventData.nSamplesPerChannel = 4096;
        eventData.dt = 1.0 / 1024;
        eventData.nPoints = 512;
        eventData.channelOff = {false, false, true, false};
        for (int ch = 0; ch < 4; ++ch)
            eventData.chInfo[std::size_t(ch)].unit = ch == 3 ? 6 : 2;  // Pa, else mm/s
        changeSamples([](std::vector<float>& s) {
            s.assign(4 * 4096, 0.0f);
            const double amplitude[4] = {10, 2, 1, 0.5}, frequency[4] = {50, 120, 80, 30};
            unsigned noise = 7;
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < 4096; ++i) {
                    noise = noise * 1103515245u + 12345u;
                    const double t = i / 1024.0;
                    s[std::size_t(ch * 4096 + i)] =
                        float(amplitude[ch] * (std::sin(2 * M_PI * frequency[ch] * t) +
                                               0.3 * std::sin(2 * M_PI * 3.1 * frequency[ch] * t)) +
                              0.05 * amplitude[ch] * (double((noise >> 8) & 0xffff) / 32768.0 - 1));
                }
        });
    }
    void TearDown() override
    {
        atomicfile::setFailureInjector({});
        markersHook_.reset();
        qputenv("HOME", oldHome_);
        ViewerTest::TearDown();
    }

    static frqForm& shown()
    {
        frqForm& form = Form<frqForm>::get();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form;
    }
    // The window sized so that its panel is w x h pixels.
    static void panelSize(frqForm& form, int w, int h) { form.resize(w, h + form.panel->y() + form.boll->height()); }
    static std::uint64_t transforms() { return fftlayer::executionCount(); }

    void screenshot(QWidget& w, const QString& name)
    {
        const QString folder = screenshotFolder();
        if (!folder.isEmpty())
            w.grab().save(folder + "/" + name + ".png");
    }

    QByteArray oldHome_;
    const std::optional<SpectrumMarkers> markers_ = SpectrumMarkers{0, 511 * 15};
    std::optional<MarkersOverride> markersHook_;
};

TEST_F(FrqFormTest, UnitTextsAndCaptionFollowTheSpectrumTypeWindowAndUnit)
{
    frqForm& form = Form<frqForm>::get();
    const struct {
        int spectrum, window;
        const char* velocity;  // channels in mm/s
        const char* pressure;  // the channel in Pa
        const char* selected;
    } cases[] = {
        {0, 0, "mm/s   RMS", "Pa   RMS", "FFT Rectangular"},
        {1, 1, "(mm/s)^2 / Hz", "(Pa)^2 / Hz", "PSD GEO"},
        {2, 2, "(mm/s)^2 * s / Hz", "(Pa)^2 * s / Hz", "ESD Hanning"},
        {5, 5, "(mm/s)^2 * s / Hz", "(Pa)^2 * s / Hz", "ESD Hanning"},  // codes a hand-edited file may hold
        {-1, -1, "(mm/s)^2 * s / Hz", "(Pa)^2 * s / Hz", "ESD Hanning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        form.spectrum = c.spectrum;
        form.window_ = c.window;
        form.setupFrqGraph();
        EXPECT_EQ(form.selected->text(), c.selected);
        for (int ch = 0; ch < 4; ++ch) {  // the channel that is off too
            EXPECT_EQ(form.fgraph[std::size_t(ch)]->yUnitText(), ch == 3 ? c.pressure : c.velocity);
            EXPECT_EQ(form.fgraph[std::size_t(ch)]->xUnitText(), "Hz");
        }
    }

    // While the main window shows the toolbox's result, the result's units: channel 1 integrated to µm.
    viewerSession().analysis().toolboxUnit = {0, 2, 2, 6};
    viewerSession().analysis().showToolboxResult = true;
    viewerSession().samplesHaveChanged();
    form.spectrum = 0;
    form.setupFrqGraph();
    EXPECT_EQ(form.fgraph[0]->yUnitText(), QString::fromUtf8("\u00b5m   RMS"));
    EXPECT_EQ(form.fgraph[1]->yUnitText(), "mm/s   RMS");
    viewerSession().analysis().showToolboxResult = false;
    viewerSession().samplesHaveChanged();
    form.setupFrqGraph();
    EXPECT_EQ(form.fgraph[0]->yUnitText(), "mm/s   RMS");
}

TEST_F(FrqFormTest, PanelGridInTwips)
{
    const frqlayout::RowSizes row{1500, 315, 900, 315};
    // A panel of 500 x 300 pixels: plots of 3750 x (4500 - 1080) / 2 twips, the right column at 3750.
    const frqlayout::PanelLayout l = frqlayout::panelLayout(500, 300, row, 15, 15);
    const struct {
        const char* what;
        frqlayout::Box box, expected;
    } boxes[] = {
        {"plot 0", l.plot[0], {0, 130, 3750, 1710}},       {"plot 1", l.plot[1], {3750, 130, 3750, 1710}},
        {"plot 2", l.plot[2], {0, 2315, 3750, 1710}},      {"plot 3", l.plot[3], {3750, 2315, 3750, 1710}},
        {"caption 0", l.caption[0], {0, 1870, 1500, 315}}, {"caption 1", l.caption[1], {3750, 1870, 1500, 315}},
        {"caption 2", l.caption[2], {0, 4055, 1500, 315}}, {"caption 3", l.caption[3], {3750, 4055, 1500, 315}},
        {"combo 0", l.combo[0], {1500, 1870, 900, 315}},   {"combo 1", l.combo[1], {5250, 1870, 900, 315}},
        {"combo 2", l.combo[2], {1500, 4055, 900, 315}},   {"combo 3", l.combo[3], {5250, 4055, 900, 315}},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(b.box, b.expected);
    }
    // The rows end inside the panel: 4055 + 315 = 4370 of 4500.
    EXPECT_LE(l.combo[2].top + l.combo[2].height, 300 * 15);

    // Other screen resolutions scale the pixel sizes; a panel lower than its margins and rows gives flat plots.
    EXPECT_EQ(frqlayout::panelLayout(500, 300, row, 12, 20).plot[1], (frqlayout::Box{3000, 130, 3000, 2460}));
    const frqlayout::PanelLayout low = frqlayout::panelLayout(200, 60, row, 15, 15);
    EXPECT_EQ(low.plot[3], (frqlayout::Box{1500, 130 + 30 + 315 + 130, 1500, 0}));
}

TEST_F(FrqFormTest, ResizeLaysTheWindowOutByHand)
{
    frqForm& form = shown();
    panelSize(form, 500, 300);
    ASSERT_EQ(form.size(), QSize(500, 358));
    EXPECT_EQ(form.panel->geometry(), QRect(0, 33, 500, 300));
    for (QWidget* w : std::initializer_list<QWidget*>{form.boll, form.back, form.logx, form.logy})
        EXPECT_EQ(w->y(), 333) << w->objectName().toStdString();
    // The twips of the grid to the nearest pixel: 130 -> 9, 1710 -> 114, 1870 -> 125, 2315 -> 154, 4055 -> 270.
    const struct {
        QWidget* w;
        QRect expected;
    } places[] = {
        {form.fgraph[0], {0, 9, 250, 114}},   {form.fgraph[1], {250, 9, 250, 114}},
        {form.fgraph[2], {0, 154, 250, 114}}, {form.fgraph[3], {250, 154, 250, 114}},
        {form.maxFrqL[0], {0, 125, 120, 21}}, {form.maxFrqL[1], {250, 125, 120, 21}},
        {form.maxFrqL[2], {0, 270, 120, 21}}, {form.maxFrqL[3], {250, 270, 120, 21}},
        {form.maxFrq[0], {120, 125, 60, 21}}, {form.maxFrq[1], {370, 125, 60, 21}},
        {form.maxFrq[2], {120, 270, 60, 21}}, {form.maxFrq[3], {370, 270, 60, 21}},
    };
    for (const auto& p : places)
        EXPECT_EQ(p.w->geometry(), p.expected) << p.w->objectName().toStdString();
    // Controls the layout does not move keep their places.
    const QRect printPlace = form.print->geometry(), savePlace = form.save->geometry();

    // Narrower than 4500 twips or lower than 3000: the window's minimum size holds, and the layout follows it.
    form.resize(4400 / 15, 358);
    EXPECT_EQ(form.size(), QSize(300, 358));
    EXPECT_EQ(form.panel->width(), 300);
    EXPECT_EQ(form.fgraph[1]->geometry(), QRect(150, 9, 150, 114));
    form.resize(500, 2900 / 15);
    EXPECT_EQ(form.size(), QSize(500, 200));
    EXPECT_EQ(form.boll->y(), 175);
    EXPECT_EQ(form.fgraph[2]->height(), 35);  // (142 * 15 - 1080) / 2 = 525 twips
    EXPECT_EQ(form.print->geometry(), printPlace);
    EXPECT_EQ(form.save->geometry(), savePlace);

    // Plots sized by someone else (a printout) are laid out again by resize.
    panelSize(form, 500, 300);
    for (graph4711* g : form.fgraph)
        g->setGeometry(0, 0, 2000, 1500);
    form.resize();
    EXPECT_EQ(form.fgraph[3]->geometry(), QRect(250, 154, 250, 114));
}

TEST_F(FrqFormTest, NothingMovesWhileAGeometryIsAppliedOrTheWindowIsMinimised)
{
    frqForm& form = shown();
    panelSize(form, 500, 300);
    const QRect plot = form.fgraph[3]->geometry();
    const int builds = form.fgraph[0]->curveBuilds();
    viewerSession().analysis().fftSettings.fftwindow = 1;
    viewerSession().analysis().fftSettings.fftspectra = 2;
    const int window = form.window_, spectrum = form.spectrum;

    {
        const ViewerSession::LayoutHold held;
        panelSize(form, 640, 400);
    }
    EXPECT_EQ(form.fgraph[3]->geometry(), plot);
    EXPECT_EQ(form.boll->y(), 333);
    EXPECT_EQ(form.window_, window);
    EXPECT_EQ(form.spectrum, spectrum);
    EXPECT_EQ(form.fgraph[0]->curveBuilds(), builds);  // nothing computed or drawn

    form.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(form.isMinimized());
    panelSize(form, 600, 350);
    EXPECT_EQ(form.fgraph[3]->geometry(), plot);
    EXPECT_EQ(form.window_, window);
    // Shown again, it is laid out for the size it has.
    form.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form.fgraph[3]->geometry(), QRect(300, 179, 300, 139));
    EXPECT_EQ(form.window_, 1);
    EXPECT_EQ(form.spectrum, 2);
}

TEST_F(FrqFormTest, BurstOfResizesTransformsEachChannelOnce)
{
    const std::uint64_t before = transforms();
    frqForm& form = shown();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QSize panel = i % 2 ? QSize(500, 300) : QSize(700, 450);
        panelSize(form, panel.width(), panel.height());
        // The plots follow each size: laid out and drawn at it.
        for (graph4711* g : form.fgraph) {
            EXPECT_EQ(g->width(), panel.width() / 2);
            if (g != form.fgraph[2]) {
                EXPECT_EQ(g->picture().size(), g->size());
            }
        }
    }
    EXPECT_EQ(transforms() - before, 3u);  // channels 0, 1 and 3, once each
    // The repaint button too computes from the kept lines; at the same size the plots have nothing to build.
    graph4711& g = *form.fgraph[0];
    const int builds = g.curveBuilds();
    const std::vector<plot::PixelPoint> fft = g.curve().path;
    form.boll->click();
    EXPECT_EQ(transforms() - before, 3u);
    EXPECT_EQ(g.curveBuilds(), builds);
    // New lines reach the plots.
    viewerSession().analysis().fftSettings.fftspectra = 1;
    form.Form_Activate();
    EXPECT_EQ(transforms() - before, 6u);
    EXPECT_EQ(g.curveBuilds(), builds + 1);
    EXPECT_NE(g.curve().path, fft);
    EXPECT_NEAR(g.peakX(), 50, 0.5);
    EXPECT_FALSE(form.fgraph[2]->hasData());  // the channel that is off keeps an empty plot
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(FrqFormTest, ActivationComputesButReturningFromItsOwnMessageDoesNot)
{
    frqForm& form = shown();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &form);

    // A message box over the window, closed again: the window becomes active again, but not newly so.
    viewerSession().analysis().fftSettings.fftwindow = 1;
    {
        QMessageBox box(QMessageBox::NoIcon, "t", "ch 0 couldn't perform FFT", QMessageBox::Ok, &form);
        box.open();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &box);
        box.close();
    }
    form.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &form);
    EXPECT_EQ(form.window_, 0);

    // From another window it is: the stored choices are taken and the caption says so.
    frqPreForm& page = Form<frqPreForm>::get();
    page.show();
    page.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &page);
    form.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(form.window_, 1);
    EXPECT_EQ(form.selected->text(), "FFT GEO");
}

// The set-up page keeps no place: it opens over the main window, centred on it and whole on the screen, each
// time it opens, from the main window's button or back from the spectrum window.
TEST_F(FrqFormTest, SetUpPageOpensOverTheMainWindowWholeOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    zeq& main = Form<zeq>::get();
    main.resize(500, 400);
    main.move(60, 90);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto centredOverMain = [&](const QWidget& page) {
        const QPoint offset = page.frameGeometry().center() - main.frameGeometry().center();
        return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
    };

    frqPreForm& page = Form<frqPreForm>::get();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(centredOverMain(page)) << page.frameGeometry().center().x() << "," << page.frameGeometry().center().y();
    EXPECT_TRUE(area.contains(page.frameGeometry()));

    // The main window moved into the bottom-right corner, most of it off the screen: the page stays whole.
    page.hide();
    main.move(area.right() - 150, area.bottom() - 60);
    page.show();
    EXPECT_TRUE(area.contains(page.frameGeometry()));
    EXPECT_EQ(page.frameGeometry().bottomRight(), area.bottomRight());

    // Next, then back from the spectrum window: over the main window again, wherever the page was.
    main.move(200, 150);
    page.next_Click();
    frqForm& form = Form<frqForm>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.back_Click();
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(centredOverMain(page));
    EXPECT_TRUE(area.contains(page.frameGeometry()));
}

TEST_F(FrqFormTest, GeometryFromTheStoredSettingsAgainstTheWorkArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int areaW = area.width() * 15, areaH = area.height() * 15;
    const QMargins frame = windowplace::estimatedFrame;
    const struct {
        const char* what;
        FftSettings stored;
        QRect expected;
        Qt::WindowStates state;
    } cases[] = {
        {"fits", {6000, 4500, 0, 300, 450, 0, 0}, {20, 30, 400, 300}, Qt::WindowNoState},
        {"too wide", {areaW + 15, 4500, 0, 300, 450, 0, 0}, {0, 30, area.width(), 300}, Qt::WindowNoState},
        {"too high", {6000, areaH + 15, 0, 300, 450, 0, 0}, {20, 0, 400, area.height()}, Qt::WindowNoState},
        {"as wide as the area", {areaW, 4500, 0, 300, 450, 0, 0}, {20, 30, area.width(), 300}, Qt::WindowNoState},
        // Saved on a screen that is gone: whole on this one, its frame (not drawn yet: the estimate) included.
        {"on a screen now gone",
         {6000, 4500, 0, areaW + 3000, 450, 0, 0},
         {area.right() + 1 - 400 - frame.left() - frame.right(), 30, 400, 300},
         Qt::WindowNoState},
        // Partly off the edge with its title bar to hand: where it was.
        {"partly off the right edge",
         {6000, 4500, 0, areaW - 2250, 450, 0, 0},
         {area.right() + 1 - 150, 30, 400, 300},
         Qt::WindowNoState},
        {"above the screen", {6000, 4500, 0, 300, -450, 0, 0}, {20, area.top(), 400, 300}, Qt::WindowNoState},
        {"maximised", {6000, 4500, 2, 300, 450, 0, 0}, {20, 30, 400, 300}, Qt::WindowMaximized},
        {"minimised", {6000, 4500, 1, 300, 450, 0, 0}, {20, 30, 400, 300}, Qt::WindowMinimized},
        {"unknown state", {6000, 4500, 5, 300, 450, 0, 0}, {20, 30, 400, 300}, Qt::WindowNoState},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::unloadAll();
        viewerSession().analysis().fftSettings = c.stored;
        frqForm& form = Form<frqForm>::get();
        EXPECT_TRUE(frqFormOpen);
        EXPECT_EQ(form.isVisible() ? form.normalGeometry() : form.geometry(), c.expected);
        EXPECT_EQ(form.windowState(), c.state);
        EXPECT_FALSE(viewerSession().layoutHeld());
    }

    // Maximised when closed: stored so, and the next load opens maximised.
    forms::unloadAll();
    viewerSession().analysis().fftSettings = FftSettings{};
    frqForm& form = shown();
    form.showMaximized();
    form.close();
    EXPECT_FALSE(frqFormOpen);
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftwinstate, 2);
    EXPECT_TRUE(Form<frqForm>::get().isMaximized());
}

TEST_F(FrqFormTest, SettingsSavedWhileMinimisedKeepTheNormalSizeAndTheChoices)
{
    viewerSession().analysis().fftSettings = {6000, 4500, 0, 300, 450, 0, 0};
    frqForm& form = shown();
    form.window_ = 1;
    form.spectrum = 2;
    form.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(form.isMinimized());
    // As the main window's close does with the window still loaded, then as the window's own close does.
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closed" : "saved");
        viewerSession().analysis().fftSettings = {};
        if (closing)
            form.close();
        else
            form.update_fft_init_data();
        const FftSettings& saved = viewerSession().analysis().fftSettings;
        EXPECT_EQ(saved.fftwinstate, 1);
        EXPECT_EQ(saved.fftsizeWidth, 6000);
        EXPECT_EQ(saved.fftsizeHeight, 4500);
        EXPECT_EQ(saved.fftwindow, 1);
        EXPECT_EQ(saved.fftspectra, 2);
    }
    EXPECT_FALSE(frqFormOpen);
    // The next load opens minimised, at the normal size.
    frqForm& again = Form<frqForm>::get();
    EXPECT_TRUE(again.isMinimized());
    EXPECT_EQ(again.geometry().size(), QSize(400, 300));
}

// The printout prints the spectra of the span the markers mark now, under that span's times: a span without
// spectra prints empty plots, whether the window computed it before or the markers moved since.
TEST_F(FrqFormTest, PrintedSpectraAreThoseOfTheMarkedSpan)
{
    std::optional<SpectrumMarkers> markers;
    const MarkersOverride markersHook(markers);
    auto printed = [this](const QString& name) {
        const QString pdf = path(name + ".pdf");
        printing::printToPdf(pdf);
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            pdfPage(pdf, 100).save(folder + "/" + name + ".png");
        QStringList words;
        for (const PdfWord& w : pdfWords(pdf))
            words << w.text;
        return words;
    };
    frqForm& form = shown();
    preview& options = Form<preview>::get();
    options.fftPrint = true;
    options.Form_Activate();
    options.fft_all->setChecked(true);

    for (const bool computedFirst : {true, false}) {
        SCOPED_TRACE(computedFirst ? "computed on the screen first" : "markers moved since the last computation");
        markers = SpectrumMarkers{0, 511 * 15};  // 0 s to 4088 / 1024 s
        form.boll_Click();
        const QStringList whole = printed("spectra-whole");
        EXPECT_EQ(whole.count("max"), 3);  // channel 2 is off
        EXPECT_TRUE(whole.contains("3.992s)"));
        EXPECT_TRUE(whole.contains("400"));  // a frequency tick
        const qsizetype told = messageTexts().size();

        markers = SpectrumMarkers{960, 960};  // one sample at 0.5 s
        if (computedFirst)
            form.boll_Click();
        const QStringList shortSpan = printed(computedFirst ? "spectra-short" : "spectra-moved");
        EXPECT_EQ(shortSpan.count("max"), 0);
        EXPECT_EQ(shortSpan.count("0.500s"), 1);
        EXPECT_TRUE(shortSpan.contains("0.500s)"));
        EXPECT_FALSE(shortSpan.contains("400"));
        EXPECT_EQ(messageTexts().size(), told + 3);  // one message for each channel, once
        for (int ch : {0, 1, 3})
            EXPECT_FALSE(form.fgraph[std::size_t(ch)]->hasData()) << ch;
        if (computedFirst)
            screenshot(form, "frqForm-span-too-short");
    }
}

TEST_F(FrqFormTest, PrintShowsTheOptionsDialogForASpectrumPrint)
{
    frqForm& form = shown();
    // Left over from a waveform print with the PPV/ZX page chosen.
    preview& options = Form<preview>::get();
    options.fftPrint = false;
    options.only_ppv_zx->setChecked(true);
    options.only_ppv_zx_Click();
    options.fft_all->setChecked(true);
    options.fft_all->setEnabled(false);
    options.fft_sel->setEnabled(false);

    bool seen = false;
    QTimer::singleShot(0, [&] {
        seen = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &options);
        EXPECT_TRUE(options.Frame1->isHidden());
        EXPECT_FALSE(options.Frame2->isHidden());
        EXPECT_TRUE(options.fftPrint);
        EXPECT_TRUE(options.fft_all->isEnabled());
        EXPECT_FALSE(options.fft_all->isChecked());
        EXPECT_TRUE(options.fft_sel->isEnabled());
        EXPECT_TRUE(options.samplesOnly->isChecked());
        EXPECT_TRUE(options.bold->isEnabled());
        EXPECT_EQ(options.fft_sel->count(), 3);  // the channels that are not off
        screenshot(options, "preview-spectrum");
        options.cancel_Click();
    });
    QTest::mouseClick(form.print, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Form<preview>::loaded());
}

TEST_F(FrqFormTest, SaveWritesTheWindowsPictureToTheHomeFolder)
{
    frqForm& form = shown();
    panelSize(form, 560, 330);
    QTest::mouseClick(form.save, Qt::LeftButton);
    const QString file = home() + "/mollis.bmp";
    QImage saved(file, "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), form.size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), form.grab().toImage().convertToFormat(QImage::Format_RGB32));
    // The plots are in it: each one's image at its place in the window.
    for (graph4711* g : form.fgraph) {
        const QPoint at = g->mapTo(&form, QPoint(0, 0));
        EXPECT_EQ(saved.copy(QRect(at, g->size())).convertToFormat(QImage::Format_RGB32),
                  g->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_TRUE(messageTexts().isEmpty());
    const QString folder = screenshotFolder();
    if (!folder.isEmpty()) {
        QFile::remove(folder + "/frqForm-save.bmp");
        QFile::copy(file, folder + "/frqForm-save.bmp");
    }

    // A picture that cannot be written: the message, no partial file, the older picture as it was.
    writeFile(file, "older picture");
    atomicfile::setFailureInjector([](const QString&) { return true; });
    form.save_Click();
    EXPECT_EQ(readFile(file), "older picture");
    EXPECT_EQ(QDir(home()).entryList({"mollis*"}, QDir::Files), QStringList{"mollis.bmp"});
    const QStringList shownTexts = messageTexts();
    ASSERT_EQ(shownTexts.size(), 1);
    EXPECT_TRUE(shownTexts[0].startsWith("The picture could not be saved:\r\n" + file + " - "))
        << shownTexts[0].toStdString();
}

TEST_F(FrqFormTest, Screenshots)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "TELLURIX_SCREENSHOTS not set";
    viewerSession().analysis().fftSettings.fftwindow = 2;
    frqPreForm& page = Form<frqPreForm>::get();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    screenshot(page, "frqPreForm-hanning-fft");
    page.next_Click();

    frqForm& form = Form<frqForm>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    panelSize(form, 760, 480);
    screenshot(form, "frqForm-fft-linear");

    viewerSession().analysis().fftSettings.fftspectra = 1;
    form.logx->setChecked(true);
    form.logy->setChecked(true);
    form.Form_Activate();
    graph4711& g = *form.fgraph[0];
    QTest::mousePress(g.bg, Qt::LeftButton, {}, QPoint(g.bg->width() / 2, 20));
    QTest::mouseRelease(g.bg, Qt::LeftButton, {}, QPoint(g.bg->width() / 2, 20));
    EXPECT_TRUE(g.crosshairVisible());
    screenshot(form, "frqForm-psd-loglog-crosshair");

    form.resize(300, 200);
    screenshot(form, "frqForm-minimum");
}

}  // namespace
