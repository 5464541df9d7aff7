#pragma once
// The whole picture of the x/y plot (the plot control graph4711): unit text, title line, ticks with labels,
// grid, curve, and on a print device also the frame and the crosshair. One routine draws it on the screen and,
// when a device is given, the same picture onto the device with the control's top-left corner at a chosen
// position; both go through PlotCanvas, so the screen, a bitmap, the preview, the printer and PDF share it.
//
// Geometry, in pixels of the control (Wc x Hc): the plot area bg sits at (Lb, Tb) = (40, 16), Wo x Ho outside
// with Wo = max(Wc - 92, 10) and Ho = max(Hc - 44, 10), and a one-pixel border around its W x H drawable inside.
// Where the value labels are wider than the 32 pixels left of it, the plot area starts further right, so that
// no label runs under it. A control position (p, q) lands on the device at (p tx + x, q ty + y), tx and ty the
// device's units per pixel.
//
// Every tick label is drawn whole: none under the plot area or over the frame, and none over the title, the unit
// text or another label. The top value label, where the title line covers it, stands just below the title; a
// label that would still lie over another text is left out.
#include <QLine>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "viewer/render/plotcurve.h"
#include "viewer/render/plotmapping.h"

namespace plot {

struct PlotLayout {
    static constexpr int Lb = 40;            // left of the plot area in the control, as designed: its least
    static constexpr int Tb = 16;            // top of the plot area
    static constexpr int border = 1;         // of the plot area, each side
    static constexpr int titleX = 40;        // where the title line starts (on the top edge)
    static constexpr int readoutWidth = 50;  // each of the crosshair's two readouts
    static constexpr int yLabelX = 8;        // where the value labels start
    int Wc = 0, Hc = 0;                      // the control
    int left = Lb;                           // left of the plot area: Lb, or right of the widest value label
    int Wo = 10, Ho = 10;                    // the plot area, outside
    int W = 8, H = 8;                        // the plot area, inside: its columns and rows
};
// The layout of a control Wc x Hc whose value labels are yLabelWidth pixels wide at the most.
PlotLayout plotLayout(int Wc, int Hc, double yLabelWidth = 0);

// The drawing primitives, in the target's own units: pixels of the control on the screen, twips on the print
// device. Text is placed by its top-left corner.
class PlotCanvas {
public:
    virtual ~PlotCanvas() = default;
    virtual QSizeF textSize(const QString& text) = 0;
    virtual void text(double x, double y, const QString& text) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;  // curve, frame, crosshair
    virtual void dashedLine(int x1, int y1, int x2, int y2) = 0;        // a grid line
    virtual void penStyle(int style) = 0;                               // 0 solid, 2 dotted
    // The curve's strokes, shifted by (dx, dy): one line each, in the curve's pen.
    virtual void strokes(std::span<const QLine> lines, int dx, int dy);
};

// What the control holds, as the picture needs it.
struct PlotPicture {
    Bounds bounds;
    bool hasData = false;
    const Curve* curve = nullptr;  // built for these bounds and the layout's W x H; needed when hasData
    std::optional<std::vector<double>> xTicks, yTicks;  // unset until the caller gave them
    bool xLog = false, yLog = false;
    QString xUnit;
    QString title;
    // The crosshair, printed on a device only (the screen shows it over the picture).
    bool crosshairShown = false;
    double crossX = 0, crossY = 0;
    QString xReadout, yReadout;
};

// Where a device drawing goes: units per control pixel and the control's top-left corner on the device.
struct DevicePlacement {
    double tx = 15, ty = 15;
    double x = 0, y = 0;
};

// The title line: yUnit, four blanks, the channel 1-based, four blanks, the peak text, a blank, the peak's
// frequency as "#0.0" and " Hz". On a logarithmic x axis the peak is handed as log10, and shown as 10^peakX.
QString plotTitle(const QString& yUnit, int ch, const QString& peakText, double peakX, bool xLog);

// The width of the widest value label the picture draws, as `measure` gives it (in pixels of the control): what
// the layout needs to keep them all clear of the plot area.
double yLabelWidth(const PlotPicture& picture, const std::function<double(const QString&)>& measure);

// The picture on `screen`, and with `device` the same onto it in the device's own steps: a frame, dashed grid
// lines only inside the plot area, labels centred on their ticks, the crosshair, the curve held to the area.
// Without both tick lists only the unit text, the title and the frame are drawn.
void drawPlot(const PlotPicture& picture, const PlotLayout& layout, PlotCanvas& screen, PlotCanvas* device = nullptr,
              const DevicePlacement& at = {});

}  // namespace plot
