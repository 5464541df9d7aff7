/*
 * Turns a frequency or velocity into a twip coordinate in the plot area. An Axis is built from the
 * model's current labels, scale and size; both axes then share one interpolation, which runs on
 * logarithms when the scale is logarithmic. Values that cannot be placed travel back as an empty
 * optional, while a zero on a log axis is reported to the sink and the calculation goes on.
 */
#include "viewer/ppvzx/axismapping.h"

#include "platform/ui.h"
#include "platform/screenmetrics.h"
#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/ppvzxfile.h"

#include <cmath>
#include <limits>
#include <vector>

namespace extraGraph_ {

namespace {

const QString xZeroText = QStringLiteral("xLog(0) error");
const QString yZeroText = QStringLiteral("yLog(0) error");

// (t(v) - t(first)) * extent / (t(last) - t(first)), each end transformed where it is used, as often as it is
// used: every zero on a log axis is reported.
std::optional<double> alongAxis(double v, const Axis& axis, const QString& zeroText, const MessageSink& sink)
{
    // All four transforms run before any is tested, so a failing value does not suppress the
    // messages for the ends. With ends 1 and 100, extent 1000 and a log scale, 10 gives ln 10 *
    // 1000 / ln 100 = 500.
    const std::optional<double> tv = axisLog(v, axis.logScale, zeroText, sink);
    const std::optional<double> t0 = axisLog(axis.first, axis.logScale, zeroText, sink);
    const std::optional<double> tn = axisLog(axis.last, axis.logScale, zeroText, sink);
    const std::optional<double> t0Again = axisLog(axis.first, axis.logScale, zeroText, sink);
    if (!tv || !t0 || !tn || !t0Again)
        return std::nullopt;
    const double divisor = *tn - *t0Again;
    if (divisor == 0)
        return std::nullopt;
    const double offset = (*tv - *t0) * axis.extent / divisor;
    if (!std::isfinite(offset))
        return std::nullopt;
    return offset;
}

// The ends of a label list; none before the first reading.
void setEnds(Axis& axis, const std::vector<double>& labels)
{
    if (labels.empty()) {
        // NaN ends make every interpolation come back empty: axisLog refuses them on a log axis,
        // the finite check in alongAxis on a linear one.
        axis.first = axis.last = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    axis.first = labels.front();
    axis.last = labels.back();
}

}  // namespace

void messageBox(const QString& text)
{
    ui::message(text);
}

std::optional<double> axisLog(double v, bool logScale, const QString& zeroText, const MessageSink& sink)
{
    if (!logScale)
        return v;
    if (v == 0) {
        if (sink)
            sink(zeroText);
        // Zero lands where 1 would, since ln 1 is 0.
        return 0.0;
    }
    if (!(v > 0))
        return std::nullopt;  // negative, or not a number
    return std::log(v);
}

std::optional<double> xPosition(double v, const Axis& axis, const MessageSink& sink)
{
    // Decided before the axis is read, so a frequency of 0 sends no message. NaN compares false
    // and goes on to alongAxis.
    if (v < 1.0)
        return 1.0;
    return alongAxis(v, axis, xZeroText, sink);
}

std::optional<double> yPosition(double v, const Axis& axis, const MessageSink& sink)
{
    const std::optional<double> offset = alongAxis(v, axis, yZeroText, sink);
    if (!offset)
        return std::nullopt;
    // Twips grow downwards while values grow upwards, hence the flip: offset 200 of extent 1000
    // gives 800.
    const double y = axis.extent - *offset;
    return std::isfinite(y) ? std::optional<double>(y) : std::nullopt;
}

Axis xAxis()
{
    const State& s = state();
    Axis axis;
    axis.logScale = selectedStandard().xLogScale;
    setEnds(axis, s.xLabelValues);
    axis.extent = s.innerWidth - screenmetrics::twipsPerPixelX();
    return axis;
}

Axis yAxis()
{
    const State& s = state();
    Axis axis;
    axis.logScale = selectedStandard().yLogScale;
    setEnds(axis, s.yLabelValues);
    axis.extent = s.innerHeight - screenmetrics::twipsPerPixelY();
    return axis;
}

std::optional<double> xLog(double v, const MessageSink& sink)
{
    return axisLog(v, selectedStandard().xLogScale, xZeroText, sink);
}

std::optional<double> yLog(double v, const MessageSink& sink)
{
    return axisLog(v, selectedStandard().yLogScale, yZeroText, sink);
}

std::optional<double> xToPixel(double v, const MessageSink& sink)
{
    return xPosition(v, xAxis(), sink);
}

std::optional<double> yToPixel(double v, const MessageSink& sink)
{
    // A first label of 0 on a log axis is reported twice per call, as alongAxis transforms that
    // end twice.
    return yPosition(v, yAxis(), sink);
}

}  // namespace extraGraph_
