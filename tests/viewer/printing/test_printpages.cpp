// The page renderer on a fixed-metrics device: header, version line and cursor readout, the event line of the
// spectra page, and the waveform page (info block, columns, titles, scales, operator lists, time lines, marks)
// with its bands, each against the layout's formulas.
#include "pagefixture.h"
#include "printtools.h"

#include "platform/vb.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/settings/viewerhooks.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/paperdiagram.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/render/printdashedline.h"
#include "viewer/render/timeaxis.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QLabel>
#include <QTest>
#include <cmath>

namespace {

void expectNumbers(const DeviceCall& call, const std::vector<double>& numbers)
{
    SCOPED_TRACE(call.line.toStdString());
    ASSERT_EQ(call.numbers.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_NEAR(call.numbers[i], numbers[i], 1e-6) << "argument " << i + 1;
}

// The one text box of text, at (x, y), w x h.
void expectBox(const LoggedDevice& dev, const QString& text, const std::vector<double>& xywh,
               const QStringList& flags = {})
{
    SCOPED_TRACE(text.toStdString());
    const std::vector<DeviceCall> boxes = dev.textBoxes(text);
    ASSERT_EQ(boxes.size(), 1u);
    expectNumbers(boxes[0], xywh);
    EXPECT_EQ(boxes[0].flags, flags);
}

bool hasLine(const LoggedDevice& dev, double x1, double y1, double x2, double y2)
{
    for (const DeviceCall& c : dev.named("DrawLine"))
        if (c.numbers == std::vector<double>{x1, y1, x2, y2})
            return true;
    return false;
}

// The names of the drawing calls after the last text box of `text`.
QStringList callsAfter(const LoggedDevice& dev, const QString& text)
{
    QStringList names;
    for (const DeviceCall& c : dev.drawing()) {
        if (c.name == "TextBox" && c.text == text)
            names.clear();
        else
            names << c.name;
    }
    return names;
}

// ---- Header

TEST_F(PageTest, HeaderVersionLineAndCursorReadout)
{
    loadEvent(20, 8, 1, [](int, int) { return 0.f; });
    const QString version = "version " + Global::versionText;
    const QString eightLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8";
    const struct {
        const char* what;
        QString free;
        bool deltaShown, cursor, fft;
        PageLayout layout;
        std::int32_t top;  // where the body begins
        int freeLinesPrinted;
        bool readout;
    } cases[] = {
        // Empty texts: the body starts at left + (2.2 + 0 + 2) line heights.
        {"empty texts", "", false, false, false, PageLayout::samplesOnly, 1080 + 1008, 0, false},
        {"a free text of three lines", "a\r\nb\r\nc", false, false, false, PageLayout::samplesOnly, 1608 + 720 + 480, 3,
         false},
        // The header's bottom is top - 1.15 lines = 2344: the free text's box from 1608 holds three lines, but
        // the body starts below all eight.
        {"a free text taller than the header", eightLines, false, false, false, PageLayout::samplesOnly,
         1608 + 1920 + 480, 3, false},
        {"readout shown and asked for", "", true, true, false, PageLayout::samplesOnly, 2088 + 480, 0, true},
        {"readout asked for, not shown", "", false, true, false, PageLayout::samplesOnly, 2088, 0, false},
        {"readout shown, not asked for", "", true, false, false, PageLayout::samplesOnly, 2088, 0, false},
        {"readout on a PPV/ZX page", "", true, true, false, PageLayout::only_ppv_zx, 2088, 0, false},
        {"a spectra print always has it", "", false, false, true, PageLayout::samplesOnly, 2088 + 480, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewerSession().userInfo().company = "Blast & Co";
        viewerSession().userInfo().supplement = "Report 7";
        viewerSession().userInfo().free = c.free;
        PrintView view;
        view.deltaShown = c.deltaShown;
        view.deltaText = "1/delta = 2 [Hz]";
        setView(view);
        PrintChoices ch = choices();
        ch.cursor = c.cursor;
        ch.fftPrint = c.fft;
        ch.layout = c.layout;
        LoggedDevice dev;
        EXPECT_EQ(render(dev, ch), c.top);

        const std::vector<DeviceCall> calls = dev.drawing();
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(calls[0].line, QString("Orientation %1").arg(c.fft ? 1 : 0));
        EXPECT_EQ(calls[1].line, "ColorMode 1");
        EXPECT_EQ(calls[2].line, "StartDoc");
        const double pw = dev->PageWidth(), ph = dev->PageHeight();
        // Boxes over the left half less two margins, cut at the header's bottom, 2620 - 276.
        const double width = pw / 2 - 2160;
        EXPECT_EQ(calls[3].line, "FontBold 1");
        expectBox(dev, "Blast & Co", {1080, 1080, width, 2344 - 1080});
        expectBox(dev, "Report 7", {1080, 1344, width, 2344 - 1344});
        ASSERT_FALSE(dev.textBoxes(c.free).empty());
        expectNumbers(dev.textBoxes(c.free).front(), {1080, 1608, width, 2344 - 1608});
        const QStringList freeTexts = c.free.split("\r\n", Qt::SkipEmptyParts);
        int freeLines = 0;
        for (int i = 0; i < dev->itemCount(); ++i)
            freeLines += dev->item(i).kind == PrintItem::Kind::Text && freeTexts.contains(dev->item(i).text) &&
                                 dev->item(i).rect.top() < 2344
                             ? 1
                             : 0;
        EXPECT_EQ(freeLines, c.freeLinesPrinted);
        // The version: right-aligned at the right margin, 3 gap units below the bottom margin.
        const double tw = version.size() * cw;
        const double x = pw - 1080 - tw, y = ph - 1080 + 180;
        expectBox(dev, version, {x, y, std::nearbyint(x + 1.1 * tw) - x, std::nearbyint(y + 1.1 * lh) - y});
        EXPECT_EQ(dev.textBoxes(view.deltaText).size(), c.readout ? 1u : 0u);
        if (c.readout)
            expectBox(dev, view.deltaText, {1080, double(c.top - 480), 10000, 10000});
    }
}

TEST_F(PageTest, ASecondCallClipsTheHeaderAtTheTopTheFirstWroteBack)
{
    loadEvent(20, 8, 1, [](int, int) { return 0.f; });
    viewerSession().userInfo().company = "Company";
    viewerSession().userInfo().free = "free";
    LoggedDevice dev;
    prepare(dev);
    std::int32_t left = 1080, right = 1080, top = 1080 + 1540, bottom = 1080;
    print_to_vs::printEvent(*dev, choices(), *dev, left, right, top, bottom);
    EXPECT_EQ(top, 1608 + 240 + 480);
    dev.clear();
    // The header's bottom is now 2328 - 276 = 2052 instead of 2344.
    print_to_vs::printEvent(*dev, choices(), *dev, left, right, top, bottom);
    expectBox(dev, "Company", {1080, 1080, 11900 / 2 - 2160, 2052 - 1080});
    expectBox(dev, "free", {1080, 1608, 11900 / 2 - 2160, 2052 - 1608});
    EXPECT_EQ(top, 1608 + 240 + 480);
}

TEST_F(PageTest, SpectraPrintWithoutPlotsEndsAfterTheHeader)
{
    loadEvent(20, 8, 1, [](int, int) { return 0.f; });
    PrintChoices c = choices();
    c.fftPrint = true;
    {
        SCOPED_TRACE("the spectrum window is not there");
        LoggedDevice dev;
        render(dev, c);
        EXPECT_EQ(callsAfter(dev, "version " + Global::versionText), QStringList({"TextBox", "EndDoc"}));
    }
    {
        SCOPED_TRACE("every channel is off: the spectrum list is empty");
        Form<frqForm>::get().show();
        c.fft_sel = -1;
        LoggedDevice dev;
        render(dev, c);
        EXPECT_EQ(callsAfter(dev, "version " + Global::versionText), QStringList({"TextBox", "EndDoc"}));
    }
}

// The spectra page: a landscape page, 16840 x 11900 with the fixed metrics.
class SpectraPageTest : public PageTest {
protected:
    frqForm& spectra(std::array<bool, 4> off = {})
    {
        loadEvent(4096, 4, 0.5, [](int ch, int i) { return float((ch + 1) * std::sin(i * 0.05 * (ch + 1))); });
        eventData.nPoints = 512;
        eventData.channelOff = off;
        markers_.emplace(markers);
        frqForm& form = Form<frqForm>::get();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.resize(800, 600);
        QTest::qWait(1);
        return form;
    }
    static PrintChoices spectraChoices(bool all, int sel)
    {
        PrintChoices c = choices();
        c.fftPrint = true;
        c.fft_all = all;
        c.fft_sel = sel;
        return c;
    }
    // The cursor on the first row, the reference on the last.
    const std::optional<SpectrumMarkers> markers = SpectrumMarkers{0, 511 * 15};
    std::optional<MarkersOverride> markers_;
    // Where the plots printed their x unit "Hz".
    static std::vector<QPointF> unitPlaces(const std::vector<DeviceCall>& calls)
    {
        std::vector<QPointF> places;
        for (std::size_t i = 0; i + 2 < calls.size(); ++i)
            if (calls[i].name == "CurrentX" && calls[i + 1].name == "CurrentY" && calls[i + 2].name == "text" &&
                calls[i + 2].text == "Hz")
                places.emplace_back(calls[i].numbers[0], calls[i + 1].numbers[0]);
        return places;
    }
    // The first text the plot printed for channel ch: its title line starts with the unit and the channel number.
    static const DeviceCall* plotTitle(const std::vector<DeviceCall>& calls, int ch)
    {
        for (const DeviceCall& c : calls)
            if (c.name == "text" && c.text.contains(QString("    %1    ").arg(ch + 1)))
                return &c;
        return nullptr;
    }
};

TEST_F(SpectraPageTest, FourPlotsInAGridAndTheCaptionAndEventLines)
{
    frqForm& form = spectra();
    const QSize windowPlot = form.fgraph[0]->size();
    LoggedDevice dev;
    const std::int32_t top = render(dev, spectraChoices(true, 0));
    ASSERT_EQ(top, 2088 + 480);  // the readout always
    EXPECT_EQ(dev->PageWidth(), 16840);
    // Each plot was a quarter page less the margins while it printed: (16840 / 2 - 1080) x (11900 / 2 - 2568).
    const std::vector<DeviceCall> calls = dev.all();
    // The plots' own text calls place each title at its corner: the title line starts at 40 pixels (600 twips)
    // in the control, on the top edge of the plot area; the corners are (left, top + r), (m, top + r),
    // (left, n), (m, n) with r one line, m = 8420 and n = 5950 + 240.
    const double corners[4][2] = {{1080, 2808}, {8420, 2808}, {1080, 6190}, {8420, 6190}};
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        ASSERT_TRUE(plotTitle(calls, ch) != nullptr);
    }
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i + 2 < calls.size(); ++i)
        if (calls[i].name == "CurrentX" && calls[i + 1].name == "CurrentY" && calls[i + 2].name == "text" &&
            calls[i + 2].text.contains("    ")) {
            xs.push_back(calls[i].numbers[0]);
            ys.push_back(calls[i + 1].numbers[0]);
        }
    ASSERT_EQ(xs.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(xs[k] - corners[k][0], xs[0] - corners[0][0]) << k;
        EXPECT_EQ(ys[k] - corners[k][1], ys[0] - corners[0][1]) << k;
    }
    // The plots' own size while they printed shows in the x unit, 7 pixels right of the plot area at
    // (40 + Wc - 92) pixels: Wc = 7340 / 15 = 489 pixels, Hc = 3382 / 15 = 225 pixels.
    const std::vector<QPointF> units = unitPlaces(calls);
    ASSERT_EQ(units.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(units[k].x(), corners[k][0] + (489 - 45) * 15) << k;
        EXPECT_EQ(units[k].y(), corners[k][1] + (225 - 45) * 15) << k;
    }
    // The window has its layout again.
    EXPECT_EQ(form.fgraph[0]->size(), windowPlot);

    // Caption line on the version's row, the event line one caption below it.
    const double versionY = 11900 - 1080 + 180;
    const QString caption = form.selected->text() + " (Interval: " + vb::format(form.startTime, "0.000") + "s - " +
                            vb::format(form.endTime, "0.000") + "s)";
    expectBox(dev, caption, {1080, versionY, caption.size() * cw, lh});
    const QString event = print_to_vs::eventLine();
    expectBox(dev, event, {1080, versionY + lh, event.size() * cw, lh});
    EXPECT_EQ(dev.drawing().back().name, "EndDoc");
}

TEST_F(SpectraPageTest, OnePlotIsTheChannelTheListShows)
{
    // Channel 1 is off: the list reads 2, 3, 4; its first entry is channel 2.
    frqForm& form = spectra({true, false, false, false});
    const QSize windowPlot = form.fgraph[1]->size();
    LoggedDevice dev;
    render(dev, spectraChoices(false, 1));
    const std::vector<DeviceCall> calls = dev.all();
    EXPECT_TRUE(plotTitle(calls, 1) != nullptr);
    // Over the page less two margins each way: 14680 / 15 = 978 by 6764 / 15 = 450 pixels, at (left, top + r).
    const std::vector<QPointF> units = unitPlaces(calls);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0], QPointF(1080 + (978 - 45) * 15, 2808 + (450 - 45) * 15));
    for (int ch : {0, 2, 3})
        EXPECT_TRUE(plotTitle(calls, ch) == nullptr) << ch;
    EXPECT_EQ(form.fgraph[1]->size(), windowPlot);
    EXPECT_EQ(dev.drawing().back().name, "EndDoc");
}

