// From the main window's FRQ button to the spectra and back, and the spectrum window's settings in "zeqz.ini".
#include "mainwindowfixture.h"

#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/settings/ini.h"
#include "viewer/session/viewersession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

class SpectrumWindowsTest : public MainWindowTest {
protected:
    QString zeqz() const { return path("zeqz.ini"); }
    // Where a window stands as the settings keep it: the frame's position and the inner size.
    static QRect place(const QWidget& w) { return QRect(w.pos(), w.size()); }

    // 4 s at 1000 Hz: sines of 50, 120 and 80 Hz on channels 1 to 3, channel 4 without a sensor.
    static fixtures::EventFileSpec sines()
    {
        fixtures::EventFileSpec spec = event(4000, 1000, [](int ch, int i) -> std::int16_t {
            const double amplitude[4] = {100, 40, 20, 0}, frequency[4] = {50, 120, 80, 1};
            return std::int16_t(std::lround(amplitude[ch] * std::sin(2 * M_PI * frequency[ch] * i / 1000.0)));
        });
        spec.kinds = {1, 1, 1, 0};
        return spec;
    }

    // The main window started afresh from "zeqz.ini".
    static zeq& restart()
    {
        forms::unloadAll();
        Global::resetGlobalInitForTests();
        viewerSession().analysis().fftSettings = FftSettings{};
        return Form<zeq>::get();
    }

    void screenshot(QWidget& w, const QString& name)
    {
        const QString folder = screenshotFolder();
        if (!folder.isEmpty())
            w.grab().save(folder + "/" + name + ".png");
    }
};

TEST_F(SpectrumWindowsTest, FrqLeadsThroughTheSetUpPageToTheSpectraAndBack)
{
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("f.tellurix", sines()));
    setStripAreaHeight(main, 400);
    ASSERT_TRUE(eventData.channelOff[3]);
    QTest::mouseClick(main.graph[0], Qt::LeftButton, {}, QPoint(5, 50));

    // The cursor alone is not enough.
    QTest::mouseClick(main.frqButt, Qt::LeftButton);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_EQ(messageTexts()[0], ini::languageTextFrom(ini::state().languageFilePath, "zeq", "frqerr"));
    EXPECT_FALSE(Form<frqPreForm>::loaded());

    // With the reference at row 50 and the cursor at row 350: the set-up page, and the spectrum window loaded
    // but not shown.
    QTest::keyClick(main.graph[0], Qt::Key_Insert);
    main.graph_MouseMove(0, 1, 0, 5, 350);
    QTest::mouseClick(main.frqButt, Qt::LeftButton);
    ASSERT_TRUE(Form<frqPreForm>::loaded());
    frqPreForm& page = Form<frqPreForm>::get();
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(page.next->isEnabled());
    EXPECT_TRUE(page.weight[0]->isChecked());
    ASSERT_TRUE(Form<frqForm>::loaded());
    EXPECT_FALSE(Form<frqForm>::get().isVisible());
    EXPECT_TRUE(frqFormOpen);
    screenshot(page, "frqPreForm-from-frq");

    page.weight[2]->setChecked(true);
    page.filter[1]->setChecked(true);
    QTest::mouseClick(page.next, Qt::LeftButton);
    frqForm* spectra = &Form<frqForm>::get();
    EXPECT_TRUE(spectra->isVisible());
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(spectra->selected->text(), "PSD Hanning");
    const double peaks[3] = {50, 120, 80};
    for (std::size_t ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_TRUE(spectra->fgraph[ch]->hasData());
        EXPECT_NEAR(spectra->fgraph[ch]->peakX(), peaks[ch], 1);
        EXPECT_EQ(spectra->fgraph[ch]->yUnitText(), "(mm/s)^2 / Hz");
    }
    EXPECT_FALSE(spectra->fgraph[3]->hasData());  // no sensor: an empty plot
    EXPECT_DOUBLE_EQ(spectra->startTime, 0.5);
    EXPECT_EQ(messageTexts().size(), 1);

    // With the window on the screen FRQ shows it directly.
    QTest::mouseClick(main.frqButt, Qt::LeftButton);
    EXPECT_TRUE(spectra->isVisible());
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(messageTexts().size(), 1);

    // Back: the page again, the window unloaded with its settings stored, but not its frequencies or log boxes.
    spectra->maxFrq[0]->setCurrentIndex(2);
    spectra->logx->setChecked(true);
    spectra->resize(520, 380);
    QTest::mouseClick(spectra->back, Qt::LeftButton);
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(Form<frqForm>::loaded());
    EXPECT_FALSE(frqFormOpen);
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftsizeWidth, 520 * 15);
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftsizeHeight, 380 * 15);
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftwindow, 2);
    EXPECT_EQ(viewerSession().analysis().fftSettings.fftspectra, 1);

    QTest::mouseClick(page.next, Qt::LeftButton);
    spectra = &Form<frqForm>::get();
    EXPECT_TRUE(frqFormOpen);
    EXPECT_EQ(spectra->size(), QSize(520, 380));
    EXPECT_EQ(spectra->maxFrq[0]->currentText(), "500");
    EXPECT_FALSE(spectra->logx->isChecked());
    EXPECT_TRUE(spectra->fgraph[0]->hasData());
}

