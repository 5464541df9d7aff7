// The print-options dialog's Print and Preview and the preview window's own Print, on a fixture event opened
// by the main window: the printer dialog answered through the ui seam, renderings counted in the device's call
// log, and real PDFs read back with poppler. Pictures of the preview window go to TELLURIX_SCREENSHOTS as
// preview_form-<what>.png, the two end-to-end PDFs as print-dialog and print-preview.
#include "eventprintfixture.h"
#include "printtools.h"

#include "platform/printerdialog.h"
#include "platform/printpreviewpane.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <limits>

namespace {

class PrintCommandTest : public EventPrintTest {
protected:
    // A waveform print of the PPV/ZX box and channels 1 and 3, as a user sets it.
    static void choose(preview& p)
    {
        p.samplesAndInfo->setChecked(true);
        for (int i = 0; i < 4; ++i)
            p.channelOn[i]->setValue(i % 2 == 0 ? 1 : 0);
    }
    // The dialog shown as File > Print shows it, without waiting for it to close.
    static preview& openDialog()
    {
        preview& p = Form<preview>::get();
        p.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&p));
        return p;
    }
    static preview_form& showPreview()
    {
        preview_form& f = Form<preview_form>::get();
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        return f;
    }
    static void dropUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QStringList pdfFiles() const { return QDir(home()).entryList({"*.pdf"}, QDir::Files); }
    // How often a device logging to `log` started a document: each one a whole rendering.
    static int renderings(const QString& log)
    {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(QString::fromUtf8(f.readAll()).split('\n').count("StartDoc"));
    }
    // What a user does to the shown page: zoom in and out, scroll it, and a message box over the window closes.
    static void zoomScrollAndCloseABox(preview_form& f)
    {
        f.pane->setZoomFactor(3);
        f.pane->zoomIn();
        for (QScrollBar* bar : f.pane->findChildren<QScrollBar*>())
            bar->setValue(bar->maximum() / 2);
        f.pane->repaint();
        {
            QMessageBox box(QMessageBox::Information, "Tellurix", "A box over the preview", QMessageBox::Ok, &f);
            box.open();
            QTest::qWait(1);
            box.accept();
        }
        f.activateWindow();
        QTest::qWait(1);
    }
    static void saveWindow(QWidget& w, const QString& what)
    {
        const QString folder = screenshotFolder();
        if (!folder.isEmpty())
            w.grab().save(folder + "/preview_form-" + what + ".png");
    }
};

bool sameWords(const QList<PdfWord>& a, const QList<PdfWord>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || std::abs(a[i].box.left() - b[i].box.left()) > 0.01 ||
            std::abs(a[i].box.top() - b[i].box.top()) > 0.01)
            return false;
    return true;
}

// The texts of a device's page, each with where it stands.
QStringList pageTexts(const PrintDevice& device)
{
    QStringList texts;
    for (int i = 0; i < device.itemCount(); ++i)
        if (const PrintItem item = device.item(i); item.kind == PrintItem::Kind::Text)
            texts << QStringLiteral("%1 at %2, %3").arg(item.text).arg(item.rect.left()).arg(item.rect.top());
    return texts;
}

// The word before "max" in a one-spectrum page's title: the channel printed.
QString printedChannel(const QString& pdf)
{
    const QList<PdfWord> words = pdfWords(pdf);
    for (qsizetype i = 1; i < words.size(); ++i)
        if (words[i].text == "max")
            return words[i - 1].text;
    return {};
}

