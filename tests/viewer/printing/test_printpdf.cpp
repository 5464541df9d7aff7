// Whole printouts through the print-to-file entry, as Print makes them: a fixture event opened by the main
// window's loader, the dialog's choices per layout, a real PDF read back with poppler. Texts land where the
// page renderer put them and read well (whole, apart and beside their labels), time labels stand in one column
// at even steps, and each trace's ink lies inside its column. The PDFs and their pictures go to TELLURIX_SCREENSHOTS as
// page-<layout>.pdf and .png when it is set.
#include "eventprintfixture.h"
#include "printtools.h"

#include "platform/vberror.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/paperdiagram.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/printout.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>
#include <numbers>

namespace {

class PrintPdfTest : public EventPrintTest {};

QList<PrintItem> textItems(const PrintDevice& device)
{
    QList<PrintItem> items;
    for (int i = 0; i < device.itemCount(); ++i)
        if (device.item(i).kind == PrintItem::Kind::Text)
            items << device.item(i);
    return items;
}

// Every printed line's first word in the PDF at the device's position / 20, within a point. Words printed
// close together (a diagram's markers, its axis numbers) may come back from the PDF as one: then the word that
// begins there holds it.
// The PPV/ZX diagram's own texts (in `diagram`, twips) are its tests' business.
void expectTextsWhereRecorded(const PrintDevice& device, const QList<PdfWord>& words, const QRectF& diagram = {})
{
    for (const PrintItem& item : textItems(device)) {
        if (item.text.startsWith(' ') || diagram.adjusted(-900, -400, 0, 400).contains(item.rect.topLeft()))
            continue;
        SCOPED_TRACE(item.text.toStdString() + " at " + std::to_string(item.rect.left()) + ", " +
                     std::to_string(item.rect.top()));
        const QString first = item.text.split(' ', Qt::SkipEmptyParts).first();
        const double x = item.rect.left() / 20, y = item.rect.top() / 20;
        const bool found = std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
            if (std::abs(w.box.top() - y) >= 1)
                return false;
            return (w.text.startsWith(first) && std::abs(w.box.left() - x) < 1) ||
                   (w.text.contains(first) && w.box.left() - 1 < x && x < w.box.right());
        });
        EXPECT_TRUE(found);
    }
}

struct PageCase {
    const char* layout;
    PageLayout page;
    std::array<int, 4> channels;
    bool bold = false, cursor = false, zoomed = false;
};

