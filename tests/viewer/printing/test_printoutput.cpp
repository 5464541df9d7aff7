// What leaves the print device: a real PDF of a test page read back with poppler, the same page in the
// preview pane, print jobs of several pages, the printer dialog, and the failures that must print nothing.
#include "printdevicefixture.h"
#include "printtools.h"

#include "platform/atomicfile.h"
#include "platform/printerdialog.h"
#include "platform/printjob.h"
#include "platform/printpreviewpane.h"
#include "platform/printwindowimage.h"
#include "platform/vberror.h"
#include "viewer/render/printdashedline.h"
#include "viewer/render/printfit.h"

#include <QDir>
#include <QLabel>
#include <QPrintDialog>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace {

class PrintOutputTest : public PrintDeviceTest {
protected:
    void TearDown() override
    {
        atomicfile::setFailureInjector({});
        PrintDeviceTest::TearDown();
    }
    QStringList entries(const QString& folder = {}) const
    {
        return QDir(folder.isEmpty() ? home() : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Prints to a PDF file of the home folder, as the device does when the system has no printer.
    void printTo(PrintDevice& device, const QString& name)
    {
        a4(device);
        device.setDeviceName(QString());
        device.setSecondText(path(name));
        device.setPreview(false);
    }
    static void keepForEyes(const QString& pdf, const QString& what)
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            return;
        QFile::remove(folder + "/printdevice-" + what + ".pdf");
        QFile::copy(pdf, folder + "/printdevice-" + what + ".pdf");
        pdfPage(pdf, 100).save(folder + "/printdevice-" + what + ".png");
    }
};

// A page with the device's kinds of drawing, at known twips positions.
void drawTestPage(PrintDevice& device)
{
    device.Orientation(0);
    device.ColorMode(1);
    device.StartDoc();
    device.BrushStyle(1);
    device.DrawRectangle(720, 720, device.PageWidth() - 720, device.PageHeight() - 720);
    device.FontBold(true);
    device.TextBox("Tellurix test page", 1440, 1440, 6000, 0);
    device.FontBold(false);
    device.TextBox("Plain text wrapped to a box 2500 twips wide, kept at its own breaks:\r\nsecond paragraph", 1440,
                   2000, 2500, 0);
    device.TextBox("12.5", 6000, 2000, 1500, 0, {.alignRight = true});
    device.CurrentX(9000);
    device.CurrentY(1440);
    device.text("x: ");
    device.text("0.004");
    // A dashed grid as the plot control prints it, the pens' own patterns, a slanted dotted line, and a white
    // label over a line.
    for (int k = 0; k < 4; ++k) {
        print_to_vs::printDashedLine(device, 1440, 3800 + 300 * k, 6000, 3800 + 300 * k);
        print_to_vs::printDashedLine(device, 1440 + 1500 * k, 3800, 1440 + 1500 * k, 4700);
    }
    for (int style = 1; style <= 4; ++style) {
        device.PenStyle(style);
        device.DrawLine(6500, 3500 + 300 * style, 10000, 3500 + 300 * style);
    }
    print_to_vs::printDashedLine(device, 1440, 6000, 10000, 6800);
    device.PenStyle(0);
    device.penWidth(device.penUnit());
    device.DrawLine(1440, 6700, 10000, 6700);
    device.penWidth(0);
    device.BrushColor(0xFFFFFF);
    device.BrushStyle(0);
    device.TextBox("label", 3000, 6600, device.TextWidth("label") + 60, 0, {.filled = true});
    // A trace of 600,000 points down the page, sent point by point as a waveform printout sends it.
    device.PenColor(0x800000);
    const int points = 600000;
    auto trace = [&](int i) {
        return QPointF(5800 + 2400 * std::sin(2 * std::numbers::pi * i / 6000.0) * (1 - i / double(points)),
                       7500 + 8000.0 * i / points);
    };
    device.DrawLine(trace(0).x(), trace(0).y(), trace(0).x(), trace(0).y());
    for (int i = 1; i < points; ++i)
        device.DrawLine(trace(i).x(), trace(i).y());
    device.PenColor(0);
    // A picture routine drawing through the painter, in twips.
    QPainter& painter = device.painter();
    painter.setPen(QPen(Qt::darkGreen, 30));
    painter.drawEllipse(QRectF(9000, 7500, 1500, 1000));
    painter.setFont(PrintRecording::font(false));
    painter.drawText(QPointF(9100, 9000), "painted");
    device.EndDoc();
}

TEST_F(PrintOutputTest, TestPagePrintsToOnePdfPageWhereTheDeviceMeasuredIt)
{
    PrintDevice device;
    printTo(device, "testpage.pdf");
    drawTestPage(device);
    const QString pdf = path("testpage.pdf");
    keepForEyes(pdf, "testpage");

    const auto info = pdfInfo(pdf);
    EXPECT_EQ(info.value("Pages"), "1");
    EXPECT_EQ(info.value("Page size"), "595 x 842 pts (A4)");

    // Each printed line where the device put it: its first word at x / 20, y / 20 points, and from its first
    // word to its last as wide as TextWidth / 20.
    const QList<PdfWord> words = pdfWords(pdf);
    int lines = 0;
    for (int i = 0; i < device.itemCount(); ++i) {
        const PrintItem item = device.item(i);
        if (item.kind != PrintItem::Kind::Text)
            continue;
        ++lines;
        SCOPED_TRACE(item.text.toStdString());
        const QStringList parts = item.text.split(' ', Qt::SkipEmptyParts);
        const auto first = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
            return w.text == parts.first() && std::abs(w.box.left() - item.rect.left() / 20) < 1 &&
                   std::abs(w.box.top() - item.rect.top() / 20) < 1;
        });
        ASSERT_NE(first, words.end());
        const auto last = std::next(first, parts.size() - 1);
        ASSERT_EQ(last->text, parts.last());
        device.FontBold(item.bold);
        EXPECT_NEAR(last->box.right() - first->box.left(), device.TextWidth(item.text.trimmed()) / 20, 1);
    }
    EXPECT_EQ(lines, 9);  // title, four lines of the wrapped box, scale value, two readout pieces, label
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "painted"; }));

    // pdftoppm draws it: the frame, the trace's band and the painter's picture have ink.
    const QImage page = pdfPage(pdf, 72);  // one point a pixel
    ASSERT_EQ(page.size(), QSize(595, 842));
    EXPECT_TRUE(isInk(page.pixel(36, 400)));                                  // frame, left edge
    EXPECT_FALSE(isInk(page.pixel(20, 400)));                                 // outside it
    EXPECT_TRUE(isInk(page.pixel(290, 500)) || isInk(page.pixel(290, 501)));  // inside the trace's band
    EXPECT_FALSE(isInk(page.pixel(158, 333)));                                // the label's white under its text's line
}

