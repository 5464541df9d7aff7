#pragma once
// A printing test on the main window: a fixture event opened by the window's own loader, and the PDFs made
// kept with their pictures in TELLURIX_SCREENSHOTS for looking at.
#include "../mainwindow/mainwindowfixture.h"

#include "pdfcheck.h"

class frqForm;

class EventPrintTest : public MainWindowTest {
protected:
    // The damped sines with a harbour site's user information, and the header's company, supplement and free
    // text (up to 200 bytes); the main window shown at 900 x 680 with the sample "PPVZX.ini".
    zeq& openFixtureEvent(
        const QByteArray& freeText = "Measured for the harbour authority.\r\nSecond line of the free text.");
    // The event file written as `name` and opened so, in the main window shown at 900 x 680 with the sample
    // "PPVZX.ini".
    zeq& openEvent(const fixtures::EventFileSpec& spec, const QString& name);
    // The spectrum window of the span from 0.1 s to 1.1 s after the trigger, chosen through the main window's
    // handlers (reference, then cursor), then FRQ and Next; shown.
    static frqForm& openSpectraOfTheFirstSecond(zeq& main);
    // Copies the PDF to <TELLURIX_SCREENSHOTS>/<name>.pdf with its first page as <name>.png; nothing when unset.
    static void keep(const QString& pdf, const QString& name);

    // How a client reads the printout the dialog's device printed last: the labels and values of the info block
    // (with the printed channels' titles, unless none), inside the page's printable area, and with the PPV/ZX
    // diagram's plot area, where its markers may stand on one another.
    static PageReading reading(const std::array<int, 4>& channels, bool infoBlock, bool diagram);
    // One page, reading well.
    static void expectReadsWell(const QString& pdf, const PageReading& reading);
};
