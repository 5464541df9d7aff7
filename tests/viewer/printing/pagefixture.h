#pragma once
// A page-layout test: A4 paper with 1080-twip margins, fixed metrics of 120 twips a character and 240 a line,
// a small synthetic event, and the main window's view as the test sets it.
#include "devicecalls.h"
#include "viewer/settings/viewerfixture.h"

#include "viewer/settings/printchoices.h"
#include "viewer/settings/printview.h"

#include <functional>
#include <optional>

#include "viewer/settings/hooksoverride.h"

class PageTest : public ViewerTest {
protected:
    static constexpr double cw = 120;  // twips a character
    static constexpr double lh = 240;  // twips a line
    static constexpr std::int32_t pageWidth = 11900, pageHeight = 16840, margin = 1080;

    void SetUp() override;

    // An event of n samples a channel over nSec seconds, pretrig seconds before the trigger; all four channels
    // with a sensor, in mm/s.
    static void loadEvent(int n, float nSec, double pretrig, const std::function<float(int ch, int i)>& sample);
    // The main window as the renderer asks it, with the label step and format its time axis gives for paper
    // and the sample information's values.
    void setView(const PrintView& view, double step = 2, const QString& format = QStringLiteral("#0"),
                 const QString& sampleValues = QStringLiteral("values"));
    // Choices with the dialog device's units and the given channels checked.
    static PrintChoices choices(std::array<int, 4> channels = {1, 0, 0, 0});

    // Renders onto dev with the margins; returns where the body began.
    std::int32_t render(LoggedDevice& dev, const PrintChoices& c);
    static void prepare(LoggedDevice& dev);

private:
    // The main window's answers to the page renderer, as setView sets them.
    struct PageHooks : HooksOverride {
        PrintView view;
        double step = 0;
        QString format, sampleValues;
        PrintView printView() override { return view; }
        void setTimeAxisFormat(double& s, QString& f, bool forPrinting) override;
        void set_sample_texts(double, QString& text) override { text = sampleValues; }
    };
    std::optional<PageHooks> hooks_;
};