TEST_F(PrintPdfTest, WaveformPagesPerLayout)
{
    zeq& main = openFixtureEvent();
    const PageCase cases[] = {
        {"samplesOnly-1", PageLayout::samplesOnly, {1, 0, 0, 0}},
        {"samplesOnly-4", PageLayout::samplesOnly, {1, 1, 1, 1}},
        {"samplesOnly-bold", PageLayout::samplesOnly, {1, 1, 0, 1}, true},
        {"samplesOnly-cursor", PageLayout::samplesOnly, {1, 1, 1, 1}, false, true},
        {"samplesOnly-zoomed", PageLayout::samplesOnly, {1, 0, 1, 0}, false, true, true},
        {"samplesAndInfo", PageLayout::samplesAndInfo, {1, 1, 0, 0}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.layout);
        if (c.cursor) {
            // The cursor at a row, the reference there, then the cursor further down, as a user sets them.
            main.graph_MouseDown(0, 1, 0, 10, 90);
            main.graph_KeyDown(0, 45, 0);
            main.graph_MouseMove(0, 1, 0, 10, 170);
        }
        if (c.zoomed) {
            main.zoomfaktorCombo->setCurrentIndex(2);
            main.zoomfaktorCombo_Click();
            main.VScroll1->setValue(main.VScroll1->maximum() / 3);
            main.graph_MouseMove(0, 1, 0, 10, 60 - main.graph[0]->y());
        }
        preview& p = Form<preview>::get();
        (c.page == PageLayout::samplesAndInfo ? p.samplesAndInfo : p.samplesOnly)->setChecked(true);
        for (int i = 0; i < 4; ++i)
            p.channelOn[i]->setValue(c.channels[std::size_t(i)]);
        p.bold->setChecked(c.bold);
        p.cursor->setChecked(c.cursor);
        p.printzoom->setChecked(c.zoomed);
        const QString pdf = path(QString("page-%1.pdf").arg(c.layout));
        printing::printToPdf(pdf);
        keep(pdf, QStringLiteral("page-") + c.layout);

        expectReadsWell(pdf, reading(c.channels, true, c.page == PageLayout::samplesAndInfo));
        const QList<PdfWord> words = pdfWords(pdf);
        const PrintDevice& vp = p.vp;
        expectTextsWhereRecorded(
            vp, words, c.page == PageLayout::samplesAndInfo ? extraGraph_::printedDiagram().ppvzxOuter : QRectF());

        // The header's company at (left, left), the version right-aligned at the right margin, just below the
        // bottom margin, and the channels' titles.
        const double left = p.leftMargin;
        auto word = [&](const QString& text) {
            const auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
            return it == words.end() ? QRectF() : it->box;
        };
        ASSERT_EQ(viewerSession().userInfo().company, "Tellurix Vibration Services");
        EXPECT_NEAR(word("Tellurix").left(), left / 20, 1);
        EXPECT_NEAR(word("Tellurix").top(), left / 20, 1);
        EXPECT_FALSE(word("authority.").isNull());
        const QString version = "version " + Global::versionText;
        EXPECT_NEAR(word(Global::versionText).right(), (vp.PageWidth() - p.rightMargin) / 20.0, 1);
        EXPECT_NEAR(word("version").top(), (vp.PageHeight() - p.bottomMargin + 3 * p.gapUnit) / 20.0, 1);
        EXPECT_FALSE(word("[s]").isNull());
        // The channels' labels as a search of the page finds them: "Diff." in its letters, not a ligature.
        EXPECT_TRUE(pdfText(pdf).contains("Diff.")) << pdfText(pdf).toStdString();

        // Time labels: one column left of the channels, downwards at one step apart.
        const double x0 = left + vp.TextWidth("+00.00");
        QList<QRectF> labels;
        for (const PdfWord& w : words) {
            bool number = false;
            w.text.toDouble(&number);
            // Not the cursor's or the reference's label, which start at the column's left.
            const bool markLabel = std::abs(w.box.left() - (left + p.penUnit) / 20) < 0.5;
            if (number && !markLabel && w.box.right() < x0 / 20 && w.box.top() > word("[s]").bottom())
                labels << w.box;
        }
        ASSERT_GE(labels.size(), 3);
        for (qsizetype i = 1; i < labels.size(); ++i) {
            EXPECT_NEAR(labels[i].center().x(), labels[0].center().x(), 1);
            EXPECT_GT(labels[i].top(), labels[i - 1].top());
            if (i > 1 && !c.cursor) {
                EXPECT_NEAR(labels[i].top() - labels[i - 1].top(), labels[1].top() - labels[0].top(), 1);
            }
        }

        // Each trace: its points inside its column, and ink on the page where they are.
        const double infoRight = c.page == PageLayout::samplesAndInfo
                                     ? std::nearbyint(vp.PageWidth() * 2.0 / 3 - p.rightMargin)
                                     : vp.PageWidth() - p.rightMargin;
        int n = 0;
        for (int v : c.channels)
            n += v == 1 ? 1 : 0;
        const double w = std::nearbyint((infoRight - std::nearbyint(x0) + 1) / n);
        const QImage page = pdfPage(pdf, 72);
        int traces = 0;
        for (int i = 0; i < vp.itemCount(); ++i) {
            const PrintItem item = vp.item(i);
            // Frame and grid lines are single segments; a trace is one polyline down its column (the PPV/ZX
            // box's limit lines lie right of the columns).
            if (item.kind != PrintItem::Kind::Lines || item.points.size() < 3 || item.points[0].x() > infoRight)
                continue;
            SCOPED_TRACE(traces);
            const double columnLeft = std::nearbyint(x0) + traces * w + 1, columnRight = columnLeft + w - 2;
            int inked = 0, checked = 0;
            for (qsizetype k = 0; k < item.points.size(); ++k) {
                const QPointF pt = item.points[k];
                ASSERT_GE(pt.x(), columnLeft) << k << " of " << item.points.size() << " at " << pt.y();
                ASSERT_LE(pt.x(), columnRight) << k << " of " << item.points.size() << " at " << pt.y();
                if (k % 97 != 0)
                    continue;
                ++checked;
                const int px = int(pt.x() / 20), py = int(pt.y() / 20);
                bool ink = false;
                for (int dx = -1; dx <= 1 && !ink; ++dx)
                    for (int dy = -1; dy <= 1 && !ink; ++dy)
                        ink = isInk(page.pixel(std::clamp(px + dx, 0, page.width() - 1),
                                               std::clamp(py + dy, 0, page.height() - 1)));
                inked += ink ? 1 : 0;
            }
            EXPECT_EQ(inked, checked);
            ++traces;
        }
        EXPECT_EQ(traces, n);

        // Samples and info: the PPV/ZX diagram in its box right of the columns, its numbers inside it.
        if (c.page == PageLayout::samplesAndInfo) {
            const QRectF box = extraGraph_::printedDiagram().ppvzxOuter;
            EXPECT_NEAR(box.left(), p.leftMargin + infoRight, 1e-9);
            EXPECT_NEAR(box.width(), box.height(), 1e-9);
            int inside = 0;
            for (const PdfWord& w : words)
                inside += QRectF(box.topLeft() / 20, box.bottomRight() / 20).adjusted(-30, -20, 1, 20).contains(w.box)
                              ? 1
                              : 0;
            EXPECT_GE(inside, 8);
        }
    }
}

