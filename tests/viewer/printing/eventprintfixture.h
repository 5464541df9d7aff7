#pragma once
// A printing test on the main window: a fixture event opened by the window's own loader, and the PDFs made
// kept with their pictures in TELLURIX_SCREENSHOTS for looking at.
#include "../mainwindow/mainwindowfixture.h"

class frqForm;

class EventPrintTest : public MainWindowTest {
protected:
    // The damped sines with a harbour site's user information, and the header's company, supplement and free
    // text (up to 200 bytes); the main window shown at 900 x 680 with the sample "PPVZX.ini".
    zeq& openFixtureEvent(
        const QByteArray& freeText = "Measured for the harbour authority.\r\nSecond line of the free text.");
    // The spectrum window of the span from 0.1 s to 1.1 s after the trigger, chosen through the main window's
    // handlers (reference, then cursor), then FRQ and Next; shown.
    static frqForm& openSpectraOfTheFirstSecond(zeq& main);
    // Copies the PDF to <TELLURIX_SCREENSHOTS>/<name>.pdf with its first page as <name>.png; nothing when unset.
    static void keep(const QString& pdf, const QString& name);
};