TEST_F(PrintCommandTest, PrintAfterThePreviewPrintsTheSpectrumItShowed)
{
    WithOrWithoutAnalysis::setEditionForTests(true);
    zeq& main = openFixtureEvent();
    frqForm& spectra = openSpectraOfTheFirstSecond(main);
    ASSERT_TRUE(spectra.fgraph[3]->hasData());

    // The spectrum window's Print; all spectra cleared, channel 4, Preview and Close, then Print to a file.
    QStringList previewed, printed;
    QString chosenAfterPreview;
    QTimer::singleShot(0, [&] {
        preview& p = Form<preview>::get();
        EXPECT_FALSE(p.fft_all->isChecked());
        p.fft_sel->setCurrentIndex(p.fft_sel->findText("4"));
        QTimer::singleShot(0, [&] {
            preview_form& f = Form<preview_form>::get();
            previewed = pageTexts(f.vp);
            f.close_->click();
        });
        p.Command2->click();
        chosenAfterPreview = p.fft_sel->currentText();
        script->printerAnswers << ui::printToFile(path("spectrum.pdf"));
        p.print->click();
        printed = pageTexts(p.vp);
    });
    spectra.print_Click();
    dropUnloaded();
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_EQ(chosenAfterPreview.toStdString(), "4");
    EXPECT_EQ(printedChannel(path("spectrum.pdf")).toStdString(), "4");
    EXPECT_GT(previewed.size(), 10);
    EXPECT_EQ(printed.join('\n').toStdString(), previewed.join('\n').toStdString());
    keep(path("spectrum.pdf"), "spectrum-after-preview");

    // Channel 4 off while the dialog is open: closing the preview lists the others and selects the first.
    QTimer::singleShot(0, [&] {
        preview& p = Form<preview>::get();
        p.fft_sel->setCurrentIndex(p.fft_sel->findText("4"));
        eventData.channelOff[3] = true;
        QTimer::singleShot(0, [&] { Form<preview_form>::get().close_->click(); });
        p.Command2->click();
        chosenAfterPreview = p.fft_sel->currentText();
        script->printerAnswers << ui::printToFile(path("first.pdf"));
        p.print->click();
    });
    spectra.print_Click();
    EXPECT_EQ(chosenAfterPreview.toStdString(), "1");
    EXPECT_EQ(printedChannel(path("first.pdf")).toStdString(), "1");
}

TEST_F(PrintCommandTest, CancelledPrinterDialogPrintsNothingAndKeepsTheChoices)
{
    WithOrWithoutAnalysis::setEditionForTests(true);
    openFixtureEvent();
    preview& p = openDialog();
    choose(p);
    p.fft_sel->setCurrentIndex(2);
    const PrintChoices before = p.choices();
    QString title;
    bool toFile = false, selection = true, pageRange = true, currentPage = true;
    const QPrinter* printer = nullptr;
    script->printerAnswers << [&](QPrintDialog& d) {
        title = d.windowTitle();
        toFile = d.testOption(QAbstractPrintDialog::PrintToFile);
        selection = d.testOption(QAbstractPrintDialog::PrintSelection);
        pageRange = d.testOption(QAbstractPrintDialog::PrintPageRange);
        currentPage = d.testOption(QAbstractPrintDialog::PrintCurrentPage);
        printer = d.printer();
        return false;
    };
    p.print_Click();

    // The dialog as the command asks for it: on the device's own printer, no selection, range or current page.
    EXPECT_EQ(script->printerDialogsShown, 1);
    EXPECT_EQ(title, "Print");
    EXPECT_EQ(printer, &p.vp.printer());
    EXPECT_TRUE(toFile);
    EXPECT_FALSE(selection || pageRange || currentPage);
    // Nothing printed, nothing said, the dialog open with its choices.
    EXPECT_EQ(Form<preview>::ifLoaded(), &p);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.choices(), before);
    EXPECT_EQ(p.fft_sel->currentText(), "3");
    EXPECT_EQ(p.vp.itemCount(), 0);
    EXPECT_TRUE(pdfFiles().isEmpty());
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(script->busy());
}

