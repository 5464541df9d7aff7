// The spectrum window follows the samples on show while it is open: a toolbox run, the toolbox closed (the
// recording put back) and another event reach it at once, not at its next activation.
#include "toolboxfixture.h"

#include "platform/fftthis.h"
#include "viewer/analysis/engine/token.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/channelstrip.h"

#include <QApplication>
#include <QPushButton>
#include <cmath>
#include <numbers>

namespace {

TEST_F(ToolboxTest, AnOpenSpectrumWindowComputesAtOnceWhenTheSamplesChange)
{
    // Reference at row 20, cursor at row 300: the span the spectra are computed over.
    QTest::mouseClick(main->graph[0], Qt::LeftButton, {}, QPoint(5, 20));
    QTest::keyClick(main->graph[0], Qt::Key_Insert);
    main->graph_MouseMove(0, 1, 0, 5, 300);
    frqForm& spectra = Form<frqForm>::get();
    spectra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spectra));
    const graph4711& plot = *spectra.fgraph[0];
    ASSERT_TRUE(plot.hasData());
    const plot::Curve recording = plot.curve();
    EXPECT_EQ(plot.yUnitText(), "mm/s   RMS");
    EXPECT_NEAR(plot.peakX(), 5, 1);

    toolbox& t = openToolbox();
    t.opButt[toolbox_::opIntegrate]->click();
    ASSERT_NE(QApplication::activeWindow(), &spectra);
    const struct {
        const char* change;
        const char* picture;
        std::function<void()> act;
        const char* unit;
        double peak;
        bool asRecorded;  // the curve of the recording again
    } steps[] = {
        {"a toolbox run: channel 1 integrated", "frqForm-after-toolbox-run", [&] { t.showButt->click(); },
         "\u00b5m   RMS", 5, false},
        {"the toolbox closed: the recording put back", "frqForm-after-toolbox-closed", [&] { t.close(); }, "mm/s   RMS",
         5, true},
        {"another event loaded", "frqForm-after-another-event",
         [&] {
             fixtures::EventFileSpec other = spec;
             other.frames = event(2000, 1000, [](int ch, int i) {
                                return std::int16_t(
                                    std::lround(1000 * std::sin(2 * std::numbers::pi * 40 * (ch + 1) * i / 1000.0)));
                            }).frames;
             main->loadEventFile(writeEvent("other.tellurix", other));
         },
         "mm/s   RMS", 40, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.change);
        const std::uint64_t before = fftlayer::executionCount();
        s.act();  // no window event is handled in between: the window cannot have been activated
        EXPECT_GT(fftlayer::executionCount(), before);
        EXPECT_EQ(plot.yUnitText(), QString::fromUtf8(s.unit));
        EXPECT_NEAR(plot.peakX(), s.peak, 1);
        EXPECT_EQ(plot.curve().path == recording.path, s.asRecorded);
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            spectra.grab().save(folder + "/" + s.picture + ".png");
    }
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('|').toStdString();
}

}  // namespace
