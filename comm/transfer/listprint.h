#pragma once
// The printed saved-file list: its column head, the breaking of a row that is wider than the page, and the
// printout itself over as many pages as the rows need.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class PrintDevice;

namespace listprint {

constexpr int continuationIndent = 87;  // blanks before each continuation line: it starts under the file name

// The column head, 82 characters: SN, Event, Date, Time, V, L, T, Mic and Filename over their columns.
QString headerLine();

// One row broken into the printed lines that fit `width`, measured by `textWidth` in the same unit. The first
// line starts with the row; each further line is 87 blanks and as much of the rest as fits. Every line carries
// at least one character of the row, so a page narrower than the indent still comes to an end, and no character
// is lost. `textWidth` must not shrink as a text grows.
QStringList wrapLine(const QString& line, double width, const std::function<double(const QString&)>& textWidth);

// The list's printer font: the printer's own proportional face at 10 points, so a continuation line holds
// a good part of a path; the columns align as closely as the rows' blank-padded texts allow. Sized in twips for
// a painter that draws in twips.
QFont listFont();

// Prints the column head, an empty line and the rows on the device's printer, or on the PDF file its second text
// names: each row wrapped to the width between the margins, a new page before a line would pass the bottom
// margin. vb::Error when the printout fails; it is then abandoned, nothing printed and no file written.
void printList(PrintDevice& device, const QStringList& rows);

}  // namespace listprint
