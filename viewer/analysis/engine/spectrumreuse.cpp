/*
 * Hands out window weights, a frequency axis and line buffers that outlast one spectrum. Weights
 * and axis are replaced, not altered, when their key changes, so spectra still holding the old
 * ones keep them intact. Line buffers go round instead: the shared pointer given out returns its
 * vector to the spares when released.
 */
#include "viewer/analysis/engine/spectrumreuse.h"

#include <algorithm>

namespace spectrum {

std::shared_ptr<const Weights> SpectrumReuse::weights(int window, std::int32_t n)
{
    std::shared_ptr<const Weights>& slot = weights_[std::size_t(windowKind(window))];
    // A nullptr from weightsFor lands in the slot too, so the previous length's weights are let
    // go.
    if (!slot || slot->n != n)
        slot = weightsFor(window, n);
    return slot;
}

std::shared_ptr<const std::vector<double>> SpectrumReuse::frequencyAxis(std::int32_t M, double dt)
{
    if (!axis_ || axisM_ != M || axisDt_ != dt) {
        auto f = std::make_shared<std::vector<double>>(std::size_t(M));
        const double fs = 1 / dt;
        for (std::int32_t i = 0; i < M; ++i)
            (*f)[std::size_t(i)] = i * fs / 2 / M;
        axis_ = std::move(f);
        axisM_ = M;
        axisDt_ = dt;
    }
    return axis_;
}

std::shared_ptr<std::vector<double>> SpectrumReuse::lineBuffer(std::size_t size)
{
    using Buffer = std::unique_ptr<std::vector<double>>;
    std::vector<Buffer>& spares = spares_->buffers;
    // The smallest that holds `size`; else the largest, which grows.
    const auto better = [size](const Buffer& a, const Buffer& b) {
        const bool aFits = a->capacity() >= size, bFits = b->capacity() >= size;
        if (aFits != bFits)
            return aFits;
        // For size 100, capacities 80, 120 and 300 give 120; for size 400 they give 300.
        return aFits ? a->capacity() < b->capacity() : a->capacity() > b->capacity();
    };
    Buffer buffer;
    if (const auto best = std::min_element(spares.begin(), spares.end(), better); best != spares.end()) {
        buffer = std::move(*best);
        // The moved-from entry is null and must go, as the comparison dereferences each spare.
        spares.erase(best);
    } else {
        buffer = std::make_unique<std::vector<double>>();
    }
    buffer->resize(size);
    // The weak pointer lets buffers outlive their owner; they are then simply freed.
    return {buffer.release(), [kept = std::weak_ptr<Spares>(spares_)](std::vector<double>* done) {
                Buffer back(done);
                // A few are held: one per channel.
                if (const std::shared_ptr<Spares> s = kept.lock(); s && s->buffers.size() < 4)
                    s->buffers.push_back(std::move(back));
            }};
}

}  // namespace spectrum
