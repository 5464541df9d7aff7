#pragma once
// The PPV/ZX diagram's axis mapping: a frequency (x, Hz) or a velocity (y, mm/s) to a coordinate in twips
// inside the plot area, on a logarithmic or linear axis running from the first to the last label value.
// A coordinate that has no place on the axis (a negative value on a log axis, axis ends that map to one
// value, anything not finite) comes back empty: the drawing skips that tick, point or segment.
#include <QString>
#include <functional>
#include <optional>

namespace extraGraph_ {

// Where the mapping's messages go. The drawing collects them and shows them after its pass, never from a
// paint event.
using MessageSink = std::function<void(const QString&)>;
// A message box with OK under the application's title: the sink when the caller names none.
void messageBox(const QString& text);

// One axis as the mapping reads it.
struct Axis {
    bool logScale = true;
    double first = 1;   // the first label value: the left (bottom) end
    double last = 100;  // the last label value: the right (top) end
    double extent = 0;  // the plot area's inner width (height) less one pixel, twips
};

// The value on the axis's own scale: v on a linear axis, its natural logarithm on a log axis. A zero on a log
// axis sends zeroText to the sink and counts as 0; a negative value there has no logarithm.
std::optional<double> axisLog(double v, bool logScale, const QString& zeroText, const MessageSink& sink);
// Twips from the plot area's left edge: a value below 1 stands one twip from it; the ends map to 0 and extent.
std::optional<double> xPosition(double v, const Axis& axis, const MessageSink& sink);
// Twips from the plot area's top edge: the first label at extent (the bottom row), the last at 0. Values
// beyond the ends map beyond the area.
std::optional<double> yPosition(double v, const Axis& axis, const MessageSink& sink);

// The axes as the model stands now: the selected standard's scales, the label ends and the plot area's
// inner size less one screen pixel.
Axis xAxis();
Axis yAxis();

// The same, read from the model at each call.
std::optional<double> xLog(double v, const MessageSink& sink = messageBox);
std::optional<double> yLog(double v, const MessageSink& sink = messageBox);
std::optional<double> xToPixel(double v, const MessageSink& sink = messageBox);
std::optional<double> yToPixel(double v, const MessageSink& sink = messageBox);

}  // namespace extraGraph_