TEST_F(PageTest, EventLineDates)
{
    eventData.serialNo = 1234;
    eventData.eventNo = 56;
    const struct {
        std::array<std::uint8_t, 8> when;  // century, year, month, spare, day, hour, minute, second
        QString date;
    } cases[] = {
        {{20, 21, 3, 0, 14, 9, 5, 7}, "Sun 14 Mar 2021 09:05:07"},
        {{19, 80, 3, 0, 14, 23, 59, 0}, "Thu 14 Mar 2080 23:59:00"},  // the century byte is not used
        {{19, 81, 3, 0, 14, 0, 0, 0}, "Sat 14 Mar 1981 00:00:00"},
        {{20, 0, 2, 0, 29, 12, 0, 0}, "Tue 29 Feb 2000 12:00:00"},
        // Dates the calendar does not have: their numbers.
        {{20, 21, 13, 0, 14, 9, 5, 7}, "14 13 2021 09:05:07"},
        {{20, 21, 2, 0, 30, 9, 5, 7}, "30 2 2021 09:05:07"},
        {{20, 21, 0, 0, 0, 9, 5, 7}, "0 0 2021 09:05:07"},
    };
    for (const auto& c : cases) {
        eventData.eventDateTime = c.when;
        EXPECT_EQ(print_to_vs::eventLine(), "Instrument 1234,   Event no. 56,   Date " + c.date);
    }
}