TEST_F(SpectrumWindowsTest, SettingsSurviveTheWindowsCloseAndTheProgramsEnd)
{
    writeFile(zeqz(), "[fft]\r\nfftsizeLeft=300\r\nfftsizeTop=450\r\nfftsizeWidth=6000\r\nfftsizeHeight=4500\r\n"
                      "fftwinstate=0\r\nfftwindow=1\r\nfftspectra=2\r\n");
    restart();
    frqForm* spectra = &Form<frqForm>::get();
    EXPECT_EQ(place(*spectra), QRect(20, 30, 400, 300));

    // Closed before the program ends.
    spectra->show();
    spectra->move(40, 50);
    spectra->resize(420, 330);
    spectra->close();
    EXPECT_FALSE(frqFormOpen);
    closeViewer();
    const QStringList closed = {"fftsizeLeft=600", "fftsizeTop=750", "fftsizeWidth=6300", "fftsizeHeight=4950",
                                "fftwinstate=0",   "fftwindow=1",    "fftspectra=2"};
    auto stored = [&] {
        const QStringList lines = fileLines(zeqz());
        QStringList fft;
        for (qsizetype i = lines.indexOf("[fft]") + 1; i < lines.size() && !lines[i].startsWith('['); ++i)
            fft << lines[i];
        return fft;
    };
    EXPECT_EQ(stored(), closed);

    // Still open, maximised, when the program ends: the size it has then, and the state.
    restart();
    spectra = &Form<frqForm>::get();
    EXPECT_EQ(place(*spectra), QRect(40, 50, 420, 330));
    EXPECT_EQ(spectra->window_, 1);
    spectra->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spectra->geometry().width() > 420; }));
    spectra->window_ = 0;
    spectra->spectrum = 1;
    const QRect g = place(*spectra);
    closeViewer();
    EXPECT_EQ(stored(), QStringList({QStringLiteral("fftsizeLeft=%1").arg(g.x() * 15),
                                     QStringLiteral("fftsizeTop=%1").arg(g.y() * 15),
                                     QStringLiteral("fftsizeWidth=%1").arg(g.width() * 15),
                                     QStringLiteral("fftsizeHeight=%1").arg(g.height() * 15), "fftwinstate=2",
                                     "fftwindow=0", "fftspectra=1"}));
    restart();
    EXPECT_TRUE(Form<frqForm>::get().isMaximized());
}

TEST_F(SpectrumWindowsTest, BadValuesInTheFileTakeTheDefaults)
{
    const struct {
        const char* line;
        FftSettings expected;  // width, height, state, left, top, window, spectrum
    } cases[] = {
        {"fftsizeWidth=wide", {9000, 6000, 0, 10, 10, 0, 0}},  {"fftsizeWidth=", {9000, 6000, 0, 10, 10, 0, 0}},
        {"fftsizeWidth=-4500", {9000, 6000, 0, 10, 10, 0, 0}}, {"fftsizeHeight=0", {9000, 6000, 0, 10, 10, 0, 0}},
        {"fftsizeHeight=300", {9000, 300, 0, 10, 10, 0, 0}},   {"fftsizeLeft=left", {9000, 6000, 0, 10, 10, 0, 0}},
        {"fftsizeLeft=-300", {9000, 6000, 0, -300, 10, 0, 0}},  // a position may lie off the screen
        {"fftsizeTop=", {9000, 6000, 0, 10, 10, 0, 0}},        {"fftwinstate=300", {9000, 6000, 0, 10, 10, 0, 0}},
        {"fftwinstate=-1", {9000, 6000, 0, 10, 10, 0, 0}},     {"fftwinstate=x", {9000, 6000, 0, 10, 10, 0, 0}},
        {"fftwinstate=5", {9000, 6000, 5, 10, 10, 0, 0}},      {"fftwindow=300", {9000, 6000, 0, 10, 10, 0, 0}},
        {"fftwindow=5", {9000, 6000, 0, 10, 10, 5, 0}},        {"fftspectra=", {9000, 6000, 0, 10, 10, 0, 0}},
        {"fftspectra=-2", {9000, 6000, 0, 10, 10, 0, 0}},      {"fftspectra=5", {9000, 6000, 0, 10, 10, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeFile(zeqz(), QByteArray("[fft]\r\n") + c.line + "\r\n");
        restart();
        const FftSettings& read = viewerSession().analysis().fftSettings;
        EXPECT_EQ(read.fftsizeWidth, c.expected.fftsizeWidth);
        EXPECT_EQ(read.fftsizeHeight, c.expected.fftsizeHeight);
        EXPECT_EQ(read.fftwinstate, c.expected.fftwinstate);
        EXPECT_EQ(read.fftsizeLeft, c.expected.fftsizeLeft);
        EXPECT_EQ(read.fftsizeTop, c.expected.fftsizeTop);
        EXPECT_EQ(read.fftwindow, c.expected.fftwindow);
        EXPECT_EQ(read.fftspectra, c.expected.fftspectra);
        EXPECT_TRUE(messageTexts().isEmpty());
    }

    // A window state of 5 opens normal; window and spectrum codes of 5 are kept until the set-up page clamps
    // them: Hanning and ESD preselected.
    writeFile(zeqz(), "[fft]\r\nfftwinstate=5\r\nfftwindow=5\r\nfftspectra=5\r\n");
    restart();
    frqForm& spectra = Form<frqForm>::get();
    EXPECT_EQ(spectra.windowState(), Qt::WindowNoState);
    EXPECT_EQ(spectra.window_, 5);
    const frqPreForm& page = Form<frqPreForm>::get();
    EXPECT_TRUE(page.weight[2]->isChecked());
    EXPECT_TRUE(page.filter[2]->isChecked());
    EXPECT_EQ(spectra.window_, 2);
    EXPECT_EQ(spectra.spectrum, 2);
}

}  // namespace
