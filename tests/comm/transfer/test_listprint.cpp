// Printing the saved-file list: the column head, the breaking of rows wider than the page, and the printout
// read back from a real PDF.
#include "comm/transfer/eventformat/file_operations.h"
#include "comm/transfer/listprint.h"
#include "platform/atomicfile.h"
#include "platform/printdevice.h"
#include "platform/printerdialog.h"
#include "platform/printrecording.h"
#include "platform/qtprint.h"
#include "savedlistfixture.h"
#include "viewer/printing/pdfcheck.h"
#include "viewer/printing/printtools.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// One unit per character, two for a "W": wide enough to show that the measure decides, not the count.
double measure(const QString& text)
{
    return double(text.size() + text.count(QLatin1Char('W')));
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

}  // namespace

TEST(ListPrint, TheColumnHeadHasItsWordsAtTheirColumns)
{
    const QString head = listprint::headerLine();
    EXPECT_EQ(head.size(), 82);
    EXPECT_EQ(head, "SN   Event  Date          Time         V      L        T       Mic        Filename");
}

TEST(ListPrint, ARowBreaksToThePageWidthWithIndentedContinuations)
{
    const QString row = "117   12   2009-04-01 08:05:09    25.0   -50.0  750.0  983.0       ";
    const QString path = "/home/op/ProjectData/117/117_0012_0904010805.tellurix";
    const QString line = row + path;  // 120 characters
    const struct {
        const char* what;
        QString line;
        double width;
        QStringList printed;
    } cases[] = {
        {"fits", line, 200, {line}},
        {"exactly the width", line, 120, {line}},
        {"one character more than the width", line, 119, {line.left(119), blanks(87) + line.right(1)}},
        {"longer: as many continuation lines as needed",
         line,
         100,
         {line.left(100), blanks(87) + line.mid(100, 13), blanks(87) + line.mid(113)}},
        {"a wide character counts double", "WWWWW", 4, {"WW", blanks(87) + "W", blanks(87) + "W", blanks(87) + "W"}},
        {"narrower than the indent: one character of the rest per line",
         path,
         50,
         {path.left(50), blanks(87) + path.mid(50, 1), blanks(87) + path.mid(51, 1), blanks(87) + path.mid(52)}},
        {"narrower than one character", "ab", 0, {"a", blanks(87) + "b"}},
        {"an empty row prints nothing", "", 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList printed = listprint::wrapLine(c.line, c.width, measure);
        EXPECT_EQ(printed, c.printed);
        // No character lost: the lines without their indents give the row back.
        QString joined;
        for (int i = 0; i < printed.size(); ++i)
            joined += i ? printed[i].mid(listprint::continuationIndent) : printed[i];
        EXPECT_EQ(joined, c.line);
    }
}

// ---- The printout ----

class ListPrintout : public SavedListHome {
protected:
    void SetUp() override
    {
        SavedListHome::SetUp();
        PrintDevice::setPrinterListForTests(&noPrinters_);
    }
    void TearDown() override
    {
        atomicfile::setFailureInjector({});
        PrintDevice::setPrinterListForTests(nullptr);
        SavedListHome::TearDown();
    }

    // Event files in a folder whose path is long enough to need continuation lines, and a histogram. Its name
    // holds "ff", "fi", "fl" and "ffi", which a printout set with ligatures would give back as other characters.
    QString fillFolder(int events)
    {
        const QString folder = data.filePath("ProjectData/instrument 117 at the first cliff office by the floodgate");
        QDir().mkpath(folder);
        for (int e = 1; e <= events; ++e) {
            EventHeader h = fixtures::sampleHeader(2);
            h.eventId = e;
            h.peakCodes = {std::int16_t(10 * e), -20, 30, 40};
            EXPECT_EQ(File_operations::writeEventFile(h, std::vector<std::int16_t>(8, 0),
                                                      folder + QString("/117_%1.tellurix").arg(e, 4, 10, QChar('0'))),
                      1);
        }
        EventHeader histogram = fixtures::sampleHeader(2);
        histogram.eventId = 900;
        EXPECT_EQ(File_operations::writeHistogramFile(histogram, std::vector<std::int16_t>(8, 100),
                                                      folder + "/117_0900.histogram"),
                  1);
        list->set_dir_path(folder);
        EXPECT_EQ(panel.controls.file_event_list->count(), events + 1);
        return folder;
    }

    // The rows as the list shows them, each with its file's path.
    QStringList rows() const
    {
        QStringList out;
        for (int row = 0; row < panel.controls.file_event_list->count(); ++row)
            out << panel.controls.file_event_list->item(row)->text() + "       " +
                       list->SavedFilePaths[std::size_t(list->db.list_index(row))];
        return out;
    }

    // Answers the print dialog with A4 paper and a PDF file, as a user would pick them.
    void answerWithFile(const QString& pdf)
    {
        script->printerAnswers << [pdf](QPrintDialog& dialog) {
            dialog.printer()->setPageSize(QPageSize(QPageSize::A4));
            return ui::printToFile(pdf)(dialog);
        };
    }

    // The printed lines, page by page and top to bottom: the words of a line left to right, joined by one blank
    // where a gap lies between them (pdftotext may cut a word where the column of continuation lines begins).
    struct Line {
        int page;
        double left;  // points
        QString text;
    };
    static QList<Line> printedLines(const QString& pdf)
    {
        std::map<std::pair<int, long>, QList<PdfWord>> byLine;
        for (const PdfWord& w : pdfWords(pdf))
            byLine[{w.page, std::lround(w.box.top())}].append(w);
        QList<Line> lines;
        for (auto& [key, words] : byLine) {
            std::sort(words.begin(), words.end(),
                      [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
            Line line{key.first, words[0].box.left(), words[0].text};
            for (qsizetype i = 1; i < words.size(); ++i)
                line.text += (words[i].box.left() - words[i - 1].box.right() > 1 ? " " : "") + words[i].text;
            lines.append(line);
        }
        return lines;
    }

    // With TELLURIX_SCREENSHOTS set: the PDF and a picture of its `page` there, to look at.
    static void keepForEyes(const QString& pdf, const QString& name, int page = 1)
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            return;
        QFile::remove(folder + "/" + name + ".pdf");
        QFile::copy(pdf, folder + "/" + name + ".pdf");
        pdfPage(pdf, 100, page).save(folder + "/" + name + ".png");
    }

    QStringList messages()
    {
        QStringList texts;
        for (const ui::Message& m : script->messages)
            texts << m.text;
        return texts;
    }

private:
    const QStringList noPrinters_;
};

namespace {

QString collapsed(const QString& text)
{
    return text.simplified();
}

}  // namespace

TEST(ListPrint, ThePrintersOwnProportionalFaceAtTenPoints)
{
    const QFont font = listprint::listFont();
    EXPECT_EQ(font.family(), PrintRecording::font(false).family());
    EXPECT_EQ(font.pixelSize(), 200);  // twips: 10 points
    const QFontMetricsF face(font);
    EXPECT_GT(face.horizontalAdvance("W"), 2 * face.horizontalAdvance("i"));
}

TEST_F(ListPrintout, EveryRowPrintsWithItsPathUnderTheHead)
{
    fillFolder(3);
    const QString pdf = path("saved-file-list.pdf");
    answerWithFile(pdf);
    panel.controls.print_list_butt->click();
    ASSERT_TRUE(script->messages.isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(script->printerDialogsShown, 1);
    keepForEyes(pdf, "saved-file-list");
    EXPECT_EQ(pdfInfo(pdf).value("Pages"), "1");

    const QList<Line> printed = printedLines(pdf);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed[0].text, "SN Event Date Time V L T Mic Filename");
    const double left = printed[0].left;
    // The print face's blanks in points.
    const QFontMetricsF face(listprint::listFont());
    const double indent = left + face.horizontalAdvance(blanks(listprint::continuationIndent)) / 20;
    // Each row: its text and path on the first line, the rest of the path on lines under the file names.
    qsizetype at = 1;
    int histograms = 0;
    for (const QString& row : rows()) {
        SCOPED_TRACE(row.toStdString());
        ASSERT_LT(at, printed.size());
        EXPECT_NEAR(printed[at].left, left, 0.5);
        QString text = printed[at++].text;
        // Continuation lines start at the indent (a line whose part starts with a blank, a little later), and
        // each but the last holds a good part of the path.
        double leftmost = 1e9;
        QStringList continuations;
        while (at < printed.size() && printed[at].left > indent - 20) {
            EXPECT_GT(printed[at].left, indent - 1);
            leftmost = std::min(leftmost, printed[at].left);
            continuations << printed[at].text;
            text += printed[at++].text;
        }
        // A part that starts with a blank begins its first word a blank later.
        EXPECT_GE(leftmost, indent - 1.0);
        EXPECT_LE(leftmost, indent + face.horizontalAdvance(" ") / 20 + 1.0);
        for (qsizetype i = 0; i + 1 < continuations.size(); ++i)
            EXPECT_GE(continuations[i].size(), 40) << continuations[i].toStdString();
        histograms += row.contains("    Histogram       /");
        // No character lost: the printed lines give the row back, blanks aside.
        EXPECT_EQ(QString(text).remove(' '), QString(row).remove(' '));
        EXPECT_TRUE(text.startsWith(collapsed(row.left(40))));
    }
    EXPECT_EQ(at, printed.size()) << "nothing else printed";
    // Whole words, none over another, all inside the margins.
    PrintDevice paper;
    paper.printer().setPageSize(QPageSize(QPageSize::A4));
    PageReading reading;
    reading.printable = printableArea(paper.pageWidth(), paper.pageHeight(), paper.marginLeft(), paper.marginTop(),
                                      paper.marginRight(), paper.marginBottom());
    const QStringList faults = readingFaults(pdf, reading);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_EQ(histograms, 1) << "the histogram's row, with its own text";
    EXPECT_GT(printed.size(), 1 + 4) << "the long paths took continuation lines";
}

TEST_F(ListPrintout, ALongListTakesSeveralPagesWithTheHeadOnTheFirstOnly)
{
    fillFolder(80);
    const QString pdf = path("long.pdf");
    answerWithFile(pdf);
    list->print_list_butt_Click();
    ASSERT_TRUE(script->messages.isEmpty()) << messages().join('\n').toStdString();

    const int pages = pdfInfo(pdf).value("Pages").toInt();
    EXPECT_GT(pages, 2);
    keepForEyes(pdf, "saved-file-list-pages", 2);
    PrintDevice paper;
    paper.printer().setPageSize(QPageSize(QPageSize::A4));
    const double bottom = (paper.pageHeight() - paper.marginBottom()) / 20.0;
    const QList<PdfWord> words = pdfWords(pdf);
    double firstTop = words.value(0).box.top();
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        double top = 1e9, lowest = 0;
        for (const PdfWord& w : words)
            if (w.page == page) {
                top = std::min(top, w.box.top());
                lowest = std::max(lowest, w.box.bottom());
            }
        EXPECT_NEAR(top, firstTop, 1.0) << "every page starts at the top margin";
        EXPECT_LE(lowest, bottom) << "no line passes the bottom margin";
    }
    // The head once; every row's first line in the list's order; nothing else on a line's left.
    QStringList starts;
    for (const Line& line : printedLines(pdf))
        if (line.left < 100)
            starts << line.text.left(12);
    QStringList expected{"SN Event Dat"};
    for (const QString& row : rows())
        expected << collapsed(row).left(12);
    EXPECT_EQ(starts, expected);
}

TEST_F(ListPrintout, CancelBusyOrNoSelectedRowPrintNothing)
{
    fillFolder(2);
    const QString pdf = path("none.pdf");
    const struct {
        const char* what;
        std::function<void()> arrange;
        int dialogs;
    } cases[] = {
        {"cancel", [] {}, 1},
        {"busy", [&] { host.busy = true; }, 0},
        {"no selected row", [&] { panel.controls.file_event_list->setCurrentRow(-1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script->printerDialogsShown = 0;
        panel.controls.file_event_list->setCurrentRow(0);
        c.arrange();
        list->print_list_butt_Click();  // no answer given: the dialog, when shown, is cancelled
        host.busy = false;
        EXPECT_EQ(script->printerDialogsShown, c.dialogs);
        EXPECT_TRUE(script->messages.isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(ListPrintout, AFailedPrintoutLeavesNoFileAndDoesNotGoOutWithTheNext)
{
    fillFolder(2);
    writeFile(path("regular"), "a file, not a folder");
    writeFile(path("older.pdf"), "an older printout");
    const struct {
        const char* what;
        std::function<bool(QPrintDialog&)> answer;
        bool injectFailure;
        QString file;  // must not appear, or stay as it was
    } cases[] = {
        {"no printer and no file",
         [](QPrintDialog& dialog) {
             dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
             dialog.printer()->setOutputFileName({});
             return true;
         },
         false,
         {}},
        {"a folder that is a file", ui::printToFile(path("regular/list.pdf")), false, path("regular/list.pdf")},
        {"the file cannot be written", ui::printToFile(path("older.pdf")), true, path("older.pdf")},
    };
    const QStringList homeBefore = fixtures::entries(home());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script->messages.clear();
        script->printerAnswers << c.answer;
        atomicfile::setFailureInjector([&](const QString&) { return c.injectFailure; });
        panel.controls.print_list_butt->click();
        atomicfile::setFailureInjector({});
        EXPECT_EQ(messages(), QStringList{"Error printing document."});
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_EQ(script->messages[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(fixtures::entries(home()), homeBefore);
        EXPECT_EQ(readFile(path("older.pdf")), "an older printout");
    }

    // The next printout holds its own pages only.
    answerWithFile(path("next.pdf"));
    panel.controls.print_list_butt->click();
    EXPECT_EQ(script->messages.size(), 1);
    EXPECT_EQ(pdfInfo(path("next.pdf")).value("Pages"), "1");
    int heads = 0;
    for (const Line& line : printedLines(path("next.pdf")))
        heads += line.text.startsWith("SN Event");
    EXPECT_EQ(heads, 1);
}
