#pragma once
// Printed texts that must stay whole: names, values and numbers that a reader takes word by word. They are
// broken only at blanks, and a word or line wider than its place is drawn smaller rather than split, so that
// no part of it reads as a value of its own. Generic over the device: it needs TextWidth, TextBox, FontBold and
// a painter in twips, so the page renderer and the PPV/ZX drawing share it without linking each other.
#include "platform/printrecording.h"
#include "platform/printtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>

namespace render {

using TextMeasure = std::function<double(const QString&)>;

// The smallest a text is drawn, as a part of the print face's size; a text that needs less is cut there.
constexpr double smallestTextScale = 0.5;

// The lines of a text at its own breaks (CR LF, LF or CR), each wrapped at blanks only: a line holds as many
// whole words as fit `width`, and a word wider than that stands alone on its line. Blanks at a wrap are dropped.
inline QStringList wrapAtBlanks(const QString& text, double width, const TextMeasure& measure)
{
    QStringList lines;
    for (const QString& line : printtext::splitLines(text)) {
        if (measure(line) <= width) {
            lines << line;
            continue;
        }
        QString current;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (current.isEmpty() || measure(longer) <= width) {
                current = longer;
                continue;
            }
            lines << current;
            current = word;
        }
        lines << current;
    }
    return lines;
}

// One line fitted to a width: the part of the print face's size it is drawn at (1 when it fits), and the text,
// which is cut only where even the smallest size is too wide; a cut text ends in "…", so it does not read as
// a shorter value.
struct FittedLine {
    QString text;
    double scale = 1;
};

inline FittedLine fitLine(const QString& text, double width, const TextMeasure& measure)
{
    const double full = measure(text);
    if (full <= width || full <= 0)
        return {text, 1};
    if (full * smallestTextScale <= width)
        return {text, width / full};
    const QString ellipsis(QChar(0x2026));
    qsizetype keep = text.size() - 1;
    while (keep > 0 && measure(text.left(keep) + ellipsis) * smallestTextScale > width)
        --keep;
    return {text.left(keep) + ellipsis, smallestTextScale};
}

// A line drawn smaller: at `scale` of the print face, on the baseline a full-sized line at y has, from x.
template <class Device>
void printScaledLine(Device& dev, const QString& text, double x, double y, double scale)
{
    const QFont font = PrintRecording::font(dev.FontBold());
    QPainter& painter = dev.painter();
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.translate(x, y + QFontMetricsF(font).ascent());
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

// One line of text that stays on its line, in a place from x, `width` wide, top at y: drawn at full size when it
// fits, else smaller (and cut only beyond the smallest size).
template <class Device>
void printLine(Device& dev, const QString& text, double x, double y, double width)
{
    if (text.isEmpty())
        return;
    const TextMeasure measure = [&dev](const QString& s) { return dev.TextWidth(s); };
    const FittedLine fitted = fitLine(text, width, measure);
    if (fitted.scale == 1)
        dev.TextBox(text, x, y, width, 0);  // wide enough for the text: the device's wrapping never breaks it
    else
        printScaledLine(dev, fitted.text, x, y, fitted.scale);
}

}  // namespace render