TEST_F(PrintPdfTest, PpvzxPage)
{
    openFixtureEvent();
    preview& p = Form<preview>::get();
    p.only_ppv_zx->setChecked(true);
    const QString pdf = path("page-only_ppv_zx.pdf");
    printing::printToPdf(pdf);
    keep(pdf, "page-only_ppv_zx");
    expectReadsWell(pdf, reading({0, 0, 0, 0}, true, true));
    const QList<PdfWord> words = pdfWords(pdf);
    const QRectF area = extraGraph_::printedDiagram().ppvzxOuter;
    expectTextsWhereRecorded(p.vp, words, area);
    // The diagram below the info block across the printable width; its axis numbers in one row under the plot
    // and one column left of it.
    EXPECT_EQ(area.left(), p.leftMargin);
    EXPECT_EQ(area.right(), p.vp.PageWidth() - p.rightMargin);
    EXPECT_EQ(area.bottom(), p.vp.PageHeight() - 2 * p.bottomMargin);
    QList<QRectF> numbers;
    for (const PdfWord& w : words) {
        bool number = false;
        w.text.toDouble(&number);
        if (number && w.box.top() > area.top() / 20)
            numbers << w.box;
    }
    EXPECT_GE(numbers.size(), 8);
    for (const QRectF& b : numbers)
        EXPECT_TRUE(QRectF(area.topLeft() / 20, area.bottomRight() / 20).adjusted(-1, -10, 1, 20).contains(b))
            << b.x() << ", " << b.y();
    // The info block's values beside their labels, the time step too, though the page has no time axis.
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "s/div"; }));
    // No channel columns.
    EXPECT_FALSE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "[s]"; }));
}

TEST_F(PrintPdfTest, SpectraPages)
{
    zeq& main = openFixtureEvent();
    frqForm& spectra = openSpectraOfTheFirstSecond(main);
    ASSERT_TRUE(spectra.fgraph[0]->hasData());

    preview& p = Form<preview>::get();
    p.fftPrint = true;
    p.Form_Activate();
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "four" : "one");
        p.fft_all->setChecked(all);
        p.fft_sel->setCurrentIndex(1);  // channel 2
        const QString layout = all ? "spectra-4" : "spectra-1";
        const QString pdf = path("page-" + layout + ".pdf");
        printing::printToPdf(pdf);
        keep(pdf, "page-" + layout);
        expectReadsWell(pdf, reading({}, false, false));
        const auto info = pdfInfo(pdf);
        EXPECT_EQ(info.value("Page size"), "842 x 595 pts (A4)");  // landscape
        const QList<PdfWord> words = pdfWords(pdf);
        expectTextsWhereRecorded(p.vp, words);
        auto first = [&](const QString& text) {
            const auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
            return it == words.end() ? QRectF() : it->box;
        };
        // The caption line on the version's row at the left margin, the event line under it.
        const double versionY = (p.vp.PageHeight() - p.bottomMargin + 3 * p.gapUnit) / 20.0;
        EXPECT_NEAR(first("version").top(), versionY, 1);
        EXPECT_NEAR(first("(Interval:").top(), versionY, 1);
        EXPECT_NEAR(first("Instrument").left(), p.leftMargin / 20.0, 1);
        EXPECT_GT(first("Instrument").top(), versionY + 5);
        EXPECT_NEAR(first("Tellurix").top(), p.leftMargin / 20.0, 1);
        // One plot, or four, each with its title ("... max at f Hz") at its top-left.
        QList<QRectF> titles;
        for (const PdfWord& w : words)
            if (w.text == "max")
                titles << w.box;
        ASSERT_EQ(titles.size(), all ? 4 : 1);
        std::sort(titles.begin(), titles.end(), [](const QRectF& a, const QRectF& b) {
            return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
        });
        if (all) {
            // Two columns from the left margin and the page's middle, two rows.
            EXPECT_NEAR(titles[1].left() - titles[0].left(), p.vp.PageWidth() / 40.0 - p.leftMargin / 20.0, 1);
            EXPECT_NEAR(titles[2].left(), titles[0].left(), 1);
            EXPECT_GT(titles[2].top() - titles[0].top(), 100);
        }
    }
    // The spectrum window is laid out as before.
    EXPECT_LT(spectra.fgraph[0]->width(), spectra.width());
}