// Every way text reaches the page prints each character as its own glyph: a reader of the PDF gets "ff", "fi",
// "fl" and "ffi" back as those letters, never as one ligature character, and the words are as wide as the
// device measured them.
TEST_F(PrintOutputTest, TextReadsBackCharacterForCharacter)
{
    PrintDevice device;
    printTo(device, "letters.pdf");
    const QStringList texts = {"Diff.", "office", "fluff", "/home/op/ProjectData/affine/file-ffi-fl-fi.tellurix"};
    const char* const ways[] = {"text box", "bold text box", "text at the current position", "drawn smaller",
                                "painter"};
    const auto top = [](std::size_t row) { return 1440.0 + 600.0 * double(row); };  // twips
    device.StartDoc();
    for (std::size_t row = 0; row < std::size(ways); ++row) {
        const std::string_view way = ways[row];
        double x = 1440;
        for (const QString& text : texts) {
            device.FontBold(way == "bold text box");
            if (way == "text at the current position") {
                device.CurrentX(x);
                device.CurrentY(top(row));
                device.text(text);
            } else if (way == "drawn smaller") {
                render::printLine(device, text, x, top(row), device.TextWidth(text) * 0.8);
            } else if (way == "painter") {
                QPainter& painter = device.painter();
                painter.setFont(PrintRecording::font(false));
                painter.drawText(QPointF(x, top(row) + QFontMetricsF(painter.font()).ascent()), text);
            } else {
                device.TextBox(text, x, top(row), device.TextWidth(text), 0);
            }
            x += device.TextWidth(text) + 300;
        }
    }
    device.FontBold(false);
    device.EndDoc();
    const QString pdf = path("letters.pdf");
    keepForEyes(pdf, "letters");

    const QList<PdfWord> words = pdfWords(pdf);
    for (std::size_t row = 0; row < std::size(ways); ++row) {
        const std::string way = ways[row];
        SCOPED_TRACE(way);
        QList<PdfWord> line;
        for (const PdfWord& w : words)
            if (std::abs(w.box.top() - top(row) / 20) < 5)
                line << w;
        std::sort(line.begin(), line.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        QStringList read;
        for (const PdfWord& w : line)
            read << w.text;
        ASSERT_EQ(read.join(" | ").toStdString(), texts.join(" | ").toStdString());
        if (way == "drawn smaller")
            continue;
        // As wide as measured: the advances of the single letters, as the layout counted them.
        device.FontBold(way == "bold text box");
        for (qsizetype i = 0; i < line.size(); ++i)
            EXPECT_NEAR(line[i].box.width(), device.TextWidth(texts[i]) / 20, 0.5) << texts[i].toStdString();
    }
    // A reader's search of the whole page finds them too.
    const QString page = pdfText(pdf);
    EXPECT_EQ(page.count("Diff."), qsizetype(std::size(ways)));
    EXPECT_EQ(page.count("file-ffi-fl-fi.tellurix"), qsizetype(std::size(ways)));
}

TEST_F(PrintOutputTest, PreviewPaneShowsTheSameRecording)
{
    PrintDevice device;
    a4(device);
    device.setPreview(true);
    QWidget window;
    window.resize(700, 950);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&device.pane());
    window.show();
    device.setZoom(75);
    drawTestPage(device);
    PrintPreviewPane& pane = device.pane();
    EXPECT_DOUBLE_EQ(pane.zoomFactor(), 0.75);
    EXPECT_EQ(pane.pageCount(), 1);
    // The paper at the zoom, at the screen's logical resolution, centred where the pane has room for it.
    const double pixelsPerTwip = pane.logicalDpiX() / 1440.0 * 0.75;
    EXPECT_NEAR(pane.pageRect().width(), device.pageWidth() * pixelsPerTwip, 1e-6);
    EXPECT_NEAR(pane.pageRect().height(), device.pageHeight() * pixelsPerTwip, 1e-6);
    const QImage shot = window.grab().toImage();
    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        shot.save(folder + "/printdevice-preview.png");
    // The page's frame runs down the pane: a column of ink left of the middle.
    int inked = 0;
    for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
        inked += std::any_of(&reinterpret_cast<const QRgb*>(shot.constScanLine(y))[0],
                             &reinterpret_cast<const QRgb*>(shot.constScanLine(y))[shot.width() / 2], isInk);
    EXPECT_GT(inked, shot.height() / 3);

    // Zoomed in, the page is larger than the pane: the scroll bars move it, the same document shown.
    const int items = device.itemCount();
    pane.zoomIn(3);
    EXPECT_DOUBLE_EQ(pane.zoomFactor(), 2.25);
    ASSERT_GT(pane.verticalScrollBar()->maximum(), 0);
    const QRectF before = pane.pageRect();
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->value() + 100);
    EXPECT_NEAR(pane.pageRect().top(), before.top() - 100, 1e-6);
    EXPECT_EQ(device.itemCount(), items);
    EXPECT_TRUE(entries().contains("config") && entries().size() == 1);  // a preview prints nothing
}

