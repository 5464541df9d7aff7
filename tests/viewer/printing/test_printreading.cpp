// Every printout read back from its PDF as a client reads it: no word printed over another or outside the
// printable area, each label whole in its column with its value whole beside it (the info block's sample and
// user information, the channels' titles), over the waveform and PPV/ZX layouts, on A4 and Letter (the spectra
// pages and the layouts with cursor, bold lines and zoom are read so in test_printpdf.cpp, the saved-file list
// in tests/comm/transfer). The event has the widest
// date the date format gives, user texts of the fields' full 29 characters, peaks of 118.100 and 0.625, and no
// pre-trigger, so the time axis starts at the trace area's top. The pages go to TELLURIX_SCREENSHOTS as
// reading-<layout>.pdf and .png when it is set.
#include "eventprintfixture.h"
#include "pdfcheck.h"
#include "printtools.h"

#include "platform/printrecording.h"
#include "viewer/analysis/frqform.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/printout.h"
#include "viewer/printing/waveformpage.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/viewerhooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

namespace {

const std::array<QByteArray, 5> userTexts = {
    "Tunnel 4, round 17, face west",  // a user text of 29 characters
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWW",  // the widest 29 characters
    "Main road bridge M4, pier 12W",  //
    "Mr. W. M. Wojciechowski-Mamet",  //
    "Crack gauge 7 at the west wal",  //
};

// The date of 2024 whose weekday and month names make the longest date in the print face, on the 28th.
QDate widestDate()
{
    const QFontMetricsF face(PrintRecording::font(false));
    const QLocale locale = QLocale::system();
    QDate widest;
    double width = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day) {
            const QDate d(2024, month, day);
            const double w = face.horizontalAdvance(locale.toString(d, "ddd") + " 28 " + locale.toString(d, "MMM"));
            if (w > width) {
                width = w;
                widest = d;
            }
        }
    return widest;
}

class PrintReadingTest : public EventPrintTest {
protected:
    // The event: damped sines from the very first sample, channel 1 with a peak of 118.100 mm/s, channel 2 with
    // one of 0.625 mm/s, on the widest date at 23:59:59.
    zeq& openReadingEvent()
    {
        fixtures::EventFileSpec spec = event(8000, 2000, [](int ch, int i) -> std::int16_t {
            if (ch == 0 && i == 3000)
                return 11810;
            if (ch == 1 && i == 3000)
                return 125;
            const double t = i / 2000.0;
            const double amplitude[] = {3000, 100, 600, 3000}, frequency[] = {12.5, 20, 31.25, 50};
            return std::int16_t(
                std::lround(amplitude[ch] * std::exp(-1.2 * t) * std::sin(2 * std::numbers::pi * frequency[ch] * t)));
        });
        spec.pretrigSamples = 0;
        spec.channelSens = {0.01f, 0.005f, 0.01f, 0.01f};
        const QDate date = widestDate();
        spec.year = std::int16_t(date.year());
        spec.monthToSecond = {std::uint8_t(date.month()), std::uint8_t(date.day()), 23, 59, 59};
        for (std::size_t k = 0; k < 5; ++k)
            spec.info[k] = userTexts[k];
        spec.info[5] = "Tellurix Vibration Services";
        spec.info[6] = "Monitoring report 7";
        spec.info[7] = "Measured for the harbour authority.";
        return EventPrintTest::openEvent(spec, "reading.tellurix");
    }
};

TEST_F(PrintReadingTest, WaveformPagesOnA4AndLetter)
{
    openReadingEvent();
    preview& p = Form<preview>::get();
    const struct {
        const char* layout;
        PageLayout page;
        std::array<int, 4> channels;
    } layouts[] = {
        {"samplesOnly-1", PageLayout::samplesOnly, {1, 0, 0, 0}},
        {"samplesOnly-4", PageLayout::samplesOnly, {1, 1, 1, 1}},
        {"samplesAndInfo-2", PageLayout::samplesAndInfo, {1, 1, 0, 0}},
        {"samplesAndInfo-4", PageLayout::samplesAndInfo, {1, 1, 1, 1}},
    };
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter})
        for (const auto& c : layouts) {
            const QString name = QString("reading-%1-%2").arg(c.layout, paper == QPageSize::A4 ? "A4" : "Letter");
            SCOPED_TRACE(name.toStdString());
            p.vp.printer().setPageSize(QPageSize(paper));
            (c.page == PageLayout::samplesAndInfo ? p.samplesAndInfo : p.samplesOnly)->setChecked(true);
            for (int i = 0; i < 4; ++i)
                p.channelOn[i]->setValue(c.channels[std::size_t(i)]);
            const QString pdf = path(name + ".pdf");
            printing::printToPdf(pdf);
            keep(pdf, name);
            expectReadsWell(pdf, reading(c.channels, true, c.page == PageLayout::samplesAndInfo));
        }
}

