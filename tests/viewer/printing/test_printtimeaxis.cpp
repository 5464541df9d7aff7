// The printed time axis of a long event, read back from the PDF with poppler: labels in the time column at the
// step of the printed span up to the last step inside the record, never on one another, the sample text's "s/div"
// with them. The pages go to TELLURIX_SCREENSHOTS as page-150s.pdf/.png, page-150s-zoomed.pdf/.png and
// page-250s.pdf/.png when it is set.
#include "eventprintfixture.h"
#include "printtools.h"

#include "viewer/printing/preview.h"
#include "viewer/printing/printout.h"
#include "viewer/settings/dialogs/channelbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>

namespace {

// The given seconds at 200 Hz, the given samples of them before the trigger: a slow sine on each channel.
fixtures::EventFileSpec slowSines(int seconds, int pretrigSamples)
{
    fixtures::EventFileSpec spec = MainWindowTest::event(seconds * 200, 200, [](int ch, int i) -> std::int16_t {
        return std::int16_t(std::lround(800 * std::sin(i * (0.002 + 0.001 * ch))));
    });
    spec.seconds = std::int16_t(seconds);
    spec.pretrigSamples = std::int16_t(pretrigSamples);
    return spec;
}

// 150 s, 2 s before the trigger.
fixtures::EventFileSpec event150s()
{
    fixtures::EventFileSpec spec = slowSines(150, 400);
    spec.info[0] = "Quarry blast";
    return spec;
}

// The time labels of the page: the numbers left of the channel columns, below "[s]", top to bottom.
QList<PdfWord> timeLabels(const QList<PdfWord>& words, double x0)
{
    QRectF unit;
    for (const PdfWord& w : words)
        if (w.text == "[s]")
            unit = w.box;
    QList<PdfWord> labels;
    for (const PdfWord& w : words) {
        bool number = false;
        w.text.toDouble(&number);
        if (number && w.box.right() < x0 && w.box.top() > unit.bottom())
            labels << w;
    }
    std::sort(labels.begin(), labels.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
    return labels;
}

QStringList texts(const QList<PdfWord>& words)
{
    QStringList out;
    for (const PdfWord& w : words)
        out << w.text;
    return out;
}

void expectApart(const QList<PdfWord>& labels)
{
    for (qsizetype i = 1; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i].text.toStdString());
        EXPECT_FALSE(labels[i].box.intersects(labels[i - 1].box));
        // At least a label's height of paper between two of them.
        EXPECT_GE(labels[i].box.top() - labels[i - 1].box.bottom(), labels[i].box.height());
    }
}

class PrintedLongEvent : public EventPrintTest {
protected:
    // The time labels, top down, of the page printed as <name>.pdf (kept for looking at, and reading well): all
    // four channels, no marks, the whole record or the view the screen shows.
    QList<PdfWord> printedTimeLabels(const QString& name, bool zoomed)
    {
        preview& p = Form<preview>::get();
        p.samplesOnly->setChecked(true);
        for (int i = 0; i < 4; ++i)
            p.channelOn[i]->setValue(1);
        p.cursor->setChecked(false);
        p.printzoom->setChecked(zoomed);
        const QString pdf = path(name + ".pdf");
        printing::printToPdf(pdf);
        keep(pdf, name);
        expectReadsWell(pdf, reading({1, 1, 1, 1}, true, false));
        return timeLabels(pdfWords(pdf), (p.leftMargin + p.vp.TextWidth("+00.00")) / 20);
    }
};

TEST_F(PrintedLongEvent, TheTimeLabelsOfA150SecondEventStandApart)
{
    zeq& main = openEvent(event150s(), "blast.tellurix");

    // The whole record: every 20 s from the trigger up to the last step inside it, where a 2 s step printed 75
    // labels on one another.
    QList<PdfWord> labels = printedTimeLabels("page-150s", false);
    EXPECT_EQ(texts(labels), QStringList({"0", "20", "40", "60", "80", "100", "120", "140"}));
    expectApart(labels);
    const QString pdf = path("page-150s.pdf");
    EXPECT_TRUE(pdfText(pdf).contains("20 s/div")) << pdfText(pdf).toStdString();

    // The zoomed view on paper: zoom 4 shows 37.5 s, every 5 s, from where the screen's view starts.
    main.zoomfaktorCombo->setCurrentIndex(2);
    main.zoomfaktorCombo_Click();
    main.VScroll1->setValue(main.VScroll1->maximum() / 3);
    labels = printedTimeLabels("page-150s-zoomed", true);
    ASSERT_GE(labels.size(), 6);
    EXPECT_LE(labels.size(), 8);
    for (qsizetype i = 1; i < labels.size(); ++i)
        EXPECT_EQ(labels[i].text.toInt() - labels[i - 1].text.toInt(), 5) << labels[i].text.toStdString();
    expectApart(labels);
    EXPECT_TRUE(pdfText(path("page-150s-zoomed.pdf")).contains("5 s/div"));
}

TEST_F(PrintedLongEvent, TheLastStepBeforeTheEndOfA250SecondEventIsLabelled)
{
    // 250 s from the trigger on: a label every minute, the last at 240 s, 10 s before the end; the 0 at the top
    // of the bands printed inside them, below "[s]".
    openEvent(slowSines(250, 0), "long250.tellurix");
    const QList<PdfWord> labels = printedTimeLabels("page-250s", false);
    EXPECT_EQ(texts(labels), QStringList({"0", "60", "120", "180", "240"}));
    expectApart(labels);
    EXPECT_TRUE(pdfText(path("page-250s.pdf")).contains("60 s/div"));
    // 240 s at 96 % of the bands' height: 4 minutes' spacing below the 0, as the other labels stand.
    ASSERT_EQ(labels.size(), 5);
    const double minute = labels[2].box.center().y() - labels[1].box.center().y();
    EXPECT_NEAR(labels[4].box.center().y() - labels[1].box.center().y(), 3 * minute, 1);
}

}  // namespace
