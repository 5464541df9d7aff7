#pragma once
// A printed page read as a client reads it, from the PDF's words (pdftotext -bbox): no word printed over
// another, none outside the printable area, and labels with their values: each label whole in its column,
// each value whole on its label's row, the nearest word to the label's right. Words are compared character for
// character, as a search of the page would find them.
#include "printtools.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

struct PrintedRows {
    QString labels;  // lines as the page prints them, CR LF between them
    QString values;  // line i is the value of label line i
};

struct PageReading {
    QRectF printable;     // points: where every word must lie
    QList<QRectF> plots;  // points: the plotted markers inside these may stand on one another
    QList<PrintedRows> rows;
};

// The printable area of a page in points: inside the margins (twips), except that the bottom margin down to a
// quarter inch above the paper's edge holds the version, caption and event lines.
QRectF printableArea(double pageWidth, double pageHeight, double left, double top, double right, double bottom);

// What a reader would stumble over on a page of the PDF, one text each; empty when the page reads well. Only
// words that show count: a word a clip cuts away entirely leaves no ink on the page.
QStringList readingFaults(const QString& pdf, const PageReading& reading, int page = 1);
