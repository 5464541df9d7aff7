#include "viewer/analysis/engine/spectrumreuse.h"

namespace spectrum {

std::shared_ptr<const Weights> SpectrumReuse::weights(int window, std::int32_t n)
{
    std::shared_ptr<const Weights>& slot = weights_[std::size_t(windowKind(window))];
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

}  // namespace spectrum
