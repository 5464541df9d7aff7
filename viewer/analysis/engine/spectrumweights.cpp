/*
 * Turns a window code and a length into finished weights: weightsFor refuses lengths that have no
 * window, and build then fills in the values without further checks.
 */
#include "viewer/analysis/engine/spectrumweights.h"

#include <cmath>

namespace spectrum {

namespace {

std::shared_ptr<const Weights> build(WindowKind kind, std::int32_t n)
{
    auto result = std::make_shared<Weights>();
    Weights& weights = *result;
    weights.kind = kind;
    weights.n = n;
    switch (kind) {
    // The defaults of Weights already describe this window.
    case WindowKind::rectangular: break;
    case WindowKind::geo: {
        // At least 1 here, since weightsFor has refused 0; the taper divides by it.
        const std::int32_t m = geoTaper(n);
        std::vector<double>& w = weights.w;
        w.assign(std::size_t(n), 10.0 / 9.0);
        // For n = 20, m is 2 and the edge runs 0, 5/9, 10/9.
        for (std::int32_t i = 0; i <= m; ++i)
            w[std::size_t(i)] = (10.0 / 9.0) * (1 + std::sin(-pi / 2 + i * pi / m)) / 2;
        // Copies the rising edge, which must be complete: for n = 20, entries 17..19 take 2..0.
        for (std::int32_t i = n - 1 - m; i <= n - 1; ++i)
            w[std::size_t(i)] = w[std::size_t(n - 1 - i)];
        // Summed only after both edges are in place, because cg and enbw depend on the taper's
        // share of n.
        double sum = 0, sumSquares = 0;
        for (double v : w) {
            sum += v;
            sumSquares += v * v;
        }
        weights.cg = sum / n;
        weights.enbw = (sumSquares / n) / (weights.cg * weights.cg);
        weights.k = 1.0;
        break;
    }
    case WindowKind::hanning:
        weights.w.resize(std::size_t(n));
        for (std::int32_t i = 0; i < n; ++i)
            weights.w[std::size_t(i)] = (1 + std::cos(-pi + 2 * pi * i / n)) / 2;
        weights.cg = 0.5;
        weights.enbw = 1.5;
        weights.k = 1.28;
        break;
    }
    weights.wOverN.resize(weights.w.size());
    for (std::size_t i = 0; i < weights.w.size(); ++i)
        weights.wOverN[i] = weights.w[i] / n;
    return result;
}

}  // namespace

WindowKind windowKind(int code)
{
    return code == 0 ? WindowKind::rectangular : code == 1 ? WindowKind::geo : WindowKind::hanning;
}

std::int32_t geoTaper(std::int32_t n)
{
    return std::int32_t(std::nearbyint(0.1 * n));
}

std::shared_ptr<const Weights> weightsFor(int window, std::int32_t n)
{
    const WindowKind kind = windowKind(window);
    if (n < 1 || (kind == WindowKind::geo && geoTaper(n) == 0))
        return nullptr;
    return build(kind, n);
}

}  // namespace spectrum