// A waveform printout is portrait; its body laid out on landscape paper reads as well.
TEST_F(PrintReadingTest, WaveformBodyOnLandscapePaper)
{
    openReadingEvent();
    preview& p = Form<preview>::get();
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter})
        for (const std::array<int, 4> channels : {std::array{1, 0, 0, 0}, std::array{1, 1, 1, 1}}) {
            const QString name = QString("reading-landscape-%1-%2")
                                     .arg(channels[1] ? "4" : "1", paper == QPageSize::A4 ? "A4" : "Letter");
            SCOPED_TRACE(name.toStdString());
            p.vp.printer().setPageSize(QPageSize(paper));
            p.samplesOnly->setChecked(true);
            for (int i = 0; i < 4; ++i)
                p.channelOn[i]->setValue(channels[std::size_t(i)]);
            p.storeChoices();
            const QString pdf = path(name + ".pdf");
            PrintDevice& vp = p.vp;
            vp.setDeviceName(QString());
            vp.setSecondText(pdf);
            vp.setPreview(false);
            vp.Orientation(1);
            vp.StartDoc();
            print_to_vs::printWaveformPage(vp, printChoices(), vp, viewerhooks::printView(), p.leftMargin,
                                           p.rightMargin, p.topMargin - 1540, p.bottomMargin);
            keep(pdf, name);
            const QString size = pdfInfo(pdf).value("Page size");
            EXPECT_TRUE(size.startsWith("842 x 595") || size.startsWith("792 x 612")) << size.toStdString();
            expectReadsWell(pdf, reading(channels, true, false));
            vp.setPreview(true);
            vp.Orientation(0);
        }
}

TEST_F(PrintReadingTest, PpvzxPagesOfALogAndALinearStandard)
{
    openReadingEvent();
    preview& p = Form<preview>::get();
    p.only_ppv_zx->setChecked(true);
    extraGraph& window = Form<extraGraph>::get();
    for (const QString standard : {"Log", "linear"}) {
        SCOPED_TRACE(standard.toStdString());
        const int index = window.ppvzxStandard->findText(standard, Qt::MatchContains);
        ASSERT_GE(index, 0);
        window.ppvzxStandard->setCurrentIndex(index);
        emit window.ppvzxStandard->activated(index);
        const QString name = "reading-only_ppv_zx-" + standard;
        const QString pdf = path(name + ".pdf");
        printing::printToPdf(pdf);
        keep(pdf, name);
        expectReadsWell(pdf, reading({0, 0, 0, 0}, true, true));
    }
}

}  // namespace

namespace {

// The reading check itself, on a page made to hold each fault a client met: a value a row below its label, a
// number broken over two lines, two numbers printed over each other, a word in the right margin; and a label
// with its value, a word cut away by a clip, and a descent over the line below, which are fine.
TEST(ReadingCheck, FindsWhatAReaderStumblesOver)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("faults.pdf");
    PrintDevice dev;
    dev.printer().setPageSize(QPageSize(QPageSize::A4));
    dev.setDeviceName(QString());
    dev.setSecondText(pdf);
    dev.setPreview(false);
    dev.StartDoc();
    const double line = dev.TextHeight("X");
    dev.TextBox("Date\r\nLength", 1440, 1440, 1500, 0);
    dev.TextBox("Tue 5 Mar\r\n2024 14:07:09\r\n8 s", 3000, 1440, 3000, 0);  // the date wraps: Length reads "2024 …"
    dev.TextBox("Peak\r\nFrq", 1440, 4000, 1000, 0);
    dev.TextBox("0.62\r\n5\r\n12.5", 3000, 4000, 1000, 0);  // 0.625 broken
    dev.TextBox("Client", 1440, 6000, 1000, 0);
    dev.TextBox("Harbour", 3000, 6000, 2000, 0);
    dev.TextBox("100", 6000, 8000, 1000, 0);
    dev.TextBox("200", 6150, 8000, 1000, 0);                      // over "100"
    dev.TextBox("Frequency", 6000, 8000 + 0.85 * line, 2000, 0);  // only its room above reaches "100"'s descent
    dev.TextBox("margin", dev.PageWidth() - 800, 9000, 2000, 0);
    dev.setClipRect(1440, 10000, 3000, 11000);
    dev.TextBox("hidden", 5000, 10000, 2000, 0);
    dev.clearClipRect();
    dev.EndDoc();

    PageReading reading;
    reading.printable = printableArea(dev.PageWidth(), dev.PageHeight(), 1080, 1080, 1080, 1080);
    reading.rows = {
        {"Date\r\nLength", "Tue 5 Mar 2024 14:07:09\r\n8 s"}, {"Peak\r\nFrq", "0.625\r\n12.5"}, {"Client", "Harbour"}};
    const QStringList faults = readingFaults(pdf, reading);
    const auto has = [&](const QString& start, const QString& part) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const QString& f) { return f.startsWith(start) && f.contains(part); });
    };
    EXPECT_TRUE(has("value \"Tue 5 Mar 2024 14:07:09\" of \"Date\"", "nothing beside it"));
    EXPECT_TRUE(has("value \"0.625\" of \"Peak\"", "\"0.62\""));
    EXPECT_TRUE(has("printed over each other", "\"100\""));
    EXPECT_TRUE(has("outside the printable area", "\"margin\""));
    EXPECT_EQ(faults.size(), 4) << faults.join("\n").toStdString();
}

}  // namespace
