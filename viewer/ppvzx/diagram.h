#pragma once
// The PPV/ZX diagram as the drawing leaves it: each title, tick, number, marker and limit line with its place in
// twips, its text, whether it shows and its hover text. The window paints these items and answers hover
// questions from them; nothing of the diagram is a widget of its own. The items keep the names of the parts of
// the diagram, and each list only grows: an element once made keeps its last place and text.
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstddef>
#include <vector>

class PrintDevice;

namespace extraGraph_ {

struct DiagramLabel {
    QRectF box;  // left, top, width, height
    QString text;
    bool visible = false;
    QString hover;  // markers: the point's values
    QString tag;    // axis titles: the short name of the axis, for the markers' hover texts
};

// A peak's marker: its channel's number, and for a peak beyond the axes the triangle at the plot area's edge
// that points out of the frame.
struct DiagramMarker : DiagramLabel {
    QPolygonF outward;  // in ppvzxInner's coordinates, tip first; empty for a peak inside the axes
    int colour = 0;     // of the triangle, 0x00BBGGRR: the channel's trace colour
    // A mark at the edge whose number lies under the number of a mark drawn after it: its number is left out, so
    // that the one on top reads, and only its triangle is drawn.
    bool numberCovered = false;
};

// A marker by its channel (0 to 3) and its index in that channel's list.
struct MarkerRef {
    int ch = 0;
    std::size_t k = 0;
};

struct DiagramLine {
    QLineF line;  // (X1, Y1) to (X2, Y2)
    bool visible = false;
};

struct PpvzxDiagram {
    // In the coordinates of the frame that holds the diagram; on paper, of the page.
    QRectF ppvzxOuter;  // the diagram area: from the window's layout, or the page rectangle of a printout
    DiagramLabel xUnitLabel{{}, QStringLiteral("frequency"), true, {}, {}};
    DiagramLabel xUnit{{}, QStringLiteral("Hz"), true, {}, {}};
    DiagramLabel yUnitLabel{{}, QStringLiteral("velocity"), true, {}, {}};
    DiagramLabel yUnit{{}, QStringLiteral("mm/s"), true, {}, {}};

    // In ppvzxOuter's coordinates.
    QRectF ppvzxInner;  // the plot area
    // The names are crossed, as the window's always were: yLine and yLabel are the ticks and numbers of the x
    // values, xLine and xLabel those of the y values.
    std::vector<DiagramLine> yLine, xLine;
    std::vector<DiagramLabel> yLabel, xLabel;

    // In ppvzxInner's coordinates.
    QRectF ppvzxInnerBorder;
    std::array<std::vector<DiagramMarker>, 4> number;  // number0 to number3: one marker per drawn peak
    std::vector<QPolygonF> limitLines;                 // the standard's lines as drawn on the plot area
    // The marks at the edge, in the order they are drawn over everything else: the lowest peak first, whatever
    // its channel, so that where marks share a place the highest lies on top and answers a hover over it; equal
    // peaks in channel order, then in stored order. Made anew by every drawing.
    std::vector<MarkerRef> edgeMarks;
};

// Where ppvzxInner sits in ppvzxOuter: room on the left for the y numbers and their ticks, and above for half
// a number at the top tick.
inline constexpr double innerLeft = 720;
inline constexpr double innerTop = 240;
// Markers per channel at most.
inline constexpr int maxMarkers = 500;

// What the print options say about the diagram on paper, handed down by the printout.
struct DiagramPaper {
    int penUnit = 20;                          // twips: the gap between an axis title and its unit is 8 of these
    std::array<int, 4> channelOn{1, 1, 1, 1};  // the print options' channel boxes: 0 prints no markers of it
    // The print options' own device: the x numbers and the x unit are measured on it. None: on the target.
    const PrintDevice* measure = nullptr;
};

}  // namespace extraGraph_