// ---- Waveform page

TEST_F(PageTest, InfoBlockColumnsTitlesAndScales)
{
    loadEvent(40, 8, 1, [](int, int i) { return float(i % 5); });
    PrintView view;
    view.sampleText = "Serial\r\nEvent";  // two lines: the block is still five high
    view.userLabels = {"Client", "Operation", "Location", "Operator", "Notes"};
    view.userTexts = {"c", "op", "loc", "me", "n"};
    for (std::size_t ch = 0; ch < 4; ++ch) {
        view.channelText[ch] = QString("Channel %1\r\nUnit").arg(ch + 1);
        view.channelTextValue[ch] = QString("%1\r\nmm/s").arg(ch + 1);
    }
    setView(view);
    const struct {
        const char* what;
        std::array<int, 4> channels;
        PageLayout layout;
        std::int32_t infoRight, w;
    } cases[] = {
        // x0 = left + width of "+00.00" = 1800.
        {"one channel spans x0 to info right", {0, 1, 0, 0}, PageLayout::samplesOnly, 10820, 9020},
        // 9020 / 4 = 2255.
        {"four channels a quarter each", {1, 1, 1, 1}, PageLayout::samplesOnly, 10820, 2255},
        // Samples and info: 11900 x 2/3 - 1080 = 6853.33 -> 6853.
        {"samples and info end at two thirds", {1, 0, 1, 0}, PageLayout::samplesAndInfo, 6853, 2526},
        {"a greyed box is not printed", {2, 1, 2, 0}, PageLayout::samplesOnly, 10820, 9020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintChoices ch = choices(c.channels);
        ch.layout = c.layout;
        LoggedDevice dev;
        const std::int32_t top = render(dev, ch);
        ASSERT_EQ(top, 2088);
        // Info block: five lines + 2 gaps of a quarter line; the frame across the printable width in both
        // layouts, with its middle at left + (11900 - 2160) / 2 = 5950.
        const double blockBottom = 2088 + 1200 + 120;
        EXPECT_TRUE(hasLine(dev, 1080, 2088, 10820, 2088));
        EXPECT_TRUE(hasLine(dev, 1080, blockBottom, 10820, blockBottom));
        for (double x : {1080., 5950., 10820.})
            EXPECT_TRUE(hasLine(dev, x, 2088, x, blockBottom));
        // Label column 17 X wide, user label column 14 X wide from the middle; each label and its value on one
        // row, a line apart.
        expectBox(dev, "Serial", {1100, 2148, 3120 - 1080 - 40, 0});
        expectBox(dev, "Event", {1100, 2148 + 240, 3120 - 1080 - 40, 0});
        expectBox(dev, "values", {3140, 2148, 5950 - 3120 - 40, 0});
        for (std::size_t row = 0; row < 5; ++row) {
            expectBox(dev, view.userLabels[row], {5950, 2148 + 240.0 * row, 1680, 0});
            expectBox(dev, view.userTexts[row], {7630, 2148 + 240.0 * row, 10820 - 7630, 0});
        }

        // Title rows: two lines + 2 gaps; the scale row one line under them; the bands below.
        const double titleBottom = blockBottom + 480 + 120, bandsTop = titleBottom + 240, bandsBottom = 15760;
        EXPECT_TRUE(hasLine(dev, 1800, titleBottom, c.infoRight, titleBottom));
        EXPECT_TRUE(hasLine(dev, 1080, bandsTop, c.infoRight, bandsTop));
        EXPECT_TRUE(hasLine(dev, 1080, blockBottom, 1080, bandsBottom));
        EXPECT_TRUE(hasLine(dev, 1800, blockBottom, 1800, bandsBottom));
        EXPECT_TRUE(hasLine(dev, 1080, bandsBottom, c.infoRight, bandsBottom));
        expectBox(dev, "[s]", {1440 - 180, bandsTop - 240, 1.1 * 360, 0});
        int k = 0;
        for (std::size_t chn = 0; chn < 4; ++chn) {
            if (c.channels[chn] != 1) {
                EXPECT_TRUE(dev.textBoxes(view.channelText[chn]).empty());
                continue;
            }
            SCOPED_TRACE(chn);
            const double left = 1800 + k * c.w, right = left + c.w, split = std::nearbyint(1800 + (k + 0.55) * c.w);
            EXPECT_TRUE(hasLine(dev, right, blockBottom, right, bandsTop));
            expectBox(dev, QString("Channel %1").arg(chn + 1), {left + 20, blockBottom + 120, split - left - 40, 0});
            expectNumbers(dev.textBoxes("Unit")[std::size_t(k)], {left + 20, blockBottom + 360, split - left - 40, 0});
            // The channel's number: the value part's first row (a time label may read the same).
            const std::vector<DeviceCall> numbers = dev.textBoxes(QString::number(chn + 1));
            const auto number = std::find_if(numbers.begin(), numbers.end(),
                                             [&](const DeviceCall& b) { return b.numbers[0] == split + 20; });
            ASSERT_NE(number, numbers.end());
            expectNumbers(*number, {split + 20, blockBottom + 120, right - split - 40, 0});
            expectNumbers(dev.textBoxes("mm/s")[std::size_t(k)],
                          {split + 20, blockBottom + 360, right - split - 40, 0});
            // Scale labels on the row's middle: -fs, 0 and fs right-aligned.
            const double y = titleBottom + 120 - 120;
            const std::vector<DeviceCall> minus = dev.textBoxes("-10");
            const std::vector<DeviceCall> plus = dev.textBoxes("10");
            ASSERT_GT(minus.size(), std::size_t(k));
            expectNumbers(minus[std::size_t(k)], {left + 20, y, 2 * 5 * cw, 0});
            expectNumbers(plus[std::size_t(k)], {right - 20 - 720, y, 720, 0});
            EXPECT_EQ(plus[std::size_t(k)].flags, QStringList{"right"});
            // Amplitude grid: seven dashed lines at j w / 8, then a solid line one unit inside the right end.
            for (int j = 1; j <= 7; ++j) {
                const double x = std::nearbyint(left + j * c.w / 8.0);
                EXPECT_TRUE(hasLine(dev, x, bandsTop, x, bandsTop + 24)) << j;
            }
            EXPECT_TRUE(hasLine(dev, right - 1, bandsTop, right - 1, bandsBottom));
            ++k;
        }
        EXPECT_EQ(dev.textBoxes("-10").size(), std::size_t(k));
        EXPECT_EQ(dev.drawing().back().name, "EndDoc");
    }
}

TEST_F(PageTest, EveryValueStaysOnItsLabelsRow)
{
    loadEvent(40, 8, 1, [](int, int) { return 0.f; });
    PrintView view;
    view.sampleText = "Serial\r\nEvent\r\nDate\r\nLength\r\nVector max\r\nTimescale";
    view.userLabels = {"Client", "Operation", "Location", "Operator", "Notes"};
    // 27 characters in a user value column 3190 wide: 26.6 characters.
    view.userTexts = {"c", "Tunnel 4, round 17, face we", "loc", "me", "n"};
    // The value column is 5950 - 3120 - 2 x 20 = 2790 wide: 23 characters. The date needs 28.
    const QString date = "Wed 28 Sep 2024 23:59:59 UT";
    setView(view, 2, "#0", "1234\r\n56\r\n" + date + "\r\n8 s / 2 kHz\r\n1.2 mm/s at 0.1 s\r\n2 s/div");
    LoggedDevice dev;
    render(dev, choices());
    // Six rows, six lines: the block does not grow for the date.
    const double blockBottom = 2088 + 6 * 240 + 120;
    EXPECT_TRUE(hasLine(dev, 1080, blockBottom, 10820, blockBottom));
    // Every value that fits on its label's row; the date and the long user text drawn smaller there, no part of
    // them wrapped onto a row of its own.
    const QStringList values = {"1234", "56", "", "8 s / 2 kHz", "1.2 mm/s at 0.1 s", "2 s/div"};
    const QStringList labels = view.sampleText.split("\r\n");
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        expectBox(dev, labels[row], {1100, 2148 + 240.0 * row, 2000, 0});
        if (!values[row].isEmpty())
            expectBox(dev, values[row], {3140, 2148 + 240.0 * row, 2790, 0});
    }
    // Nothing else on the date's row in the values' column, nor on the long text's row in the user values' column.
    for (const DeviceCall& box : dev.named("TextBox")) {
        EXPECT_FALSE(box.numbers[0] == 3140 && box.numbers[1] == 2148 + 480) << box.line.toStdString();
        EXPECT_FALSE(box.numbers[0] == 7630 && box.numbers[1] == 2148 + 240) << box.line.toStdString();
    }
    int pictures = 0;
    for (int i = 0; i < dev->itemCount(); ++i)
        pictures += dev->item(i).kind == PrintItem::Kind::Picture ? 1 : 0;
    // On paper (144 dots an inch, 10 twips a dot) the two drawn smaller fill their rows' places to near their ends.
    const QImage page = renderPage(*dev, 144);
    const auto inkIn = [&](const QRectF& twips) {
        const QRect dots = QRectF(twips.topLeft() / 10, twips.bottomRight() / 10).toRect();
        for (int y = dots.top(); y <= dots.bottom(); ++y)
            for (int x = dots.left(); x <= dots.right(); ++x)
                if (isInk(page.pixel(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRectF(QPointF(5950 - 300, 2148 + 480), QPointF(5950 - 40, 2148 + 720))));
    EXPECT_FALSE(inkIn(QRectF(QPointF(5950 - 300, 2148 + 720 + 30), QPointF(5950 - 40, 2148 + 1440))));
    EXPECT_TRUE(inkIn(QRectF(QPointF(10820 - 600, 2148 + 240), QPointF(10820 - 10, 2148 + 480))));
    EXPECT_EQ(pictures, 2);
}

TEST_F(PageTest, ChannelTitlesBreakOnlyAtBlanksAndKeepTheirValuesOnTheirRows)
{
    loadEvent(40, 8, 1, [](int, int) { return 0.f; });
    PrintView view;
    // Four columns of 2255: the names' part is 1200 wide (10 characters), the values' part 975 (8 characters).
    for (std::size_t ch = 0; ch < 4; ++ch) {
        view.channelText[ch] = "Channel\r\nTrigger level 1\r\nPeak\r\nIntegration\r\nFrq";
        view.channelTextValue[ch] = "1\r\n0.5\r\n118.100000\r\n0.625\r\n12.5";
    }
    setView(view);
    LoggedDevice dev;
    render(dev, choices({1, 1, 1, 1}));
    const double blockBottom = 2088 + 1200 + 120, titleTop = blockBottom + 120;
    // "Trigger level 1" wraps at its blanks onto two lines: "Trigger", "level 1"; its row is two lines high,
    // and the rows after it move down with their values.
    const struct {
        QString text;
        double line;
    } names[] = {{"Channel", 0}, {"Trigger", 1}, {"level 1", 2}, {"Peak", 3}, {"Integration", 4}, {"Frq", 5}},
      values[] = {{"1", 0}, {"0.5", 1}, {"0.625", 4}, {"12.5", 5}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.text.toStdString());
        ASSERT_EQ(dev.textBoxes(n.text).size(), n.text == "Integration" ? 0u : 4u);
        for (std::size_t k = 0; k < 4 && n.text != "Integration"; ++k)
            EXPECT_EQ(dev.textBoxes(n.text)[k].numbers[1], titleTop + 240 * n.line);
    }
    for (const auto& v : values) {
        SCOPED_TRACE(v.text.toStdString());
        ASSERT_EQ(dev.textBoxes(v.text).size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(dev.textBoxes(v.text)[k].numbers[1], titleTop + 240 * v.line);
    }
    // "Integration" (11 characters) and "118.100000" (10) are wider than their parts: drawn smaller, whole, on
    // their rows; nothing of them is a text box of its own.
    for (const DeviceCall& box : dev.named("TextBox")) {
        EXPECT_FALSE(box.text.size() > 1 && QString("Integration").contains(box.text)) << box.line.toStdString();
        EXPECT_FALSE(box.text.contains('.') && QString("118.100000").contains(box.text)) << box.line.toStdString();
    }
    // Six lines of title: the scale row under them.
    const double titleBottom = blockBottom + 6 * 240 + 120;
    EXPECT_TRUE(hasLine(dev, 1800, titleBottom, 10820, titleBottom));
}

TEST_F(PageTest, WithoutAPrintedChannelThePageEndsAfterTheInfoBlock)
{
    loadEvent(40, 8, 1, [](int, int) { return 0.f; });
    PrintView view;
    view.userLabels = {"Client", "", "", "", ""};
    setView(view);
    LoggedDevice dev;
    render(dev, choices({0, 2, 2, 0}));
    // The block with its values, then the end.
    EXPECT_EQ(callsAfter(dev, "values"), QStringList({"EndDoc"}));
    EXPECT_TRUE(dev.textBoxes("[s]").empty());
}

TEST_F(PageTest, PpvzxBoxAndPage)
{
    QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini"));
    loadEvent(400, 1, 0.1, [](int ch, int i) { return float((ch + 1) * std::sin(i * 0.3)); });
    const QString tall = QString("line\r\n").repeated(39) + "line";  // forty lines
    const struct {
        const char* what;
        PageLayout layout;
        QString sampleText;
        QRectF area;  // where the diagram goes
        bool columns;
    } cases[] = {
        // Samples and info: from left + info right = 1080 + 6853, below the block by a bottom margin, to the right
        // margin; square.
        {"a square box right of the columns", PageLayout::samplesAndInfo, "",
         QRectF(QPointF(7933, 3408 + 1080), QPointF(10820, 3408 + 1080 + 2887)), true},
        // A block of forty lines: the box would reach 15 twips below the bottom margin and is cut there.
        {"a box the page's bottom cuts", PageLayout::samplesAndInfo, tall,
         QRectF(QPointF(7933, 2088 + 40 * 240 + 120 + 1080), QPointF(10820, 15760)), true},
        // The diagram alone: across the printable width, from a bottom margin below the block to two above the
        // paper's bottom.
        {"the PPV/ZX page", PageLayout::only_ppv_zx, "",
         QRectF(QPointF(1080, 3408 + 1080), QPointF(10820, 16840 - 2160)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintView view;
        view.sampleText = c.sampleText;
        setView(view);
        PrintChoices ch = choices({1, 1, 0, 0});
        ch.layout = c.layout;
        LoggedDevice dev;
        render(dev, ch);
        EXPECT_EQ(extraGraph_::printedDiagram().ppvzxOuter, c.area);
        // The diagram's plot area stands inside the rectangle: its frame is drawn there.
        bool framed = false;
        for (const DeviceCall& r : dev.named("DrawRectangle"))
            framed = framed || c.area.contains(QPointF(r.numbers[0], r.numbers[1]));
        EXPECT_TRUE(framed);
        EXPECT_EQ(!dev.textBoxes("[s]").empty(), c.columns);
        // The sample information's values beside their labels on every layout.
        expectBox(dev, "values", {3140, 2148, 5950 - 3120 - 40, 0});
        EXPECT_EQ(dev.drawing().back().name, "EndDoc");
    }
}

// The printout draws the PPV/ZX diagram from data: it loads no window for it, and an open window keeps its own
// diagram where it shows it, with its plot size, while the page is the same as without it.
TEST_F(PageTest, PpvzxPrintoutLeavesTheWindowAsItShowsIt)
{
    QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini"));
    loadEvent(400, 1, 0.1, [](int ch, int i) { return float((ch + 1) * std::sin(i * 0.3)); });
    PrintChoices ch = choices({1, 1, 0, 0});
    ch.layout = PageLayout::samplesAndInfo;
    const auto lines = [](const LoggedDevice& dev) {
        QStringList drawn;
        for (const DeviceCall& c : dev.drawing())
            drawn << c.line;
        return drawn;
    };
    LoggedDevice withoutWindow;
    render(withoutWindow, ch);
    EXPECT_EQ(Form<extraGraph>::ifLoaded(), nullptr);
    EXPECT_FALSE(withoutWindow.named("DrawRectangle").empty());

    extraGraph& window = Form<extraGraph>::get();
    window.show();
    const extraGraph_::PpvzxDiagram onScreen = window.diagram;
    const double plotWidth = extraGraph_::state().innerWidth, plotHeight = extraGraph_::state().innerHeight;
    ASSERT_GT(plotWidth, 0);
    LoggedDevice withWindow;
    render(withWindow, ch);
    EXPECT_EQ(window.diagram.ppvzxOuter, onScreen.ppvzxOuter);
    EXPECT_EQ(window.diagram.ppvzxInner, onScreen.ppvzxInner);
    EXPECT_EQ(window.diagram.number[0].front().box, onScreen.number[0].front().box);
    EXPECT_EQ(extraGraph_::state().innerWidth, plotWidth);
    EXPECT_EQ(extraGraph_::state().innerHeight, plotHeight);
    EXPECT_EQ(lines(withWindow).join('\n').toStdString(), lines(withoutWindow).join('\n').toStdString());
}

TEST_F(PageTest, OperatorListsOfTheToolboxResultUnderTheColumns)
{
    loadEvent(40, 8, 1, [](int, int) { return 0.f; });
    auto entries = [](const QStringList& texts) {
        toolbox_::ChainEntries chain;
        for (const QString& text : texts)
            chain.push_back({text, QString()});
        return chain;
    };
    viewerSession().analysis().setEntries({entries({"Integrate"}),
                                           entries({"a", "b", "c", "d", "e"}),  // not printed: its box is clear
                                           entries({"Low pass 10 Hz", "Diff", "Comfort"}), entries({})});
    viewerSession().analysis().showToolboxResult = true;
    LoggedDevice dev;
    render(dev, choices({1, 0, 1, 0}));
    // The longest printed list holds three entries: the bands end three lines above the bottom margin.
    const double bandsBottom = 15760 - 720;
    EXPECT_TRUE(hasLine(dev, 1080, bandsBottom, 10820, bandsBottom));
    expectBox(dev, "Integrate", {1800, bandsBottom, 9 * cw, lh});
    const double column2 = 1800 + 4510;
    expectBox(dev, "Low pass 10 Hz", {column2, bandsBottom, 14 * cw, lh});
    expectBox(dev, "Diff", {column2, bandsBottom + 240, 4 * cw, lh});
    expectBox(dev, "Comfort", {column2, bandsBottom + 480, 7 * cw, lh});
    EXPECT_TRUE(dev.textBoxes("e").empty());

    viewerSession().analysis().showToolboxResult = false;
    LoggedDevice recording;
    render(recording, choices({1, 0, 1, 0}));
    EXPECT_TRUE(recording.textBoxes("Integrate").empty());
    EXPECT_TRUE(hasLine(recording, 1080, 15760, 10820, 15760));
}

// ---- Time lines and marks. One channel; empty texts: bands from 3768 to 15760, H = 11990, x0 = 1800.

struct TimeCase {
    const char* what;
    float nSec;
    double pretrig;
    double step;
    QString format;
    bool zoomed, cursor;
    double zoom, viewStart;  // the view start as a part of the record
    double refY, cursorY;    // wanted mark heights; 0: not shown on screen
    QStringList labels;      // printed, top down
    std::vector<double> lines;
};

// A failure names its case, not the bytes of its value.
void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << c.what;
}

class TimeLineTest : public PageTest, public testing::WithParamInterface<TimeCase> {};

constexpr double bandsTop = 3768, bandsBottom = 15760, H = bandsBottom - bandsTop;

TEST_P(TimeLineTest, LinesLabelsAndMarks)
{
    const TimeCase& c = GetParam();
    loadEvent(64, c.nSec, c.pretrig, [](int, int i) { return float(i % 7) - 3; });
    PrintView view;
    view.zoomFactor = c.zoom;
    view.viewStart = c.viewStart;
    view.visibleFrom = c.viewStart;
    view.visibleTo = c.viewStart + 1 / c.zoom;
    // A mark at the height y on the printed page is at this part of the strip on screen.
    const double s0 = c.zoomed ? c.viewStart * c.nSec : 0;
    const auto partFor = [&](double y) {
        return c.zoomed ? ((y - bandsTop) / c.zoom + s0 / c.nSec * H) / H : (y - bandsTop) / H;
    };
    view.refShown = c.refY != 0;
    view.refAt = partFor(c.refY);
    view.refText = "0.000";
    view.cursorShown = c.cursorY != 0;
    view.cursorAt = partFor(c.cursorY);
    view.cursorText = "0.731";
    view.cursorColumn = {0.75, 0.5, 0.5, 0.5};
    view.cursorValueText = {"3.21", "", "", ""};
    setView(view, c.step, c.format);
    PrintChoices ch = choices();
    ch.printzoom = c.zoomed;
    ch.cursor = c.cursor;
    LoggedDevice dev;
    render(dev, ch);

    // Time labels: in the column left of x0, each centred on its line, one line high.
    QStringList labels;
    for (const DeviceCall& b : dev.named("TextBox")) {
        if (b.numbers[0] >= 1800 || b.numbers[1] < bandsTop - lh || b.text.isEmpty() || b.text == "[s]" ||
            !b.flags.isEmpty())
            continue;
        const double tw = b.text.size() * cw;
        EXPECT_NEAR(b.numbers[0], 1440 + 20 - tw / 2, 1e-6) << b.line.toStdString();
        EXPECT_EQ(b.numbers[2], std::max(720. - 40, tw));
        labels << b.text;
    }
    EXPECT_EQ(labels, c.labels);
    // Dashed time lines from x0 across the columns: their first dashes.
    std::vector<double> lines;
    for (const DeviceCall& l : dev.named("DrawLine"))
        if (l.numbers.size() == 4 && l.numbers[0] == 1800 && l.numbers[2] == 1824 && l.numbers[1] == l.numbers[3])
            lines.push_back(l.numbers[1]);
    EXPECT_EQ(lines, c.lines);
    // Each label sits on its line; at the trace area's top or bottom edge it stands inside the area, a gap
    // unit (60) from the edge.
    for (const DeviceCall& b : dev.named("TextBox")) {
        if (!c.labels.contains(b.text) || b.numbers[0] >= 1800 || !b.flags.isEmpty())
            continue;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](double y) {
            return std::fabs(b.numbers[1] - std::clamp(y - 120, bandsTop + 60, bandsBottom - 60 - 240)) <= 0.5;
        })) << b.line.toStdString();
    }

    const bool refPrinted = c.cursor && c.refY > bandsTop && c.refY < bandsBottom;
    EXPECT_EQ(hasLine(dev, 1800, c.refY, 10820, c.refY), refPrinted);
    if (refPrinted)
        expectBox(dev, "0.000", {1100, c.refY - 120, 680, 0}, {"filled"});
    const bool cursorPrinted = c.cursor && c.cursorY > bandsTop && c.cursorY < bandsBottom;
    EXPECT_EQ(hasLine(dev, 1800, c.cursorY, 10820, c.cursorY), cursorPrinted);
    EXPECT_EQ(dev.textBoxes("0.731").size(), cursorPrinted ? 1u : 0u);
    if (cursorPrinted)
        expectBox(dev, "0.731", {1100, c.cursorY - 120, 680, 0}, {"filled"});
    // The channel's value line at three quarters of its column (1800 + 0.75 x 9020 = 8565), and its
    // label centred on it, above the bands' bottom.
    const bool valueLine = c.cursor && c.cursorY != 0;
    EXPECT_EQ(hasLine(dev, 8565, bandsTop, 8565, bandsBottom - 1), valueLine);
    if (valueLine)
        expectBox(dev, "3.21", {8565 - 240, bandsBottom - 240 - 180, 480 + 10, 0}, {"filled"});
}

