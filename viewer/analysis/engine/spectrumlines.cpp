#include "viewer/analysis/engine/spectrumlines.h"

#include "platform/fftthis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace spectrum {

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
    // Built in one pass from the transform's result, the largest line found on the way.
    auto out = std::make_shared<std::vector<double>>(std::size_t(M));
    double* o = out->data();
    double largest = 0.0;
    auto scale = [&](auto value) {
        for (std::int32_t i = z + 1; i < M; ++i) {
            const double v = value(fftlayer::squaredMagnitude(result[std::size_t(i)])) * factor;
            o[i] = v;
            if (v > largest)
                largest = v;
        }
    };
    if (root)
        scale([](double power) { return std::sqrt(power); });
    else
        scale([](double power) { return power; });
    lines.largest = largest;
    lines.out = std::move(out);
    lines.f = reuse.frequencyAxis(M, dt);
    return lines;
}

}  // namespace spectrum