TEST_F(PrintOutputTest, FailedPrintoutsRaiseAndLeaveNoFileAndOlderOnesIntact)
{
    writeFile(path("regular"), "a file, not a folder");
    const QByteArray older = "%PDF-1.4 an older printout";
    writeFile(path("older.pdf"), older);
    struct Case {
        const char* name;
        QString file;
        int error;
        bool injected = false;
    };
    const Case cases[] = {
        {"no printer and no file", QString(), vb::errPrinter},
        {"the file's folder is a regular file", path("regular/out.pdf"), vb::errPathFileAccess},
        {"the write fails over an older printout", path("older.pdf"), vb::errPathFileAccess, true},
    };
    const QStringList before = entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atomicfile::setFailureInjector([&](const QString&) { return c.injected; });
        PrintDevice device;
        printTo(device, QString());
        device.setSecondText(c.file);
        device.StartDoc();
        device.TextBox("never printed", 1440, 1440, 3000, 0);
        try {
            device.EndDoc();
            ADD_FAILURE() << "reported as printed";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_FALSE(e.description().isEmpty());
            if (!c.file.isEmpty()) {
                EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(c.file)))
                    << e.description().toStdString();
            }
        }
        EXPECT_THROW(PrintJob(device).commit(), vb::Error);
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(readFile(path("older.pdf")), older);
    }
}