// With no pre-trigger the first line is the trace area's top edge: its label "0" stands below it, clear of the
// edge line and of "[s]" above, a gap unit down; the labels after it stay centred on their lines.
TEST_F(PageTest, WithoutPreTriggerTheFirstTimeLabelStandsInsideTheTraceArea)
{
    loadEvent(64, 8, 0, [](int, int i) { return float(i % 7) - 3; });
    setView(PrintView());
    LoggedDevice dev;
    render(dev, choices());
    expectBox(dev, "[s]", {1440 - 180, bandsTop - 240, 1.1 * 360, 0});
    // The time column's boxes (the scale row has a "0" too).
    std::vector<DeviceCall> labels;
    for (const DeviceCall& b : dev.named("TextBox"))
        if (b.numbers[0] < 1800 && (b.text == "0" || b.text == "2"))
            labels.push_back(b);
    ASSERT_EQ(labels.size(), 2u);
    expectNumbers(labels[0], {1440 + 20 - 60, bandsTop + 60, 680, 0});
    expectNumbers(labels[1], {1440 + 20 - 60, bandsTop + 2.0 / 8 * H - 120, 680, 0});
}

// The screen's labels of a record of 8 s with 1.9 s before the trigger at 2 s steps stop a tenth of a step
// before its end: 0, 2 and 4. The page has a fourth line at 6 s, labelled too.
TEST_F(PageTest, ScreenLabelsStopBeforeTheLastPrintedLine)
{
    EXPECT_EQ(render::timeLabels(8, 1.9, 0.01, 2, "#0").size(), 3u);
}

