#include "viewer/analysis/engine/spectrumlines.h"

#include "platform/fftthis.h"
#include "viewer/analysis/engine/spectrumweights.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <mutex>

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

// Line buffers of channels whose lines were let go, for the next lines to be written into: a spectrum of a long
// span would otherwise take fresh memory from the system for every channel it recomputes. A few are held; the
// holders of lines (the kept lines, the plots' data) share them as they share any lines.
class LineBuffers {
    using Buffer = std::unique_ptr<std::vector<double>>;

public:
    std::shared_ptr<std::vector<double>> take(std::size_t size)
    {
        Buffer buffer;
        {
            std::lock_guard lock(mutex_);
            // The smallest that holds `size`; else the largest, which grows.
            auto better = [size](const Buffer& a, const Buffer& b) {
                const bool aFits = a->capacity() >= size, bFits = b->capacity() >= size;
                if (aFits != bFits)
                    return aFits;
                return aFits ? a->capacity() < b->capacity() : a->capacity() > b->capacity();
            };
            const auto best = std::min_element(free_.begin(), free_.end(), better);
            if (best != free_.end()) {
                buffer = std::move(*best);
                free_.erase(best);
            }
        }
        if (!buffer)
            buffer = std::make_unique<std::vector<double>>();
        buffer->resize(size);
        return {buffer.release(), [this](std::vector<double>* done) { giveBack(done); }};
    }

private:
    void giveBack(std::vector<double>* done)
    {
        Buffer buffer(done);
        std::lock_guard lock(mutex_);
        if (free_.size() < held)
            free_.push_back(std::move(buffer));
    }

    static constexpr std::size_t held = 4;
    std::mutex mutex_;
    std::vector<Buffer> free_;
};

LineBuffers& lineBuffers()
{
    // Never destroyed: lines may be let go by objects that outlive every static.
    static LineBuffers* buffers = new LineBuffers;
    return *buffers;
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
    // One factor per line: the magnitude M out(i), then the spectrum's scaling.
    double factor = 1;
    bool squared = false;
    switch (spectrumType) {
    case 0: factor = M * std::sqrt(2.0) / cg; break;
    case 1:
        factor = double(M) * M * (2 * span) / (cg * cg) / enbw;
        squared = true;
        break;
    case 2:
        factor = double(M) * M * 2 * (span * span) / (cg * cg) / enbw;
        squared = true;
        break;
    default: factor = M; break;
    }
    // Built in one pass from the transform's result, the largest line found on the way.
    const std::shared_ptr<std::vector<double>> out = lineBuffers().take(std::size_t(M));
    double* o = out->data();
    for (std::int32_t i = 0; i <= z; ++i)
        o[i] = 0.0;
    double largest = 0.0;
    for (std::int32_t i = z + 1; i < M; ++i) {
        const double m = fftlayer::magnitude(result[std::size_t(i)], M);
        const double v = squared ? m * m * factor : m * factor;
        o[i] = v;
        if (v > largest)
            largest = v;
    }
    lines.largest = largest;
    lines.out = out;
    lines.f = frequencyAxis(M, dt);
    return lines;
}

}  // namespace spectrum
