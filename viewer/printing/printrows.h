#pragma once
// Labels and their values in two columns of a printed page, each value on its own label's row: the info block's
// sample and user information and the channels' titles. A label wider than its column is wrapped at blanks and
// its row grows with it; a value stays on one line, drawn smaller where it is too wide, so it never moves another.
#include <QString>
#include <vector>

class PrintDevice;

namespace print_to_vs {

struct RowColumns {
    double labelX = 0, labelWidth = 0;
    double valueX = 0, valueWidth = 0;
};

// Where each row begins below the first one's top, and after the last the height of all rows: row i holds line i
// of the labels and of the values, as many lines high as its label needs (one at least).
std::vector<double> rowTops(const PrintDevice& dev, const QString& labels, const QString& values,
                            const RowColumns& columns);

// Prints the rows from y down and returns their height.
double printRows(PrintDevice& dev, const QString& labels, const QString& values, const RowColumns& columns, double y);

}  // namespace print_to_vs