TEST_F(PrintCommandTest, AcceptedPrintWritesThePageAndUnloadsTheDialog)
{
    zeq& main = openFixtureEvent();
    preview& p = openDialog();
    choose(p);
    p.bold->setChecked(true);
    script->printerAnswers << ui::printToFile(path("printed.pdf"));
    p.print_Click();

    EXPECT_FALSE(Form<preview>::loaded());
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(script->busy());
    ASSERT_EQ(pdfInfo(path("printed.pdf")).value("Pages"), "1");
    QStringList words;
    for (const PdfWord& w : pdfWords(path("printed.pdf")))
        words << w.text;
    for (const char* header : {"Harbour", "Tellurix", "Vibration", "Monitoring"})
        EXPECT_TRUE(words.contains(header)) << header;
    dropUnloaded();

    // The next File > Print loads the dialog afresh: the waveform layout chosen, the bold box clear.
    bool fresh = false;
    QTimer::singleShot(0, [&] {
        preview& q = Form<preview>::get();
        fresh = q.isVisible() && q.samplesOnly->isChecked() && !q.bold->isChecked();
        q.cancel_Click();
    });
    main.mPrint->trigger();
    EXPECT_TRUE(fresh);
}

TEST_F(PrintCommandTest, FailedPrintSaysWhyKeepsTheDialogAndTheNextPrintLaysOutTheSamePage)
{
    // A free text longer than the header has room for: where the header is cut shows where it ends.
    openFixtureEvent("Line one\r\nLine two\r\nLine three\r\nLine four\r\nLine five\r\nLine six\r\nLine seven");
    preview* p = &openDialog();
    choose(*p);
    script->printerAnswers << ui::printToFile(path("first.pdf"));
    p->print_Click();
    ASSERT_FALSE(Form<preview>::loaded());
    dropUnloaded();

    p = &openDialog();
    choose(*p);
    const PrintChoices chosen = p->choices();
    writeFile(path("regular"), "a file, not a folder");
    const struct {
        const char* what;
        std::function<bool(QPrintDialog&)> answer;
        const char* reason;
    } cases[] = {
        {"the file's folder is a regular file", ui::printToFile(path("regular/out.pdf")), "regular"},
        {"a device that does not start: no printer and no file",
         [](QPrintDialog& d) {
             d.printer()->setOutputFormat(QPrinter::PdfFormat);
             d.printer()->setOutputFileName(QString());
             return true;
         },
         "no printer to print to and no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script->messages.clear();
        script->printerAnswers << c.answer;
        p->print_Click();
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_TRUE(script->messages[0].text.contains(c.reason)) << script->messages[0].text.toStdString();
        EXPECT_EQ(script->messages[0].icon, ui::Icon::Exclamation);
        EXPECT_EQ(Form<preview>::ifLoaded(), p);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->choices(), chosen);
        EXPECT_EQ(pdfFiles(), QStringList({"first.pdf"}));
        EXPECT_EQ(readFile(path("regular")), "a file, not a folder");
        EXPECT_FALSE(script->busy());
    }

    // Print again from the same dialog: the page of the first print, word for word and place for place.
    script->messages.clear();
    script->printerAnswers << ui::printToFile(path("after.pdf"));
    p->print_Click();
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(Form<preview>::loaded());
    const QList<PdfWord> first = pdfWords(path("first.pdf"));
    EXPECT_GT(first.size(), 20);
    EXPECT_TRUE(sameWords(pdfWords(path("after.pdf")), first));
}

TEST_F(PrintCommandTest, PreviewRendersOncePerShowingAndPrintsWithoutClosing)
{
    openFixtureEvent();
    choose(openDialog());
    const QString log = path("preview.log");
    const ScopedEnv logging("TELLURIX_DEVICE_LOG", log);
    preview_form& f = showPreview();
    EXPECT_EQ(renderings(log), 1);
    EXPECT_GT(f.vp.itemCount(), 100);
    saveWindow(f, "waveform");

    // The pane replays the page for zooms, scrolls and repaints; a message box closing is no showing.
    zoomScrollAndCloseABox(f);
    EXPECT_EQ(renderings(log), 1);
    EXPECT_TRUE(f.vp.preview());

    // Print renders once more, for the file; the window stays.
    {
        const ScopedEnv headless("TELLURIX_PRINT_PDF", path("from-preview.pdf"));
        f.print_butt->click();
    }
    EXPECT_EQ(renderings(log), 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.vp.preview());
    EXPECT_EQ(pdfInfo(path("from-preview.pdf")).value("Pages"), "1");
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(script->busy());

    // The next showing previews again.
    f.hide();
    f.show();
    EXPECT_EQ(renderings(log), 3);
    EXPECT_TRUE(f.vp.preview());

    // With neither a printer nor a file, Print says what the device says; the window stays.
    f.vp.setDeviceName(QString());
    f.vp.setSecondText(QString());
    f.print_butt_Click();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.contains("no printer to print to and no file"))
        << script->messages[0].text.toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(script->busy());
}

