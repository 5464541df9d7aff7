#pragma once
// A print job on a print device's printer, or on the PDF file its second text names when it has no printer,
// for callers that paint their own pages. The painter draws in twips from the paper's corner; newPage starts
// another page. Nothing is printed until commit: a PDF is made in memory and written whole by the atomic
// writer, so a failure leaves no file and an older one of that name untouched. A job that is destroyed
// without commit is aborted.
#include <QBuffer>
#include <QPainter>
#include <QString>
#include <memory>

class PrintDevice;
class QPdfWriter;
class QPrinter;

class PrintJob {
public:
    // vb::Error when there is neither a printer nor a file to print to, or the painter does not start.
    explicit PrintJob(PrintDevice& device);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    QPainter& painter() { return painter_; }
    void newPage();  // vb::Error when the device refuses another page
    int pageCount() const { return pages_; }
    // Sends the pages to the printer or writes the PDF file; vb::Error when that fails.
    void commit();
    void abort();

private:
    QString target() const;

    QPrinter& printer_;
    QString file_;  // the PDF file; empty when printing to a printer
    QBuffer pdfBytes_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    int pages_ = 1;
    bool open_ = false;
};
