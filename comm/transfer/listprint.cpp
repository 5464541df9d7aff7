#include "comm/transfer/listprint.h"

namespace listprint {

QString headerLine()
{
    const struct {
        int column;
        const char* word;
    } words[] = {{0, "SN"}, {5, "Event"}, {12, "Date"}, {26, "Time"}, {39, "V"},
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

}  // namespace listprint
