#include "viewer/analysis/engine/spectrumlines.h"

#include "platform/fftthis.h"
#include "viewer/analysis/engine/spectrumweights.h"

#include <cmath>
#include <limits>

namespace spectrum {

std::int32_t lowestClearedLine(double k, std::int32_t M, std::int32_t n)
{
    return std::int32_t(std::ceil(2 * k * M / n));
}

Lines spectrumLines(std::span<const float> samples, double dt, int window, int spectrumType)
{
    Lines lines;
    if (samples.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        lines.status = LinesStatus::fftFailed;
        return lines;
    }
    const std::int32_t n = std::int32_t(samples.size());
    lines.n = n;
    const std::shared_ptr<const Weights> weights = weightsFor(window, n);
    if (!weights) {
        lines.status = LinesStatus::spanTooShort;
        return lines;
    }

    // The block and the result share one buffer: fftthis reads the block before it writes a line.
    std::vector<double> block(static_cast<std::size_t>(n));
    if (weights->w.empty()) {
        for (std::int32_t i = 0; i < n; ++i)
            block[std::size_t(i)] = double(samples[std::size_t(i)]) / n;
    } else {
        const double* w = weights->w.data();
        for (std::int32_t i = 0; i < n; ++i)
            block[std::size_t(i)] = double(samples[std::size_t(i)]) / n * w[i];
    }
    std::int32_t M = 0;
    fftthis(block.data(), n, block.data(), M);
    if (M == 0) {
        lines.status = LinesStatus::fftFailed;
        return lines;
    }
    const std::int32_t z = lowestClearedLine(weights->k, M, n);
    lines.M = M;
    lines.z = z;
    if (z >= M) {
        lines.status = LinesStatus::spanTooShort;
        return lines;
    }

    block.resize(std::size_t(M));
    lines.out = std::move(block);
    lines.f.resize(std::size_t(M));
    const double fs = 1 / dt;
    const double cg = weights->cg, enbw = weights->enbw;
    const double span = n * dt;
    double* out = lines.out.data();
    double* f = lines.f.data();
    for (std::int32_t i = 0; i < M; ++i)
        f[i] = i * fs / 2 / M;
    for (std::int32_t i = 0; i <= z; ++i)
        out[i] = 0;
    switch (spectrumType) {
    case 0:
        for (std::int32_t i = z + 1; i < M; ++i)
            out[i] = M * out[i] * std::sqrt(2.0) / cg;
        break;
    case 1:
        for (std::int32_t i = z + 1; i < M; ++i) {
            const double line = M * out[i];
            out[i] = line * line * (2 * span) / (cg * cg) / enbw;
        }
        break;
    case 2:
        for (std::int32_t i = z + 1; i < M; ++i) {
            const double line = M * out[i];
            out[i] = line * line * 2 * (span * span) / (cg * cg) / enbw;
        }
        break;
    default:
        for (std::int32_t i = z + 1; i < M; ++i)
            out[i] = M * out[i];
        break;
    }
    return lines;
}

}  // namespace spectrum