TEST_F(PrintCommandTest, RenderingErrorIsReportedAndTheWindowStays)
{
    openFixtureEvent();
    choose(openDialog());
    preview_form& f = Form<preview_form>::get();
    // A left margin that puts the header's lines beyond what a position can hold.
    f.vp.setMargins(std::numeric_limits<std::int32_t>::max() - 100, 1080, 1080, 1080);
    f.show();
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.startsWith("The preview could not be made:\r\nOverflow"))
        << script->messages[0].text.toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(script->busy());
    // The next showing with sound margins previews.
    f.hide();
    f.vp.setMargins(1080, 1080, 1080, 1080);
    f.show();
    EXPECT_EQ(script->messages.size(), 1);
    EXPECT_GT(f.vp.itemCount(), 100);
}

TEST_F(PrintCommandTest, PpvzxPreviewOfALongEventAsksOncePerShowing)
{
    QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini"));
    zeq& main = showViewer();
    main.loadEventFile(writeEvent("long.tellurix", event(150'001, 4000, [](int ch, int i) {
                                      return std::int16_t(std::lround(300 * std::sin(i * 0.05 + ch)));
                                  })));
    extraGraph& ppvzx = Form<extraGraph>::get();
    ppvzx.nPeaks->setCurrentIndex(ppvzx.nPeaks->count() - 1);  // "all"
    preview& p = openDialog();
    p.only_ppv_zx->setChecked(true);
    script->messages.clear();
    const auto asked = [&] {
        return std::count_if(script->messages.begin(), script->messages.end(),
                             [](const ui::Message& m) { return m.text.startsWith("This operation might be slow."); });
    };
    preview_form& f = showPreview();
    EXPECT_EQ(asked(), 1);
    zoomScrollAndCloseABox(f);
    EXPECT_EQ(asked(), 1);
    f.hide();
    f.show();
    EXPECT_EQ(asked(), 2);
}

