#pragma once
// How the print device breaks a text into printed lines: at its own line breaks (CR LF, LF or CR), and at a
// box width. Pure functions over a width measure, so fonts and fixed test metrics lay out alike.
#include <QString>
#include <QStringList>
#include <functional>

namespace printtext {

using Measure = std::function<double(const QString&)>;

// The lines of a text at its own breaks; an empty text is one empty line, a break at the end adds an empty line.
QStringList splitLines(const QString& text);

// The lines of a text wrapped to `width`: at its own breaks, then after the last blank that still fits, and
// where a single word is wider than the box, after the last character that fits (at least one per line).
// Blanks at a wrap are dropped. A width of 0 or less wraps nothing.
QStringList wrapLines(const QString& text, double width, const Measure& measure);

}  // namespace printtext
