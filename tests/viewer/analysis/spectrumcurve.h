#pragma once
// A spectrum-like curve for the plot control's tests: 1024 lines over 0..500 Hz, a bump of 8 at 50 Hz on a floor
// of 1, linear or on log axes, given to the plot with its bounds, labels, units and channel, then drawn.
#include "viewer/analysis/graph4711.h"

#include <cmath>
#include <optional>
#include <vector>

namespace spectrumcurve {

// One line set apart from the curve, e.g. a peak above the value axis.
struct Spike {
    int index;
    double value;
};

// The curve's points, x and y as the plot is given them.
struct Points {
    std::vector<double> x, y;
};
inline Points points(bool logAxes, std::optional<Spike> spike = std::nullopt)
{
    Points p;
    for (int i = 0; i < 1024; ++i) {
        const double f = i * 500.0 / 1024;
        p.x.push_back(logAxes ? (f > 0 ? std::log10(f) : 0) : f);
        const double v = spike && i == spike->index
                             ? spike->value
                             : 1 + 7 * std::exp(-std::pow((f - 50) / 4, 2)) + 0.5 * std::sin(i * 0.7);
        p.y.push_back(logAxes ? std::log10(v) : v);
    }
    return p;
}

inline void give(graph4711& g, bool logAxes, std::optional<Spike> spike = std::nullopt)
{
    const Points p = points(logAxes, spike);
    if (logAxes) {
        g.bounds(0, 1, std::log10(500.0), -1);
        g.data(p.x, p.y);
        g.xLabel(std::vector<double>{0.1, 1, 10, 100, 1000}, 1);
        g.yLabel(std::vector<double>{0.1, 1, 10}, 1);
    } else {
        g.bounds(0, 10, 500, 0);
        g.data(p.x, p.y);
        g.xLabel(std::vector<double>{0, 100, 200, 300, 400, 500}, 0);
        g.yLabel(std::vector<double>{0, 2, 4, 6, 8, 10}, 0);
    }
    g.xUnit("Hz");
    g.yUnit("mm/s   RMS");
    g.ch(1);
    g.invalidate();
}

}  // namespace spectrumcurve
