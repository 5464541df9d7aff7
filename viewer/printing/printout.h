#pragma once
// Printing the print-options dialog's current choices for the loaded event, with no dialog shown: what its
// Print runs once the printer is chosen, and the way tests and headless runs print to a PDF file.
#include <QString>

namespace printing {

// Renders the choices onto the dialog's device in print mode, with the margins the dialog took when it loaded
// (a copy: the renderer's write-back of the body's top never reaches them). The dialog is loaded, not shown,
// when it is not. vb::Error when the device fails; nothing is reported as printed that was not.
void printCurrentChoices();

// The same into the PDF file `pdf`, whatever printer the device has; the device's printer and file are as
// before afterwards. The file is written whole or not at all: a failure leaves no file and an older one of
// that name untouched.
void printToPdf(const QString& pdf);

}  // namespace printing
