#pragma once
// Reading the standards file "PPVZX.ini" into the diagram's model, without any window, and the standard the
// diagram works with.
#include "viewer/ppvzx/extragraph_.h"

#include <QString>
#include <vector>

namespace extraGraph_ {

// What one "PPVZX.ini" holds: the tick values of both axes and its standards in file order.
struct PpvzxFile {
    std::vector<double> xLabelValues;
    std::vector<double> yLabelValues;
    std::vector<PpvzxStandard> ppvzxStandards;
};

// Reads the axis labels (default "1,100" each) and every section but "general" as a standard with its unit,
// scales and limit lines. A missing file gives the default labels and no standard. The file is read once and
// parsed once, so the time grows with its length alone. Labels, units and scales are read as the ini layer
// reads them (cut at its length, its error text asked about); the limit lines are read whole, whatever their
// length. Leaves the ini layer's current read file on path.
PpvzxFile readPpvzxFile(const QString& path);

// The entry to select for the stored standard name: the first standard named exactly so, else 0; -1 when
// there is no standard.
int storedStandardIndex(const std::vector<PpvzxStandard>& standards, const QString& stored);

// The standard the diagram uses while the file has none: unit "mm/s", log axes, no limit lines.
const PpvzxStandard& neutralStandard();
// The selected standard of the model, or the neutral one when nothing is selected.
const PpvzxStandard& selectedStandard();

}  // namespace extraGraph_
