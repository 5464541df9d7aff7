#include "viewer/analysis/engine/spectrumlines.h"

#include "platform/fftthis.h"
#include "viewer/analysis/engine/spectrumweights.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <ranges>

namespace spectrum {

namespace {

// f(i) = i fs / 2 / M, kept for the last M and dt: the four channels of a run share it.
std::shared_ptr<const std::vector<double>> frequencyAxis(std::int32_t M, double dt)
{
    static std::mutex mutex;
    static std::shared_ptr<const std::vector<double>> kept;
    static std::int32_t keptM = 0;
    static double keptDt = 0;
    std::lock_guard lock(mutex);
    if (!kept || keptM != M || keptDt != dt) {
        auto f = std::make_shared<std::vector<double>>(std::size_t(M));
        const double fs = 1 / dt;
        for (std::int32_t i = 0; i < M; ++i)
            (*f)[std::size_t(i)] = i * fs / 2 / M;
        kept = std::move(f);
        keptM = M;
        keptDt = dt;
    }
    return kept;
}

}  // namespace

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

    // The block and the transform's result share one buffer, kept from call to call: a spectrum of a long span
    // would otherwise spend more time on fresh memory than on the transform.
    thread_local std::vector<double> block;
    if (block.size() < std::size_t(n))
        block.resize(std::size_t(n));
    double* in = block.data();
    if (weights->w.empty()) {
        const double scale = 1.0 / n;
        for (std::int32_t i = 0; i < n; ++i)
            in[i] = double(samples[std::size_t(i)]) * scale;
    } else {
        const double* w = weights->wOverN.data();
        for (std::int32_t i = 0; i < n; ++i)
            in[i] = double(samples[std::size_t(i)]) * w[i];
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

    const double cg = weights->cg, enbw = weights->enbw;
    const double span = n * dt;
    // One factor per line: the magnitude M out(i), then the spectrum's scaling.
    double factor = 1;
    bool squared = false;
    switch (spectrumType) {
    case 0:
        factor = M * std::sqrt(2.0) / cg;
        break;
    case 1:
        factor = double(M) * M * (2 * span) / (cg * cg) / enbw;
        squared = true;
        break;
    case 2:
        factor = double(M) * M * 2 * (span * span) / (cg * cg) / enbw;
        squared = true;
        break;
    default:
        factor = M;
        break;
    }
    // Built in one pass: the scaled lines are written once, and the largest is found on the way.
    const double* magnitude = block.data();
    auto scaled = std::views::iota(std::int32_t(0), M) | std::views::transform([=](std::int32_t i) {
                      const double m = magnitude[i];
                      return i <= z ? 0.0 : squared ? m * m * factor : m * factor;
                  });
    auto out = std::make_shared<std::vector<double>>(scaled.begin(), scaled.end());
    lines.out = std::move(out);
    lines.f = frequencyAxis(M, dt);
    return lines;
}

}  // namespace spectrum
