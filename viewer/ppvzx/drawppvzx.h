#pragma once
// Drawing the PPV/ZX diagram: one routine lays the diagram out in twips from its diagram area and, for a
// printout, sends every item to the print device at the same place. The screen and the page share the layout;
// only the device measures its own texts.
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>

#include "viewer/ppvzx/diagram.h"
#include "viewer/ppvzx/passmessages.h"

class PrintDevice;

namespace extraGraph_ {

// Draws the PPV/ZX window's diagram (the window is loaded first when it is not): its items from its diagram
// area `ppvzxOuter`, and with toPrinter also onto target, which may lie anywhere on the page. The axes, peaks
// and standard come from the model; the window's channel boxes choose the channels, and `paper` the
// channels printed. The pass's messages are shown after it, each distinct text once.
void drawPPVZX(bool toPrinter, PrintDevice* target = nullptr, const DiagramPaper& paper = {});

// What one pass reads besides the model and the items.
struct DiagramSource {
    std::array<int, 4> channelOn{};                   // the window's channel boxes: 0 off, 1 on, 2 grayed (drawn too)
    std::array<int, 4> colour{};                      // the channels' trace colours, 0x00BBGGRR: of the edge marks
    std::function<QSizeF(const QString&)> labelSize;  // a label's size in twips on the screen
    double px = 15;                                   // twips of a screen pixel
    double py = 15;
};

// One pass: axis titles, plot area and frame, both axes, then the points and limit lines. target null: the
// items only. Values the axis mapping cannot place are left out, with one message per axis in messages.
void drawDiagram(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target, const DiagramPaper& paper,
                 PassMessages& messages);
// The last stage: hides every marker, places the markers of the drawn channels (a peak beyond the axes at the
// plot area's edge, with a mark pointing out) and the standard's limit lines; on paper cut to the plot area, as
// the window's plot area cuts them.
void drawPointsAndLimitLines(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target,
                             const DiagramPaper& paper, PassMessages& messages);

// The messages for values left out, naming the axis and the file to check.
QString unplacedOnXAxis();
QString unplacedOnYAxis();

// Whole numbers as the drawing takes them: halves to the even neighbour.
double wholeNumber(double v);

}  // namespace extraGraph_
