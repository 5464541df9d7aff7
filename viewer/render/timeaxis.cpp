#include "viewer/render/timeaxis.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/vb.h"
#include "viewer/render/axis.h"

namespace render {

namespace {

struct Bound {
    double span;
    double step;
    const char* format;
};
// The first row whose span the visible span exceeds gives the step. Up to 16 s the table as it has always
// stood. Above 16 s the step goes on to 5, 10, 20, 30 and 60 s, then whole minutes (2, 5, 10, 20, 30 and 60),
// each row taking the spans up to 8 of its steps: a strip height never holds more steps than the 8 of 2 s at
// 16 s, so labels and grid lines stand at least as far apart as there.
constexpr double mostStepsPerSpan = 8;
constexpr Bound bounds[] = {
    {14400, 3600, "#0"},
    {9600, 1800, "#0"},
    {4800, 1200, "#0"},
    {2400, 600, "#0"},
    {960, 300, "#0"},
    {480, 120, "#0"},
    {240, 60, "#0"},
    {160, 30, "#0"},
    {80, 20, "#0"},
    {40, 10, "#0"},
    {16, 5, "#0"},
    {10, 2, "#0"},
    {8, 1, "#0"},
    {5, 1, "#0"},
    {4, 0.5, "#0.0"},
    {2.5, 0.4, "#0.0"},
    {2, 0.25, "#0.00"},
    {1.25, 0.2, "#0.0"},
    {1, 0.1, "#0.0"},
    {0.625, 0.1, "#0.0"},
    {0.5, 0.05, "#0.00"},
    {0.3125, 0.05, "#0.00"},
    {0.25, 0.025, "#0.000"},
    {0.125, 0.025, "#0.000"},
    {0.0625, 0.01, "#0.00"},
};

// The most labels or lines a record of nSec seconds can hold at step: a guard on the running sum, whose own end
// is the record's. None when the count is beyond reason.
std::optional<std::int32_t> mostSteps(double nSec, double step)
{
    const double steps = std::ceil(nSec / step) + 1;
    if (!(steps >= 0 && steps <= double(std::numeric_limits<std::int32_t>::max())))
        return std::nullopt;
    return std::int32_t(steps);
}

// Trigger time t lies inside the record, more than `margin` seconds before its end.
bool beforeTheEnd(double t, double margin, double nSec, double pretrig)
{
    return t + margin < nSec - pretrig;
}

}  // namespace

TimeAxis timeAxisFor(double span)
{
    // Above 8 hours, the reach of the top row's hour step: whole hours, at most 8 to the span.
    constexpr double hour = 3600;
    if (span > mostStepsPerSpan * hour)
        return {hour * std::ceil(span / (mostStepsPerSpan * hour)), QStringLiteral("#0")};
    for (const Bound& b : bounds)
        if (span > b.span)
            return {b.step, QString::fromLatin1(b.format)};
    return {0.005, QStringLiteral("#0.000")};
}

std::vector<TimeLabel> timeLabels(double nSec, double pretrig, double rsDt, double step, const QString& format)
{
    std::vector<TimeLabel> labels;
    if (!(step > 0) || !(rsDt > 0) || !std::isfinite(nSec) || !std::isfinite(pretrig))
        return labels;
    const std::optional<std::int32_t> most = mostSteps(nSec, step);
    if (!most)
        return labels;
    double t = 0;
    while (t - step > -pretrig)
        t -= step;
    double y = axis::rowOfTime(t, pretrig, rsDt);
    const double dy = step / rsDt;
    // Every step inside the record has its label, except one within a tenth of a step of the end, which would
    // stand on the strip's last rows.
    for (std::int32_t i = 0; i < *most && beforeTheEnd(t, 0.1 * step, nSec, pretrig); ++i) {
        // A running sum that lands a hair off zero still reads 0.
        labels.push_back({y, vb::format(std::fabs(t) < step * 1e-9 ? 0.0 : t, format)});
        t += step;
        y += dy;
    }
    return labels;
}

std::vector<int> gridRows(const std::vector<TimeLabel>& labels)
{
    std::vector<int> rows;
    rows.reserve(labels.size());
    for (const TimeLabel& l : labels)
        rows.push_back(int(std::nearbyint(l.row)));
    return rows;
}

std::vector<PrintTimeLine> printTimeLines(const PrintTimeLines& g)
{
    std::vector<PrintTimeLine> lines;
    const double step = g.step;
    if (!(step > 0) || !(g.nSecPerChannel > 0) || !std::isfinite(g.pretrig) || !std::isfinite(g.viewStart) ||
        !std::isfinite(g.zoom))
        return lines;
    const std::optional<std::int32_t> most = mostSteps(g.nSecPerChannel, step);
    if (!most)
        return lines;
    const double start = g.viewStart - g.pretrig;
    double t = 0;
    while (t - step > start)
        t -= step;
    while (t < start)
        t += step;
    const double height = g.bottom - g.top;
    double y = g.top + g.zoom * (g.pretrig + t - g.viewStart) / g.nSecPerChannel * height;
    const double dy = g.zoom * step / g.nSecPerChannel * height;
    // Every step inside the record has its line; the record's end, which the running sum may reach a hair short
    // of, is the bands' bottom edge.
    for (std::int32_t k = 0; k < *most && beforeTheEnd(t, step * 1e-9, g.nSecPerChannel, g.pretrig); ++k) {
        if (y >= g.top && y < g.bottom)
            lines.push_back({y, vb::format(std::fabs(t) < step * 1e-9 ? 0.0 : t, g.format)});
        t += step;
        y += dy;
    }
    return lines;
}

}  // namespace render
