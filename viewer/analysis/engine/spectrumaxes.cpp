/*
 * Turns computed spectrum lines into a plot with ranges and ticks, each axis linear or
 * logarithmic. A logarithmic axis gets its own copy of the values, so the lines stay unchanged for
 * a later plot with another choice. The y range is settled before the y values are converted,
 * because the place of lines without a logarithm depends on ymin.
 */
#include "viewer/analysis/engine/spectrumaxes.h"

#include "viewer/eventdata/global.h"
#include "viewer/render/axis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spectrum {

namespace {

// Both ends are stored as given, so rounding cannot shift them; 0 to 10 gives 0, 2, 4, 6, 8, 10.
std::vector<double> sixTicks(double from, double to)
{
    std::vector<double> t(6);
    t[0] = from;
    t[5] = to;
    for (int i = 1; i <= 4; ++i)
        t[std::size_t(i)] = t[0] + i * (t[5] - t[0]) / 5;
    return t;
}

// log10 of a scale top; a top the 1-2-5 rounding refused (it has said so) leaves the axis at 1.
double logOfTop(double top)
{
    return top > 0 ? Global::log10(top) : 0;
}

}  // namespace

const std::vector<double>& decadeTable()
{
    static const std::vector<double> table = [] {
        std::vector<double> t(20);
        // Runs from 1e-4 to 1e15 in plain values, not logarithms, and is the same for every
        // logarithmic axis whatever its range.
        for (int i = 0; i < 20; ++i)
            t[std::size_t(i)] = std::pow(10.0, i - 4);
        return t;
    }();
    return table;
}

PlotData spectrumPlot(const Lines& lines, const AxisChoice& choice, int ch)
{
    PlotData plot;
    plot.ch = ch;
    plot.x = lines.f;
    plot.y = lines.out;
    const std::vector<double>& out = *lines.out;

    if (choice.logx) {
        auto logged = std::make_shared<std::vector<double>>(*lines.f);
        // A line at 0 Hz has no logarithm; it is put at 0, the axis start, where 1 Hz also falls.
        for (double& f : *logged)
            f = f > 0 ? Global::log10(f) : 0;
        plot.x = std::move(logged);
    }
    plot.xmin = 0;
    plot.xmax = choice.logx ? Global::log10(choice.maxFrequency) : choice.maxFrequency;
    plot.xLog = choice.logx;
    plot.xTicks = choice.logx ? decadeTable() : sixTicks(plot.xmin, plot.xmax);

    if (choice.manualTop) {
        const double preferred = *choice.manualTop;
        if (choice.logy) {
            plot.ymax = logOfTop(Global::round_to_closest_e10(std::pow(10.0, Global::log10(preferred))));
            // The logarithmic axis spans two decades: a rounded top of 100 gives ymax 2 and ymin
            // 0.
            plot.ymin = plot.ymax - 2;
        } else {
            plot.ymax = preferred;
            plot.ymin = 0;
        }
    } else {
        const double largest = lines.largest ? *lines.largest : out.empty() ? 0.0 : Global::rangeExtreme<double>(out);
        // The floor keeps the top positive for an empty or all-zero spectrum, which would
        // otherwise have no logarithm and no height.
        const double raw = std::max(0.001, largest);
        const double top = Global::round_to_closest_e10(raw);
        if (choice.logy) {
            plot.ymax = logOfTop(top);
            plot.ymin = plot.ymax - 2;
        } else {
            plot.ymax = top;
            plot.ymin = 0;
        }
    }

    plot.yLog = choice.logy;
    if (choice.logy) {
        auto logged = std::make_shared<std::vector<double>>(out);
        // Starting from ymin puts lines without a logarithm at least one decade below the axis.
        // With ymin 0 and a smallest positive line of 0.001, they go to -4.
        double lowest = plot.ymin;
        for (double& v : *logged) {
            if (v > 0) {
                v = Global::log10(v);
                lowest = std::min(lowest, v);
            } else {
                v = std::numeric_limits<double>::quiet_NaN();  // placed below, once the lowest line is known
            }
        }
        for (double& v : *logged)
            if (std::isnan(v))
                v = lowest - 1;
        plot.y = std::move(logged);
        plot.yTicks = decadeTable();
    } else {
        plot.yTicks = sixTicks(0, plot.ymax);
    }
    return plot;
}

}  // namespace spectrum
