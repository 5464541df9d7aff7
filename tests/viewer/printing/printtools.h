#pragma once
// What the printing tests read back: a device's page rendered to an image, and a PDF file through
// poppler-utils (pdfinfo, pdftotext -bbox, pdftoppm).
#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

class PrintDevice;

// The device's page on an image of the given resolution, white where nothing is drawn.
QImage renderPage(const PrintDevice& device, int dotsPerInch);
bool isInk(QRgb pixel);  // anything clearly darker than white

struct PdfWord {
    QString text;
    QRectF box;  // points from the page's top-left corner
    int page = 1;
};
QList<PdfWord> pdfWords(const QString& pdf);
QString pdfText(const QString& pdf);                 // the text as pdftotext reads it, as a reader would search it
QMap<QString, QString> pdfInfo(const QString& pdf);  // "Pages" -> "1", "Page size" -> "595 x 842 pts (A4)", …
QImage pdfPage(const QString& pdf, int dotsPerInch, int page = 1);  // rendered by pdftoppm

// An environment variable set for a scope (unset for an empty value); what was there before comes back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};