TEST_F(PrintOutputTest, PrintJobCommitsAllItsPagesOrNothing)
{
    PrintDevice device;
    printTo(device, "list.pdf");
    device.StartDoc();
    device.TextBox("the device's own page", 1440, 1440, 5000, 0);
    {
        PrintJob job(device);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                job.newPage();
            job.painter().setFont(PrintRecording::font(false));
            job.painter().drawText(QPointF(1440, 1440 + 200 * page), QStringLiteral("page%1").arg(page));
        }
        EXPECT_EQ(job.pageCount(), 3);
        EXPECT_FALSE(QFile::exists(path("list.pdf")));  // nothing before the commit
        job.commit();
    }
    keepForEyes(path("list.pdf"), "job");
    EXPECT_EQ(pdfInfo(path("list.pdf")).value("Pages"), "3");
    QStringList pages;
    for (const PdfWord& w : pdfWords(path("list.pdf")))
        pages << QStringLiteral("%1@%2,%3").arg(w.text).arg(w.page).arg(std::lround(w.box.top()));
    EXPECT_EQ(pages, QStringList({"page1@1,73", "page2@2,83", "page3@3,93"}));  // baselines at 82, 92, 102 points
    EXPECT_EQ(device.itemCount(), 1);  // the job leaves the device's document alone

    // Aborted, or dropped before its commit: no file.
    device.setSecondText(path("aborted.pdf"));
    {
        PrintJob job(device);
        job.newPage();
        job.abort();
        EXPECT_THROW(job.commit(), vb::Error);
    }
    {
        PrintJob job(device);
        job.painter().drawLine(0, 0, 100, 100);
    }
    EXPECT_FALSE(QFile::exists(path("aborted.pdf")));
    EXPECT_EQ(entries(), QStringList({"config", "list.pdf"}));
}

