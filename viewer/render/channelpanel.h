#pragma once
// The channel panel: one channel's strip (background, time grid, amplitude grid, borders and the trace through
// the minimum and maximum of each display row) with its marker lines, the time labels beside it and the
// amplitude scale above it. One routine for every device: drawn on a QImage it writes the strip's pixels
// straight into the picture (the screen's fast path, pixel for pixel the same), on any other device (a
// printer, a PDF, a QPicture) it draws the same geometry with the painter, scaled to the target.
#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QRect>
#include <QString>
#include <span>
#include <vector>

#include "viewer/render/timeaxis.h"

namespace render {

struct StripLook {
    QColor background, grid, sample;
    bool lineMode = true;  // false: two points per row
    int ampDivisions = 7;  // inner vertical grid lines
};

// A line over the strip (the reference line, the time cursor, the value cursor), in the strip's pixels at one
// row per pixel: x across the panel's width, y the display row.
struct MarkerLine {
    QLineF line;
    QColor colour;
};

struct ChannelPanel {
    StripLook look;
    double fullScale = 1;                   // the value that reaches the right edge
    std::span<const float> rowMin, rowMax;  // one entry per display row; empty: no trace
    int rows = 0;                           // display rows of the strip
    int width = 0;                          // the strip's width that the lines' x counts in (0: the target's)
    std::vector<int> gridRows;              // rows of the dotted time lines
    std::vector<TimeLabel> timeLabels;      // texts beside the strip, when the panel has a time column
    QString fullScaleText;                  // the amplitude scale above it, when the panel has a scale band
    std::vector<MarkerLine> lines;          // drawn in this order over the strip
};

// Where the parts go inside the target: the time column at the left, the scale band at the top, the strip in
// the rest. Zero leaves a part out. A strip of another size than width x rows is the same picture stretched:
// the trace and the grid are placed for the target's width, rows and lines scale with it.
struct PanelLayout {
    int timeColumnWidth = 0;
    int scaleBandHeight = 0;
};

// The whole panel into target. Texts are measured on the painter's device, in its font and pen.
void drawChannelPanel(QPainter& painter, const QRect& target, const ChannelPanel& panel,
                      const PanelLayout& layout = {});

// The parts, for windows that show them in controls of their own.
// Background, grid, borders and trace into target (the strip's width in pixels or device units; the rows
// spread over its height). Not the marker lines.
void drawStrip(QPainter& painter, const QRect& target, const ChannelPanel& panel);
// The marker lines over a strip whose top-left corner is at origin, one device unit per pixel and row.
void drawMarkerLines(QPainter& painter, const std::vector<MarkerLine>& lines, const QPointF& origin = {});
// The time labels in column, centred on their rows (rows counted from the column's top, scaled by rowHeight),
// for the part of it that shows, rows visibleTop..visibleBottom: each label whose row shows, whole inside that
// part (moved inside at its edges, as on paper), and none over another: one moved in from an edge is left out
// where it would lie over its neighbour.
void drawTimeLabels(QPainter& painter, const QRect& column, const std::vector<TimeLabel>& labels, int visibleTop,
                    int visibleBottom, double rowHeight = 1);
// "-fs" at the left edge, "0" in the middle and fs at the right edge of band, one pixel in from the edges.
void drawAmplitudeScale(QPainter& painter, const QRect& band, const QString& fullScaleText);

// The strip's picture at one row per pixel (width x panel.rows), as the screen keeps it; a null image when it
// cannot be allocated.
QImage stripImage(const ChannelPanel& panel, int width);

}  // namespace render
