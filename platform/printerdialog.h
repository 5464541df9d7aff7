#pragma once
// The printer dialog of the ui seam: the system's QPrintDialog on a print device's own printer, so the
// printer or PDF file the user picks is the one printed to. The backend runs it; tests answer it through
// ui::ScriptedBackend::printerAnswers. When TELLURIX_PRINT_PDF names a file, every printer dialog is answered
// without showing, accepted with that PDF file: the seam for runs with nobody at the screen.
#include <QString>
#include <functional>
#include <memory>

class PrintDevice;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace ui {

// What the callers ask of the dialog, as the flag values they pass.
enum PrinterDialogFlag : int {
    printerNoSelection = 4,     // no "selection" choice
    printerNoPageNumbers = 8,   // no page range or current-page choice
    printerReturnDevice = 256,  // the printer picked becomes the device's: always so here
};

// The dialog with the caller's title and flags. Printing to a file is always offered, so a system without
// printers can still print to PDF.
std::unique_ptr<QPrintDialog> makePrinterDialog(QPrinter& printer, const QString& title, int flags,
                                                QWidget* parent = nullptr);

// Shows the dialog on the device's printer; false when the user cancels. With TELLURIX_PRINT_PDF set, the
// device prints to that file and nothing is shown.
bool choosePrinter(PrintDevice& device, const QString& title, int flags, QWidget* parent = nullptr);

// The file TELLURIX_PRINT_PDF names; empty when it is not set.
QString headlessPrintFile();
// A print that asks for no printer (the preview window's) goes to the file TELLURIX_PRINT_PDF names, too:
// the device prints there when it is set, and true; otherwise the device stays as it is, and false.
bool useHeadlessPrintFile(PrintDevice& device);

// A scripted answer that picks a PDF file, as a user choosing to print to that file, and accepts.
std::function<bool(QPrintDialog&)> printToFile(const QString& pdf);

}  // namespace ui