TEST_F(PrintOutputTest, PrinterDialogIsBuiltOnTheDevicesPrinterWithTheCallersTitleAndOptions)
{
    using O = QAbstractPrintDialog;
    struct Case {
        const char* caller;
        QString title;
        int flags;
        bool selection, pageRange;
    };
    const Case cases[] = {
        {"print-options dialog", "Print", ui::printerNoSelection | ui::printerNoPageNumbers | ui::printerReturnDevice,
         false, false},
        {"saved-file list", "Print list", ui::printerNoSelection | ui::printerNoPageNumbers, false, false},
        {"selection and pages left on", "Print", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        PrintDevice device;
        QString title;
        O::PrintDialogOptions options;
        QPrinter* printer = nullptr;
        script->printerAnswers << [&](QPrintDialog& dialog) {
            title = dialog.windowTitle();
            options = dialog.options();
            printer = dialog.printer();
            return false;
        };
        EXPECT_FALSE(ui::choosePrinter(device, c.title, c.flags));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(printer, &device.printer());
        EXPECT_TRUE(options.testFlag(O::PrintToFile));
        EXPECT_EQ(options.testFlag(O::PrintSelection), c.selection);
        EXPECT_EQ(options.testFlag(O::PrintPageRange), c.pageRange);
        EXPECT_EQ(options.testFlag(O::PrintCurrentPage), c.pageRange);
    }
    EXPECT_EQ(script->printerDialogsShown, 3);

    // The file picked in the dialog is the one printed to; with no answer the dialog is cancelled.
    PrintDevice device;
    a4(device);
    device.setSecondText(path("unused.pdf"));
    script->printerAnswers << ui::printToFile(path("picked.pdf"));
    ASSERT_TRUE(ui::choosePrinter(device, "Print", 268));
    EXPECT_EQ(device.deviceName(), "");
    EXPECT_EQ(device.secondText(), path("picked.pdf"));
    EXPECT_FALSE(ui::choosePrinter(device, "Print", 268));
    device.setPreview(false);
    device.StartDoc();
    device.TextBox("picked", 1440, 1440, 3000, 0);
    device.EndDoc();
    EXPECT_EQ(entries(), QStringList({"config", "picked.pdf"}));
    EXPECT_EQ(pdfWords(path("picked.pdf")).value(0).text, "picked");
}

TEST_F(PrintOutputTest, PrintPdfVariableAnswersEveryPrinterDialogWithItsFile)
{
    struct Restore {
        QByteArray old = qgetenv("TELLURIX_PRINT_PDF");
        ~Restore() { qputenv("TELLURIX_PRINT_PDF", old); }
    } restore;
    qputenv("TELLURIX_PRINT_PDF", path("headless.pdf").toLocal8Bit());
    PrintDevice device;
    a4(device);
    device.setSecondText(path("picked.pdf"));
    script->printerAnswers << [](QPrintDialog&) { return false; };  // would cancel, were it asked

    // Accepted without showing, the device now printing to the file; the same for a print that asks nothing.
    ASSERT_TRUE(ui::choosePrinter(device, "Print", 268));
    EXPECT_EQ(script->printerDialogsShown, 0);
    EXPECT_EQ(device.deviceName(), "");
    EXPECT_EQ(device.secondText(), path("headless.pdf"));
    PrintDevice other;
    other.setSecondText(path("picked.pdf"));
    EXPECT_TRUE(ui::useHeadlessPrintFile(other));
    EXPECT_EQ(other.secondText(), path("headless.pdf"));
    device.setPreview(false);
    device.StartDoc();
    device.TextBox("headless", 1440, 1440, 3000, 0);
    device.EndDoc();
    EXPECT_EQ(pdfWords(path("headless.pdf")).value(0).text, "headless");

    // Unset: the dialog asks again and the device stays as it is.
    qunsetenv("TELLURIX_PRINT_PDF");
    EXPECT_EQ(ui::headlessPrintFile(), "");
    other.setSecondText(path("picked.pdf"));
    EXPECT_FALSE(ui::useHeadlessPrintFile(other));
    EXPECT_EQ(other.secondText(), path("picked.pdf"));
    EXPECT_FALSE(ui::choosePrinter(device, "Print", 268));
    EXPECT_EQ(script->printerDialogsShown, 1);
}

TEST_F(PrintOutputTest, WindowImagePrintsOnOnePageInsideTheMargins)
{
    QLabel window;
    window.setStyleSheet("background: black");
    window.setAutoFillBackground(true);
    window.resize(400, 200);
    PrintDevice device;
    printTo(device, "window.pdf");
    printWindowImage(window, device);
    keepForEyes(path("window.pdf"), "window");
    EXPECT_EQ(pdfInfo(path("window.pdf")).value("Pages"), "1");
    const QImage page = pdfPage(path("window.pdf"), 72);
    const QPoint corner(device.marginLeft() / 20, device.marginTop() / 20);  // 15 twips a pixel: 3/4 point
    EXPECT_TRUE(isInk(page.pixel(corner + QPoint(2, 2))));
    EXPECT_TRUE(isInk(page.pixel(corner + QPoint(400 * 3 / 4 - 3, 200 * 3 / 4 - 3))));
    EXPECT_FALSE(isInk(page.pixel(corner + QPoint(400 * 3 / 4 + 3, 20))));
    EXPECT_FALSE(isInk(page.pixel(corner - QPoint(3, 3))));

    // Wider than the paper: shrunk to the printable width.
    window.resize(2000, 100);
    device.setSecondText(path("wide.pdf"));
    printWindowImage(window, device);
    const QImage wide = pdfPage(path("wide.pdf"), 72);
    EXPECT_TRUE(isInk(wide.pixel(595 - device.marginRight() / 20 - 3, corner.y() + 3)));
    EXPECT_FALSE(isInk(wide.pixel(595 - device.marginRight() / 20 + 3, corner.y() + 3)));

    device.setSecondText(QString());
    EXPECT_THROW(printWindowImage(window, device), vb::Error);
}

}  // namespace
