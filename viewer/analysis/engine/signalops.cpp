/*
 * Integrates, differentiates, filters and takes running RMS values of one channel in place,
 * combines several channels by root sum square, and finds peaks between samples. The in-place
 * loops run forward, so x[k - 1] is already a result and x[k + 1] still an input when x[k] is
 * formed. The two interpolation functions share one set of weights and only read the samples.
 */
#include "viewer/analysis/engine/signalops.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace signalops {

void integrate(std::span<float> x, double dt, double factor)
{
    const std::size_t n = x.size();
    if (n == 0)
        return;
    // The mean needs a full pass of its own before the first sample is overwritten. With dt and
    // factor 1, the samples 1, 3 have mean 2 and become -1, 0.
    double sum = 0;
    for (const float v : x)
        sum += v;
    const double mean = sum / double(n);
    double s = 0;
    for (float& v : x) {
        s += dt * (double(v) - mean);
        v = float(s * factor);
    }
}

void diff(std::span<float> x, double dt, double factor)
{
    const std::size_t n = x.size();
    if (n == 0)
        return;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const float d = x[k + 1] - x[k];  // stored samples alone: formed in single precision
        x[k] = float(factor * double(d) / dt);
    }
    // The last sample has no successor. With dt and factor 1, the samples 1, 4, 6 become 3, 2, 0.
    x[n - 1] = 0;
}

void twoPoleFilter(std::span<float> x, double dt, double f, bool lowPass)
{
    const std::size_t n = x.size();
    if (n < 3)
        return;
    const double zeta = 1 / std::sqrt(2.0);
    const double r = std::exp(-2 * pi * dt * zeta * f);
    const double w = 2 * pi * dt * f * std::sqrt(1 - zeta * zeta);
    const double b1 = 2 * r * std::cos(w);
    const double b2 = -(r * r);
    // This gain lets a constant pass the low pass unchanged: g + b1 + b2 is 1, so a steady v gives
    // v again.
    const double g = 1 - b1 - b2;
    x[0] = x[1];
    if (lowPass) {
        for (std::size_t k = 2; k + 3 <= n; ++k)
            x[k] = float(g * double(x[k]) + b1 * double(x[k - 1]) + b2 * double(x[k - 2]));
    } else {
        const double omegaDt = 2 * pi * f * dt;
        const double scale = omegaDt * omegaDt;
        for (std::size_t k = 2; k + 3 <= n; ++k) {
            // x(k+1) and x(k+2) are still inputs here; the second difference of stored samples stays in single
            // precision until it is divided, and the quotient is stored before the recursion reads it.
            const float d2 = (x[k] - 2.0f * x[k + 1]) + x[k + 2];
            const float in = float(double(d2) / scale);
            x[k] = float(g * double(in) + b1 * double(x[k - 1]) + b2 * double(x[k - 2]));
        }
    }
    // The loops stop at n - 3 because the high pass reads two samples ahead. With 3 or 4 samples
    // they take no step, and every sample ends as the old x[1].
    x[n - 2] = x[n - 3];
    x[n - 1] = x[n - 3];
}

void highPass1(std::span<float> x, double fs, double f)
{
    const std::size_t n = x.size();
    if (n == 0)
        return;
    const double a = 2 * pi * f / fs;
    double lp = 0;
    for (std::size_t k = 1; k < n; ++k) {
        // lp is the low-passed input, kept unrounded in double, and the output is what remains
        // without it. With a = 0.1 a constant 1 gives 0.9, then 0.81.
        lp = (1 - a) * lp + a * double(x[k]);
        x[k] = float(double(x[k]) - lp);
    }
    x[0] = 0;
}

void runningRms(std::span<float> x, double fs, double tau)
{
    const std::size_t n = x.size();
    if (n == 0)
        return;
    const double a = 1 / (fs * tau);
    for (std::size_t k = 1; k < n; ++k) {
        const double v = x[k];
        x[k] = float((1 - a) * double(x[k - 1]) + a * (v * v));
    }
    x[0] = 0;
    // The roots wait for a second pass because the recursion carries squares from sample to
    // sample.
    for (float& v : x)
        v = float(std::sqrt(double(v)));
}

void rootSumSquare(std::span<float> out, std::span<const float* const> inputs)
{
    const std::size_t n = out.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Inputs 3 and 4 give 5; without inputs, out becomes 0 throughout.
        double sum = 0;
        for (const float* in : inputs) {
            const double v = in[k];
            sum += v * v;
        }
        out[k] = float(std::sqrt(sum));
    }
}

namespace {

// The five Lagrange weights of the nodes -2 .. 2 at t, with the signs of the sum folded in (+ - + - +).
std::array<double, 5> weights(double t)
{
    // At t = 0 the weights are 0, 0, 1, 0, 0, so the curve passes through the sample itself.
    const double t2 = t * t;
    return {(t2 - 1) * t * (t - 2) / 24, -((t - 1) * t * (t2 - 4) / 6), (t2 - 1) * (t2 - 4) / 4,
            -((t + 1) * t * (t2 - 4) / 6), (t2 - 1) * t * (t + 2) / 24};
}

double weighted(const std::array<double, 5>& w, const float* y)
{
    return w[0] * double(y[0]) + w[1] * double(y[1]) + w[2] * double(y[2]) + w[3] * double(y[3]) + w[4] * double(y[4]);
}

}  // namespace

double interpolate(std::span<const float> y, std::int32_t i, double t)
{
    return weighted(weights(t), y.data() + (i - 2));
}

double interpolatedMax(std::span<const float> y, std::int32_t& index)
{
    // t grows by 0.2 in double precision while t <= 0.8: 0, 0.2, 0.4, 0.6000000000000001, 0.8.
    std::array<std::array<double, 5>, 5> w{};
    // The weights depend on t alone, so five sets computed once serve every i.
    std::size_t steps = 0;
    for (double t = 0; t <= 0.8 && steps < w.size(); t += 0.2)
        w[steps++] = weights(t);
    double m = 0;
    const std::int64_t n = std::int64_t(y.size());
    for (std::int64_t i = 2; i + 3 <= n; ++i) {
        const float* at = y.data() + (i - 2);
        for (std::size_t s = 0; s < steps; ++s) {
            const double v = std::fabs(weighted(w[s], at));
            // A NaN fails this comparison too, so it never becomes the peak.
            if (v > m) {
                m = v;
                index = std::int32_t(i);
            }
        }
    }
    return m;
}

}  // namespace signalops
