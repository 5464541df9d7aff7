/*
 * Cuts a text at its own breaks first and wraps each piece by itself, so a wrap never joins two
 * source lines. While wrapping it tries the whole rest, then the longest run of words, then single
 * characters. The measure judges whole candidate strings, not summed character widths.
 */
#include "platform/printtext.h"

namespace printtext {

namespace {

bool fits(const Measure& measure, const QString& s, double width)
{
    return measure(s) <= width;
}

// The longest run from `start` that fits and ends before a blank, or -1 when not even the first word fits.
qsizetype lastWordEnd(const QString& line, qsizetype start, double width, const Measure& measure)
{
    qsizetype best = -1;
    for (qsizetype end = start + 1; end <= line.size(); ++end) {
        // A run of blanks counts as one end, at its first blank: "ab  cd" ends at 2 and 6.
        const bool wordEnds = end == line.size() || (line.at(end) == u' ' && line.at(end - 1) != u' ');
        if (!wordEnds)
            continue;
        // Stopping here relies on a longer run never measuring narrower than a shorter one.
        if (!fits(measure, line.mid(start, end - start), width))
            break;
        best = end;
    }
    return best;
}

// The most characters from `start` that fit, at least one, never splitting a surrogate pair.
qsizetype lastCharacterEnd(const QString& line, qsizetype start, double width, const Measure& measure)
{
    auto next = [&](qsizetype i) { return i + (line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1); };
    // The first character is taken unmeasured, so wrapOne moves forward even in a box narrower
    // than it.
    qsizetype end = next(start);
    while (end < line.size() && fits(measure, line.mid(start, next(end) - start), width))
        end = next(end);
    return end;
}

void wrapOne(const QString& line, double width, const Measure& measure, QStringList& out)
{
    if (width <= 0 || fits(measure, line, width)) {
        out << line;
        return;
    }
    qsizetype start = 0;
    while (start < line.size()) {
        if (fits(measure, line.mid(start), width)) {
            out << line.mid(start);
            return;
        }
        qsizetype end = lastWordEnd(line, start, width, measure);
        if (end < 0)
            end = lastCharacterEnd(line, start, width, measure);
        out << line.mid(start, end - start);
        start = end;
        // Blanks at the end of the line are used up too and yield no extra empty line.
        while (start < line.size() && line.at(start) == u' ')
            ++start;
    }
}

}  // namespace

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // The pair is one break: "a\r\nb" gives "a" and "b".
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

QStringList wrapLines(const QString& text, double width, const Measure& measure)
{
    QStringList lines;
    for (const QString& line : splitLines(text))
        wrapOne(line, width, measure, lines);
    return lines;
}

}  // namespace printtext
