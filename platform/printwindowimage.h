#pragma once
// Printing a window's image, as the windows' print buttons do: one page on the device's printer, or the PDF
// file its second text names when there is no printer.
class PrintDevice;
class QWidget;

// The image at its size on the screen (15 twips a pixel), made smaller to fit inside the margins when it is
// larger, at the top-left margin corner. vb::Error when it cannot be printed (no printer and no file, a file
// that cannot be written).
void printWindowImage(QWidget& window, PrintDevice& device);