TEST_F(PrintPdfTest, MainWindowViewForThePrintout)
{
    zeq& main = openFixtureEvent();
    main.zoomfaktorCombo->setCurrentIndex(2);
    main.zoomfaktorCombo_Click();
    main.VScroll1->setValue(main.VScroll1->maximum() / 2);
    main.graph_MouseDown(0, 1, 0, 10, 40 - main.graph[0]->y());
    main.graph_KeyDown(0, 45, 0);
    main.graph_MouseMove(0, 1, 0, 10, 100 - main.graph[0]->y());
    const PrintView v = main.printView();
    EXPECT_EQ(v.zoomFactor, 4);
    // The zoomed strips show a quarter of the record from where the scroll bar stands.
    EXPECT_NEAR(v.visibleTo - v.visibleFrom, 0.25, 1e-9);
    EXPECT_GT(v.visibleFrom, 0.3);
    EXPECT_NEAR(v.viewStart, v.visibleFrom, 0.01);
    // The marks as parts of the strip: where the lines are, over the strip's rows.
    const ChannelStrip* strip = main.graph[0];
    EXPECT_TRUE(v.refShown && v.cursorShown && v.deltaShown);
    EXPECT_DOUBLE_EQ(v.refAt * strip->height(), strip->refCursor.line.y1());
    EXPECT_DOUBLE_EQ(v.cursorAt * strip->height(), strip->xCursor.line.y1());
    EXPECT_GT(v.cursorAt, v.refAt);
    EXPECT_NEAR(v.cursorColumn[0] * strip->width(), strip->yCursor.line.x1(), 1e-3);
    EXPECT_EQ(v.cursorValueText[0], strip->yLabel->text());
    EXPECT_EQ(v.cursorText, main.xLabel->text());
    EXPECT_EQ(v.refText, main.refLabel->text());
    EXPECT_EQ(v.deltaText, main.deltaLabel->text());
    EXPECT_EQ(v.sampleText, main.sampleText->text());
    EXPECT_EQ(v.userTexts[2], "Quay 4, north corner");
    EXPECT_EQ(v.userLabels[0], main.clientLabel->text());
    EXPECT_EQ(v.channelText[3], main.channelText[3]->text());
    EXPECT_EQ(v.channelTextValue[1], main.channelTextValue[1]->text());
}

TEST_F(PrintPdfTest, APdfThatCannotBeWrittenLeavesNoFile)
{
    openFixtureEvent();
    writeFile(path("regular"), "a file, not a folder");
    preview& p = Form<preview>::get();
    const QString name = p.vp.deviceName(), file = p.vp.secondText();
    try {
        printing::printToPdf(path("regular/page.pdf"));
        ADD_FAILURE() << "printed into a file under a regular file";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errPathFileAccess);
        EXPECT_TRUE(e.description().contains("regular")) << e.description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("regular/page.pdf")));
    EXPECT_EQ(readFile(path("regular")), "a file, not a folder");
    // The device prints where it printed before.
    EXPECT_EQ(p.vp.deviceName(), name);
    EXPECT_EQ(p.vp.secondText(), file);
}

}  // namespace
