#pragma once
// What a spectrum's plot is handed: bounds, the curve, tick values and log flags, from one channel's lines and
// the window's axis choices.
//
// - Log frequency axis: every f > 0 becomes log10 f, the 0 Hz line 0 (1 Hz on the axis). xmin = 0; xmax the
//   chosen maximum frequency (its log10). Ticks: six equal steps from xmin to xmax, or on a log axis the
//   twenty-value decade table.
// - Value axis, manual: top = the chosen preferred value. Linear: 0..top. Log: ymax = log10 of the 1-2-5 step
//   above 10^log10(top), ymin two decades lower.
// - Value axis, automatic: raw = the largest line of all M (whatever the maximum frequency), at least 0.001;
//   top = the 1-2-5 step above raw. Linear: 0..top. Log: ymax = log10(top), ymin two decades lower.
// - Log value axis: every line > 0 becomes its log10; lines <= 0 (the cleared lowest lines among them) go one
//   decade below both ymin and every other line, so they lie under the plot and never count as its peak.
// - Linear value ticks: six equal steps from 0 to ymax; on a log axis the decade table.
#include <memory>
#include <optional>
#include <vector>

#include "viewer/analysis/engine/spectrumlines.h"

namespace spectrum {

struct AxisChoice {
    bool logx = false;
    bool logy = false;
    double maxFrequency = 500;        // Hz, the selected entry of the channel's maximum-frequency list
    std::optional<double> manualTop;  // the manual full scale; none: automatic
};

// The arguments of the plot's calls, in their order: bounds, data, xLabel, yLabel, ch. The curve's arrays are
// the lines' own on a linear axis and log10 copies on a logarithmic one.
struct PlotData {
    double xmin = 0, ymax = 0, xmax = 0, ymin = 0;
    std::shared_ptr<const std::vector<double>> x, y;
    std::vector<double> xTicks;
    bool xLog = false;
    std::vector<double> yTicks;
    bool yLog = false;
    int ch = 0;
};

// 10^(i - 4) for i = 0..19: the tick values of a logarithmic axis.
const std::vector<double>& decadeTable();

// lines must have status ok.
PlotData spectrumPlot(const Lines& lines, const AxisChoice& choice, int ch);

}  // namespace spectrum
