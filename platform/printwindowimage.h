#pragma once
// Printing a window's image, as the windows' print buttons do: one page on the device's printer, or the PDF
// file its second text names when there is no printer.
#include <QString>

class PrintDevice;
class QWidget;

// The image at its size on the screen (15 twips a pixel), made smaller to fit inside the margins when it is
// larger, at the top-left margin corner. vb::Error when it cannot be printed (no printer and no file, a file
// that cannot be written).
void printWindowImage(QWidget& window, PrintDevice& device);

// The messages of printWindowOnDefaultPrinter, in the user's language: noPrinter stands alone; notPrinted is
// followed by the printer's name in quotes and a colon, a line break and the reason.
struct WindowPrintTexts {
    QString noPrinter = QStringLiteral("There is no default printer: the window was not printed.");
    QString notPrinted = QStringLiteral("The window could not be printed on");
};

// The image on the system's default printer, as a window's print button prints it; with TELLURIX_PRINT_PDF set,
// in the PDF file it names, as every print that asks for no printer. Without a default printer, or when printing
// fails, a message box says so and nothing is printed; true when the page went out.
bool printWindowOnDefaultPrinter(QWidget& window, const WindowPrintTexts& texts = {});
