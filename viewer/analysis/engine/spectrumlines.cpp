#include "viewer/analysis/engine/spectrumlines.h"

#include "platform/fftthis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace spectrum {

namespace {

// out(i) = value(|c(i)|^2) factor for i = from..M-1, M the size of out; gives the largest of them (at least 0).
template <class Value>
double scaleLines(std::span<const std::complex<double>> c, std::vector<double>& out, std::int32_t from, double factor,
                  Value value)
{
    double largest = 0.0;
    double* o = out.data();
    const std::int32_t M = std::int32_t(out.size());
    for (std::int32_t i = from; i < M; ++i) {
        const double v = value(fftlayer::squaredMagnitude(c[std::size_t(i)])) * factor;
        o[i] = v;
        largest = v > largest ? v : largest;
    }
    return largest;
}

}  // namespace

std::int32_t lowestClearedLine(double k, std::int32_t M, std::int32_t n)
{
    return std::int32_t(std::ceil(2 * k * M / n));
}

Lines spectrumLines(std::span<const float> samples, double dt, int window, int spectrumType)
{
    SpectrumReuse none;
    return spectrumLines(samples, dt, window, spectrumType, none);
}

Lines spectrumLines(std::span<const float> samples, double dt, int window, int spectrumType, SpectrumReuse& reuse)
{
    Lines lines;
    if (samples.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        lines.status = LinesStatus::fftFailed;
        return lines;
    }
    const std::int32_t n = std::int32_t(samples.size());
    lines.n = n;
    const std::shared_ptr<const Weights> weights = reuse.weights(window, n);
    if (!weights) {
        lines.status = LinesStatus::spanTooShort;
        return lines;
    }

    // The scaled, windowed samples go straight into the transform's own block, and the lines are read from its
    // result in place: no copies on either side of the transform.
    fftlayer::Transform transform(n);
    const std::int32_t M = transform.lines();
    if (M == 0) {
        lines.status = LinesStatus::fftFailed;
        return lines;
    }
    double* in = transform.input();
    if (weights->w.empty()) {
        const double scale = 1.0 / n;
        for (std::int32_t i = 0; i < n; ++i)
            in[i] = double(samples[std::size_t(i)]) * scale;
    } else {
        const double* w = weights->wOverN.data();
        for (std::int32_t i = 0; i < n; ++i)
            in[i] = double(samples[std::size_t(i)]) * w[i];
    }
    const std::span<const std::complex<double>> result = transform.run();
    const std::int32_t z = lowestClearedLine(weights->k, M, n);
    lines.M = M;
    lines.z = z;
    if (z >= M) {
        lines.status = LinesStatus::spanTooShort;
        return lines;
    }

    const double cg = weights->cg, enbw = weights->enbw;
    const double span = n * dt;
    // The line's magnitude M out(i) is |c(i)|, the transform's own: FFT scales it, PSD and ESD its square, which
    // they take as it comes, without a root.
    bool root = true;
    double factor = 1;
    switch (spectrumType) {
    case 0: factor = std::sqrt(2.0) / cg; break;
    case 1:
        factor = (2 * span) / (cg * cg) / enbw;
        root = false;
        break;
    case 2:
        factor = 2 * (span * span) / (cg * cg) / enbw;
        root = false;
        break;
    default: break;
    }
    // Built in one pass from the transform's result, the largest line found on the way; lines 0..z are cleared.
    const std::shared_ptr<std::vector<double>> out = reuse.lineBuffer(std::size_t(M));
    std::fill(out->begin(), out->begin() + z + 1, 0.0);
    const double largest = root ? scaleLines(result, *out, z + 1, factor, [](double p) { return std::sqrt(p); })
                                : scaleLines(result, *out, z + 1, factor, [](double p) { return p; });
    lines.largest = largest;
    lines.out = out;
    lines.f = reuse.frequencyAxis(M, dt);
    return lines;
}

}  // namespace spectrum