TEST_F(PrintCommandTest, SpectraPreviewAndAZoomedView)
{
    WithOrWithoutAnalysis::setEditionForTests(true);
    zeq& main = openFixtureEvent();
    frqForm& spectra = openSpectraOfTheFirstSecond(main);
    ASSERT_TRUE(spectra.fgraph[0]->hasData());

    // The spectrum window's Print sets the dialog up for spectra; its Preview shows them turned.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        preview& p = Form<preview>::get();
        p.fft_all->setChecked(true);
        QTimer::singleShot(0, [&] {
            preview_form& f = Form<preview_form>::get();
            shown = QTest::qWaitForWindowExposed(&f);
            EXPECT_EQ(f.vp.orientation(), 1);
            EXPECT_GT(f.vp.itemCount(), 100);
            saveWindow(f, "spectra");
            f.close_Click();
        });
        p.Command2->click();
        p.cancel_Click();
    });
    spectra.print_Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script->messages.isEmpty());
    dropUnloaded();

    // A waveform page zoomed in three times and scrolled to a third: the pane shows that part of the paper, the
    // traces' ink where the page has their points.
    preview& p = openDialog();
    p.fftPrint = false;
    choose(p);
    preview_form& f = showPreview();
    const double fitted = f.pane->zoomFactor();
    const QSizeF fittedPage = f.pane->pageRect().size();
    f.pane->setZoomFactor(fitted * 3);
    for (QScrollBar* bar : f.pane->findChildren<QScrollBar*>())
        bar->setValue(bar->maximum() / 3);
    QTest::qWait(1);
    EXPECT_DOUBLE_EQ(f.pane->zoomFactor(), 3 * fitted);
    const QRectF page = f.pane->pageRect();
    EXPECT_NEAR(page.width(), 3 * fittedPage.width(), 2);
    EXPECT_NEAR(page.height(), 3 * fittedPage.height(), 2);
    const QImage view = f.pane->viewport()->grab().toImage();
    EXPECT_EQ(view.size(), f.pane->viewport()->size());
    // The viewport lies inside the paper, away from its corner.
    EXPECT_LT(page.left(), 0);
    EXPECT_LT(page.top(), 0);
    const auto toView = [&](QPointF twips) {
        return QPointF(page.left() + twips.x() / f.vp.PageWidth() * page.width(),
                       page.top() + twips.y() / f.vp.PageHeight() * page.height());
    };
    int checked = 0, inked = 0;
    for (int i = 0; i < f.vp.itemCount(); ++i) {
        const PrintItem item = f.vp.item(i);
        if (item.kind != PrintItem::Kind::Lines || item.points.size() < 3)
            continue;
        for (qsizetype k = 0; k < item.points.size(); k += 5) {
            const QPoint at = toView(item.points[k]).toPoint();
            if (!view.rect().adjusted(3, 3, -3, -3).contains(at))
                continue;
            ++checked;
            bool ink = false;
            for (int dx = -2; dx <= 2 && !ink; ++dx)
                for (int dy = -2; dy <= 2 && !ink; ++dy)
                    ink = qGray(view.pixel(at + QPoint(dx, dy))) < 160;
            inked += ink ? 1 : 0;
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_EQ(inked, checked);
    saveWindow(f, "zoomed");
}

TEST_F(PrintCommandTest, PrintFromTheDialogAndFromThePreviewGiveTheSamePage)
{
    zeq& main = openFixtureEvent();
    // File > Print, the PPV/ZX box and channels 1 and 3 clicked as a user clicks them, then Print.
    const auto clickChoices = [](preview& p) {
        QTest::mouseClick(p.samplesAndInfo, Qt::LeftButton, {}, QPoint(4, p.samplesAndInfo->height() / 2));
        for (int i : {1, 3})
            p.channelOn[i]->click();
        ASSERT_TRUE(p.samplesAndInfo->isChecked());
        ASSERT_EQ(p.choices().channelOn, (std::array<int, 4>{1, 0, 1, 0}));
    };
    {
        const ScopedEnv headless("TELLURIX_PRINT_PDF", path("print-dialog.pdf"));
        QTimer::singleShot(0, [&] {
            preview& p = Form<preview>::get();
            clickChoices(p);
            p.print->click();
        });
        main.mPrint->trigger();
    }
    EXPECT_FALSE(Form<preview>::loaded());
    dropUnloaded();

    // The same choices, then Preview and the preview's Print; Close, and Cancel on the dialog.
    {
        const ScopedEnv headless("TELLURIX_PRINT_PDF", path("print-preview.pdf"));
        QTimer::singleShot(0, [&] {
            preview& p = Form<preview>::get();
            clickChoices(p);
            QTimer::singleShot(0, [&] {
                preview_form& f = Form<preview_form>::get();
                f.print_butt->click();
                f.close_->click();
            });
            p.Command2->click();
            p.cancel->click();
        });
        main.mPrint->trigger();
    }
    EXPECT_TRUE(script->messages.isEmpty());
    keep(path("print-dialog.pdf"), "print-dialog");
    keep(path("print-preview.pdf"), "print-preview");
    const QList<PdfWord> fromDialog = pdfWords(path("print-dialog.pdf"));
    EXPECT_GT(fromDialog.size(), 20);
    EXPECT_TRUE(sameWords(pdfWords(path("print-preview.pdf")), fromDialog));
}

}  // namespace
