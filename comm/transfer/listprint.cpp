#include "comm/transfer/listprint.h"

#include "platform/printdevice.h"
#include "platform/printjob.h"
#include "platform/printrecording.h"

#include <QFontMetricsF>
#include <QPainter>

namespace listprint {

QString headerLine()
{
    const struct {
        int column;
        const char* word;
    } words[] = {{0, "SN"}, {5, "Event"}, {12, "Date"}, {26, "Time"},    {39, "V"},
                 {46, "L"}, {55, "T"},    {63, "Mic"},  {74, "Filename"}};
    QString line;
    for (const auto& w : words)
        line = line.leftJustified(w.column, QLatin1Char(' ')) + QLatin1String(w.word);
    return line;
}

QStringList wrapLine(const QString& line, double width, const std::function<double(const QString&)>& textWidth)
{
    QStringList printed;
    QString rest = line;
    qsizetype indent = 0;
    while (!rest.isEmpty()) {
        const QString text = QString(indent, QLatin1Char(' ')) + rest;
        const qsizetype least = indent + 1;
        // The longest start of the text that fits, found by halving: one measure per halving, not per character.
        qsizetype take = text.size();
        if (textWidth(text) > width) {
            qsizetype fits = least - 1, tooWide = text.size();  // fits may be no character at all
            while (tooWide - fits > 1) {
                const qsizetype middle = fits + (tooWide - fits) / 2;
                if (textWidth(text.left(middle)) <= width)
                    fits = middle;
                else
                    tooWide = middle;
            }
            take = std::max(fits, least);
            // A character made of two code units stays whole.
            if (take < text.size() && text.at(take).isLowSurrogate())
                take += take - 1 >= least ? -1 : 1;
        }
        printed << text.left(take);
        rest = text.mid(take);
        indent = continuationIndent;
    }
    return printed;
}

QFont listFont()
{
    // The print device's own face at 10 points, sized in twips as its texts are.
    return PrintRecording::font(false);
}

void printList(PrintDevice& device, const QStringList& rows)
{
    PrintJob job(device);  // abandoned by its destructor if anything below fails
    QPainter& painter = job.painter();
    const QFont font = listFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Widths and positions in twips alike: the text measure, the page and its margins.
    const double left = device.marginLeft();
    const double top = device.marginTop();
    const double width = device.pageWidth() - left - device.marginRight();
    const double bottom = device.pageHeight() - device.marginBottom();
    const auto textWidth = [&](const QString& text) { return metrics.horizontalAdvance(text); };

    double y = top;
    const auto print = [&](const QString& text) {
        if (y > top && y + metrics.height() > bottom) {
            job.newPage();
            y = top;
        }
        painter.drawText(QPointF(left, y + metrics.ascent()), text);
        y += metrics.lineSpacing();
    };
    print(headerLine());
    print(QString());
    for (const QString& row : rows)
        for (const QString& line : wrapLine(row, width, textWidth))
            print(line);
    job.commit();
}

}  // namespace listprint
