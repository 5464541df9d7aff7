/*
 * Settles where a device prints, either by a dialog or, for runs with nobody at the screen, by a
 * PDF file named in the environment. choosePrinter tries the environment first and builds a dialog
 * only when that names nothing.
 */
#include "platform/printerdialog.h"

#include "platform/printdevice.h"
#include "platform/ui.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

std::unique_ptr<QPrintDialog> makePrinterDialog(QPrinter& printer, const QString& title, int flags, QWidget* parent)
{
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setWindowTitle(title);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    // Flags are tested bit by bit: 12 (4 + 8) takes away the selection, page range and
    // current-page choices, while 256 changes nothing here.
    dialog->setOption(QAbstractPrintDialog::PrintSelection, !(flags & printerNoSelection));
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, !(flags & printerNoPageNumbers));
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, !(flags & printerNoPageNumbers));
    return dialog;
}

QString headlessPrintFile()
{
    return qEnvironmentVariable("TELLURIX_PRINT_PDF");
}

bool useHeadlessPrintFile(PrintDevice& device)
{
    const QString pdf = headlessPrintFile();
    if (pdf.isEmpty())
        return false;
    device.setDeviceName(QString());
    device.setSecondText(pdf);
    return true;
}

bool choosePrinter(PrintDevice& device, const QString& title, int flags, QWidget* parent)
{
    if (useHeadlessPrintFile(device))
        return true;
    // The dialog works on the device's own QPrinter, so a pick needs no copying back.
    const auto dialog =
        makePrinterDialog(device.printer(), title, flags, parent ? parent : QApplication::activeWindow());
    return backend().runPrinterDialog(*dialog);
}

std::function<bool(QPrintDialog&)> printToFile(const QString& pdf)
{
    // The path is captured by value because the answer may run after the caller's string is gone.
    return [pdf](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        return true;
    };
}

}  // namespace ui
