#pragma once
// The printed saved-file list: its column head and the breaking of a row that is wider than the page.
#include <QString>
#include <QStringList>
#include <functional>

namespace listprint {

constexpr int continuationIndent = 87;  // blanks before each continuation line: it starts under the file name

// The column head, 82 characters: SN, Event, Date, Time, V, L, T, Mic and Filename over their columns.
QString headerLine();

// One row broken into the printed lines that fit `width`, measured by `textWidth` in the same unit. The first
// line starts with the row; each further line is 87 blanks and as much of the rest as fits. Every line carries
// at least one character of the row, so a page narrower than the indent still comes to an end, and no character
// is lost. `textWidth` must not shrink as a text grows.
QStringList wrapLine(const QString& line, double width, const std::function<double(const QString&)>& textWidth);

}  // namespace listprint
