#pragma once
// Module extraGraph_: the PPV/ZX standards of "PPVZX.ini" (read only) and the PPV/ZX window's own settings in
// "extraGraph.ini". Velocities are held in mm/s: limit lines of a standard in another unit are converted.
#include <QString>
#include <array>
#include <vector>

#include "viewer/settings/ini.h"  // extraGraph_::extractCommaElem

namespace extraGraph_ {

struct PpvzxPoint {
    double x = 0;  // frequency, Hz
    double y = 0;  // velocity, mm/s
};

struct PpvzxStandard {
    QString name;  // the section name as written
    QString unit = QStringLiteral("mm/s");
    bool xLogScale = true;
    bool yLogScale = true;
    std::vector<std::vector<PpvzxPoint>> limitLines;  // up to 100, in key order
};

// The kept peaks of one channel: entry k of highAmps (mm/s) belongs to entry k of highAmpFrqs (Hz).
struct PeakLists {
    std::vector<double> highAmps;
    std::vector<double> highAmpFrqs;
};

// Filled each time the PPV/ZX window loads; the standards are in the order of the window's standard list.
struct State {
    QString extraGraphIniPath;
    QString ppvzxIniPath;
    std::vector<double> xLabelValues;
    std::vector<double> yLabelValues;
    std::vector<PpvzxStandard> ppvzxStandards;
    int selectedStandard = -1;  // the entry selected in the window's standard list; -1 while it has none
    // Drawable size of the plot area in twips: the window keeps it from its inner picture on screen, and the
    // printing sets it from the page rectangle.
    double innerWidth = 0;
    double innerHeight = 0;
    std::array<PeakLists, 4> peaks;  // per channel, replaced by every peak collection
};
State& state();

// The numbers of a comma list: the first element always, then the following ones up to an empty one.
std::vector<double> commaListNumbers(QString list);

// Reads the axis labels and the standards of "PPVZX.ini" into the model and returns the index of the standard
// stored in "extraGraph.ini" among them; the selection itself is left to the caller.
int readStandards();
// Applies the window's stored geometry, reads the axis labels and the standards, fills the standard list and
// selects the stored standard.
void readPPVZXini();
// Writes the selected standard and the window's geometry to "extraGraph.ini".
void saveExtraGraphIni();

}  // namespace extraGraph_
