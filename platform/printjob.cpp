/*
 * Carries a print job from its first page to commit or abort, painting to a printer or to a PDF
 * held in memory. The constructor chooses the route, and a set pdf_ tells the later methods which
 * one it was. open_ is true from a successful begin until the job ends, so the destructor aborts
 * just the jobs that were left open.
 */
#include "platform/printjob.h"

#include "platform/atomicfile.h"
#include "platform/printdevice.h"
#include "platform/vberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

PrintJob::PrintJob(PrintDevice& device) : printer_(device.printer())
{
    QPaintDevice* paintDevice = &printer_;
    if (printer_.outputFormat() == QPrinter::PdfFormat) {
        file_ = printer_.outputFileName();
        if (file_.isEmpty())
            throw vb::Error(vb::errPrinter,
                            QStringLiteral("There is no printer to print to and no file named for the printout."));
        pdfBytes_.open(QIODevice::WriteOnly);
        pdf_ = std::make_unique<QPdfWriter>(&pdfBytes_);
        // The paper and resolution the device lays out for; the painter starts at the paper's corner.
        QPageLayout layout = printer_.pageLayout();
        layout.setMode(QPageLayout::FullPageMode);
        pdf_->setPageLayout(layout);
        pdf_->setResolution(printer_.resolution());
        pdf_->setCreator(QCoreApplication::applicationName());
        pdf_->setTitle(QFileInfo(file_).completeBaseName());
        paintDevice = pdf_.get();
    }
    if (!painter_.begin(paintDevice))
        throw vb::Error(vb::errPrinter, QStringLiteral("The printout to %1 could not be started.").arg(target()));
    open_ = true;
    // Turns twips into device dots: at 1200 dpi the factor is 1200 / 1440, so 1440 twips cover
    // 1200 dots, one inch.
    painter_.scale(paintDevice->logicalDpiX() / 1440.0, paintDevice->logicalDpiY() / 1440.0);
}

PrintJob::~PrintJob()
{
    if (open_)
        abort();
}

QString PrintJob::target() const
{
    return file_.isEmpty() ? QStringLiteral("the printer %1").arg(printer_.printerName())
                           : QDir::toNativeSeparators(file_);
}

void PrintJob::newPage()
{
    const bool started = pdf_ ? pdf_->newPage() : printer_.newPage();
    if (!started)
        throw vb::Error(vb::errPrinter, QStringLiteral("No further page could be started on %1.").arg(target()));
    // Counted after success only; the count starts at 1 because begin already opens the first
    // page.
    ++pages_;
}

void PrintJob::commit()
{
    if (!open_)
        throw vb::Error(vb::errPrinter, QStringLiteral("The printout to %1 was already ended.").arg(target()));
    // Cleared before anything below can throw, so the destructor does not abort a job whose
    // painter has already ended.
    open_ = false;
    const bool ended = painter_.end();
    if (pdf_) {
        pdf_.reset();  // completes the file's last page and its trailer
        // This text stands when the painter failed to end, as the write is then skipped and sets
        // no error.
        QString error = QStringLiteral("the PDF could not be completed");
        if (!ended || !atomicfile::write(file_, pdfBytes_.data(), &error))
            throw vb::Error(vb::errPathFileAccess,
                            QStringLiteral("The printout could not be written to %1: %2").arg(target(), error));
        return;
    }
    if (!ended || printer_.printerState() == QPrinter::Error)
        throw vb::Error(vb::errPrinter, QStringLiteral("The printout could not be sent to %1.").arg(target()));
}

void PrintJob::abort()
{
    if (!open_)
        return;
    open_ = false;
    // The printer is aborted before the painter ends, since ending an active job normally would
    // submit it.
    if (!pdf_)
        printer_.abort();
    painter_.end();
    pdf_.reset();
    pdfBytes_.close();
}
