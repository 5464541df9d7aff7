#pragma once
// A main-window test: the viewer's program folder with its language files, event files written from the
// documented layout, and the window shown offscreen at a known strip-area height.
#include "filebuilders.h"
#include "platform/qtprint.h"
#include "viewer/settings/viewerfixture.h"

#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/forms.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

class MainWindowTest : public ViewerTest {
public:
    // An event of n samples per channel at frq Hz, sample i of channel ch being code(ch, i); channels 1-3 in
    // mm/s, channel 4 in Pa.
    static fixtures::EventFileSpec event(int n, std::int16_t frq, const std::function<std::int16_t(int, int)>& code)
    {
        fixtures::EventFileSpec spec;
        spec.frq = frq;
        spec.units = {2, 2, 2, 6};
        spec.channelSens = {1, 1, 1, 1};  // one unit per code
        spec.sensorSens = {1, 1, 1, 1};
        spec.frames.assign(std::size_t(n), {});
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 4; ++ch)
                spec.frames[std::size_t(i)][std::size_t(ch)] = code(ch, i);
        return spec;
    }

    // 4 s at 2000 Hz, half a second before the trigger: a damped sine per channel starting at the trigger.
    static fixtures::EventFileSpec dampedSines()
    {
        fixtures::EventFileSpec spec = event(8000, 2000, [](int ch, int i) -> std::int16_t {
            const double t = i / 2000.0 - 0.5;
            if (t < 0)
                return std::int16_t(std::lround(40 * std::sin(i * 0.37 + ch)));
            const double amplitude[] = {1200, 900, 600, 3000}, frequency[] = {12.5, 20, 31.25, 50};
            return std::int16_t(
                std::lround(amplitude[ch] * std::exp(-1.2 * t) * std::sin(2 * std::numbers::pi * frequency[ch] * t)));
        });
        spec.pretrigSamples = 1000;
        spec.channelSens = {0.01f, 0.01f, 0.01f, 0.01f};
        return spec;
    }

protected:
    QString writeEvent(const QString& name, const fixtures::EventFileSpec& spec)
    {
        const QString file = path(name);
        writeFile(file, fixtures::eventFile(spec));
        return file;
    }

    zeq& showViewer()
    {
        zeq& main = Form<zeq>::get();
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        return main;
    }

    // Sizes the window so that the strip area is exactly h pixels high (with all three panels shown).
    static void setStripAreaHeight(zeq& main, int h, int width = 720)
    {
        main.resize(width, main.height());
        QTest::qWait(1);
        main.resize(width, main.height() + h - main.Win->height());
        QTest::qWait(1);
    }

    // Closes the main window the way File > Exit does; the program "ends" with the scripted backend.
    void closeViewer()
    {
        try {
            Form<zeq>::get().Form_Unload();
            ADD_FAILURE() << "the close sequence did not end the program";
        } catch (const ui::Terminated& t) {
            EXPECT_EQ(t.exitCode, 0);
        }
        forms::unloadAll();
    }
};