const double first8 = bandsTop + 1.0 / 8 * H;  // 0 s with 1 s before the trigger
const double step8 = 2.0 / 8 * H;              // 2 s
// The whole 8 s record's lines at 0, 2, 4 and 6 s.
const std::vector<double> lines8 = {std::nearbyint(first8), std::nearbyint(first8 + step8),
                                    std::nearbyint(first8 + 2 * step8), std::nearbyint(first8 + 3 * step8)};
// Zoomed four times from 2 s on (a quarter of the record): 1 s trigger time at the top, 0.5 s lines every 2997.5.
const double zStep = 4 * 0.5 / 8 * H;

INSTANTIATE_TEST_SUITE_P(
    PrintedTimeAxis, TimeLineTest,
    testing::Values(
        // Not zoomed: the first line at the first multiple of the step at or after -pretrig.
        TimeCase{"whole record", 8, 1, 2, "#0", false, false, 1, 0, 0, 0, {"0", "2", "4", "6"}, lines8},
        TimeCase{"a line with no screen label",
                 8,
                 1.9,
                 2,
                 "#0",
                 false,
                 false,
                 1,
                 0,
                 0,
                 0,
                 {"0", "2", "4", "6"},
                 {std::nearbyint(bandsTop + 1.9 / 8 * H), std::nearbyint(bandsTop + 3.9 / 8 * H),
                  std::nearbyint(bandsTop + 5.9 / 8 * H), std::nearbyint(bandsTop + 7.9 / 8 * H)}},
        // Marks not asked for: no label is skipped for them, none is drawn.
        TimeCase{"marks not asked for",
                 8,
                 1,
                 2,
                 "#0",
                 false,
                 false,
                 1,
                 0,
                 std::nearbyint(first8) + 50,
                 std::nearbyint(first8 + step8) - 50,
                 {"0", "2", "4", "6"},
                 lines8},
        // Marks within a line height of a line take its label's place; 300 away they do not.
        TimeCase{"marks near lines",
                 8,
                 1,
                 2,
                 "#0",
                 false,
                 true,
                 1,
                 0,
                 std::nearbyint(first8) + 50,
                 std::nearbyint(first8 + step8) - 239,
                 {"4", "6"},
                 lines8},
        TimeCase{"marks a line height away",
                 8,
                 1,
                 2,
                 "#0",
                 false,
                 true,
                 1,
                 0,
                 std::nearbyint(first8) + 240,
                 std::nearbyint(first8 + step8) - 300,
                 {"0", "2", "4", "6"},
                 lines8},
        // Zoomed: lines and marks of the view only; the cursor's label goes, the reference 300 away keeps it.
        TimeCase{
            "zoomed with marks",
            8,
            1,
            0.5,
            "#0.0",
            true,
            true,
            4,
            0.25,
            bandsTop + 2 * zStep + 300,
            bandsTop + zStep + 99,
            {"1.0", "2.0", "2.5"},
            {bandsTop, std::nearbyint(bandsTop + zStep), bandsTop + 2 * zStep, std::nearbyint(bandsTop + 3 * zStep)}},
        // The cursor outside the zoomed view: neither its line nor its time label; the value line stays.
        TimeCase{
            "zoomed, cursor outside the view",
            8,
            1,
            0.5,
            "#0.0",
            true,
            true,
            4,
            0.25,
            bandsTop + 2 * zStep + 300,
            bandsTop - 1000,
            {"1.0", "1.5", "2.0", "2.5"},
            {bandsTop, std::nearbyint(bandsTop + zStep), bandsTop + 2 * zStep, std::nearbyint(bandsTop + 3 * zStep)}}),
    // The case's words joined by underscores: "zoomed, cursor outside the view" runs as
    // PrintedTimeAxis/TimeLineTest.LinesLabelsAndMarks/zoomed_cursor_outside_the_view.
    [](const testing::TestParamInfo<TimeCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        }
        return name;
    });

