#pragma once
// Printing a window's image, as the windows' print buttons do: one page on the device's printer, or the PDF
// file its second text names when there is no printer.
class PrintDevice;
class QWidget;

// The image at its size on the screen (15 twips a pixel), made smaller to fit inside the margins when it is
// larger, at the top-left margin corner. vb::Error when it cannot be printed (no printer and no file, a file
// that cannot be written).
void printWindowImage(QWidget& window, PrintDevice& device);

// The image on the system's default printer, as a window's print button prints it. Without a default printer,
// or when printing fails, a message box says so and nothing is printed; true when the page went out.
bool printWindowOnDefaultPrinter(QWidget& window);
