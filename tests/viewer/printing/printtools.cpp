/*
 * Gives the printing tests images and text to compare. renderPage() paints a device's page
 * straight onto an image, while the PDF functions run a poppler tool through run() and convert its
 * output. A tool that fails marks the test as failed but does not stop it, so callers may go on
 * with empty results.
 */
#include "printtools.h"

#include "platform/printdevice.h"

#include <QColor>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Waits without a time limit; a program that cannot be started gives false here and so fails
    // the expectation too.
    const bool finished = p.waitForFinished(-1);
    EXPECT_TRUE(finished && p.exitCode() == 0)
        << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

}  // namespace

QImage renderPage(const PrintDevice& device, int dotsPerInch)
{
    // Page sizes are in twips, 1440 to the inch: at 144 dots per inch the scale is 0.1, and a
    // width of 11900 becomes 1190 pixels.
    const double scale = dotsPerInch / 1440.0;
    QImage image(int(device.pageWidth() * scale), int(device.pageHeight() * scale), QImage::Format_RGB32);
    // The painter takes its resolution from the image, and fonts sized in points follow it, so
    // this must be set before the painter is made.
    image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    device.render(painter);
    return image;
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 200;
}

QList<PdfWord> pdfWords(const QString& pdf)
{
    const QString html = QString::fromUtf8(run("pdftotext", {"-bbox", pdf, "-"}));
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    // Piece 0 is what stands before the first page, so the index of each later piece is its page
    // number, counted from 1.
    const QStringList pages = html.split(QStringLiteral("<page "));
    for (int page = 1; page < pages.size(); ++page) {
        for (auto it = word.globalMatch(pages.at(page)); it.hasNext();) {
            const auto m = it.next();
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            QString text = m.captured(5);
            // The ampersand comes last: replaced first, it would turn &amp;lt; into &lt; and then
            // into <, though the word on the page is &lt;.
            text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
            words.append({text, box, page});
        }
    }
    return words;
}

QString pdfText(const QString& pdf)
{
    return QString::fromUtf8(run("pdftotext", {pdf, "-"}));
}

QMap<QString, QString> pdfInfo(const QString& pdf)
{
    QMap<QString, QString> info;
    for (const QString& line : QString::fromUtf8(run("pdfinfo", {pdf})).split('\n')) {
        // Only the first colon separates, so a value may hold colons itself, as a time of day
        // does.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

QImage pdfPage(const QString& pdf, int dotsPerInch, int page)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath("page");
    run("pdftoppm", {"-png", "-r", QString::number(dotsPerInch), "-f", QString::number(page), "-l",
                     QString::number(page), "-singlefile", pdf, stem});
    // With -singlefile the tool adds no page number to the name. The image is loaded before the
    // temporary folder is removed on return.
    return QImage(stem + ".png");
}

// Only the pointer to the name is kept, so the string must outlive this object, as a literal does.
ScopedEnv::ScopedEnv(const char* name, const QString& value)
    : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

ScopedEnv::~ScopedEnv()
{
    // qgetenv gives an empty array for an unset and for an empty variable alike; wasSet_ tells
    // them apart.
    if (wasSet_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}