// ---- Bands

std::vector<std::vector<double>> traceCalls(const LoggedDevice& dev)
{
    std::vector<std::vector<double>> calls;
    for (const DeviceCall& c : dev.named("DrawLine"))
        calls.push_back(c.numbers);
    return calls;
}

TEST_F(PageTest, TraceOfOneChannelEverySampleAndReduced)
{
    const struct {
        const char* what;
        std::vector<float> samples;
        int reduction;
        bool zoomed;
        double from, to;
        std::vector<std::vector<double>> calls;  // on the column 1000..2000 x 0..1000, full scale 10
    } cases[] = {
        {"every sample, beyond full scale first and last",
         {30, 5, 0, -5, -30},
         0,
         false,
         0,
         1,
         {{2000, 0, 2000, 0}, {1750, 200}, {1500, 400}, {1250, 600}, {1000, 800}}},
        {"one sample: only the start", {4}, 0, false, 0, 1, {{1700, 0, 1700, 0}}},
        {"zoomed to the middle samples",
         {30, 5, 0, -5, -30},
         0,
         true,
         0.2,
         0.8,
         {{1750, 0, 1750, 0}, {1500, 1000.0 / 3}, {1250, 2000.0 / 3}}},
        {"a view past the record draws nothing", {30, 5, 0}, 0, true, 1.5, 2, {}},
        // The middle sample is a vertex, at 1000 / 3 rounded: a straight line would pass it by 0.95.
        {"reduced: three samples keep the middle one",
         {-20, 9, 20},
         1,
         false,
         0,
         1,
         {{1000, 0, 1000, 0}, {1950, 333}, {2000, 1000}}},
        // 4 samples: the vertex is the last but one, at 2 x 1000 / 4, rounded.
        {"reduced: four samples", {0, 1, 2, 3}, 3, false, 0, 1, {{1500, 0, 1500, 0}, {1600, 500}, {1650, 1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadEvent(int(c.samples.size()), 1, 0, [&](int, int i) { return c.samples[std::size_t(i)]; });
        options_::settings().printerDataReduction = c.reduction;
        PrintView view;
        view.visibleFrom = c.from;
        view.visibleTo = c.to;
        PrintChoices ch = choices();
        ch.printzoom = c.zoomed;
        LoggedDevice dev;
        prepare(dev);
        dev->StartDoc();
        dev.clear();
        print_to_vs::printChannelWaveform(*dev, ch, view, 0, 1000, 0, 2000, 1000);
        const auto calls = traceCalls(dev);
        ASSERT_EQ(calls.size(), c.calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            ASSERT_EQ(calls[i].size(), c.calls[i].size()) << i;
            for (std::size_t k = 0; k < calls[i].size(); ++k)
                EXPECT_NEAR(calls[i][k], c.calls[i][k], 1e-6) << i << ", " << k;
        }
    }
}

TEST_F(PageTest, ReducedRampOfARecordBeyondFullScale)
{
    // 100 samples from -15 to 15 over a 1000-unit column, drawn on the edges up to sample 16 and from 83 on:
    // vertices where the trace leaves the left edge (17), every 30th after it (47, 77), where it meets the right
    // edge (84) and the last but one (98); the end on the bottom.
    loadEvent(100, 1, 0, [](int, int i) { return -15.f + 30.f * float(i) / 99.f; });
    options_::settings().printerDataReduction = 2;
    LoggedDevice dev;
    prepare(dev);
    dev->StartDoc();
    dev.clear();
    print_to_vs::printChannelWaveform(*dev, choices(), PrintView(), 0, 1000, 0, 2000, 1000);
    const auto calls = traceCalls(dev);
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], (std::vector<double>{1000, 0, 1000, 0}));
    const int vertices[] = {17, 47, 77, 84, 98};
    for (int k = 0; k < 5; ++k) {
        const double v = -15. + 30. * double(float(vertices[k]) / 99.f);
        SCOPED_TRACE(vertices[k]);
        EXPECT_NEAR(calls[std::size_t(k) + 1][0], std::clamp(1500 + 50 * v, 1000., 2000.), 1e-3);
        EXPECT_EQ(calls[std::size_t(k) + 1][1], std::nearbyint(vertices[k] * 10.0));
    }
    EXPECT_EQ(calls[6], (std::vector<double>{2000, 1000}));
}

TEST_F(PageTest, ColumnsOfTheBandsAndTheBoldPen)
{
    loadEvent(2, 1, 0, [](int, int) { return 0.f; });
    PrintChoices ch = choices({1, 1, 1, 1});
    ch.bold = true;
    LoggedDevice dev;
    prepare(dev);
    dev->StartDoc();
    dev.clear();
    // 3999 wide for four channels: 1000 each, one unit inside each share, one unit inside top and bottom.
    print_to_vs::printWaveforms(*dev, ch, PrintView(), 1000, 500, 4999, 1500);
    const std::vector<DeviceCall> calls = dev.drawing();
    EXPECT_EQ(calls.front().line, "penWidth 20");
    EXPECT_EQ(calls.back().line, "penWidth 0");
    std::vector<double> starts;
    for (const DeviceCall& c : dev.named("DrawLine"))
        if (c.numbers.size() == 4)
            starts.push_back(c.numbers[0]);
    // Zero lands on each column's centre: (1001 + 1999) / 2 and so on.
    EXPECT_EQ(starts, (std::vector<double>{1500, 2500, 3500, 4500}));
    for (const DeviceCall& c : dev.named("DrawLine"))
        EXPECT_EQ(c.numbers[1], c.numbers.size() == 4 ? 501 : 501 + 499);

    EXPECT_EQ(print_to_vs::selectedChannelOrdinal(choices({1, 0, 1, 1}), 3), 2);
    EXPECT_EQ(print_to_vs::selectedChannelOrdinal(choices({1, 0, 1, 1}), 0), 0);
    EXPECT_EQ(print_to_vs::firstSelectedChannel(choices({2, 0, 1, 1})), 2);
    EXPECT_EQ(print_to_vs::firstSelectedChannel(choices({0, 0, 0, 0})), 0);
}

}  // namespace
