#pragma once
// What the spectra of one window take again instead of building it anew: each time window's weights for the
// last length it was built for (a million cosines cost more than the transform they feed), the frequency axis
// for the last line count and sample interval, which the four channels of a span share, and the buffers of lines
// let go of, for fresh lines to be written into (a long span's lines would otherwise take fresh memory from the
// system, page by page, for every channel computed). Its owner (the spectrum window's kept lines) holds it; there
// is nothing process-wide and no lock, as the spectra run on the program's one thread.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "viewer/analysis/engine/spectrumweights.h"

namespace spectrum {

class SpectrumReuse {
public:
    // weightsFor(window, n), kept per window kind and length; nullptr where no window fits.
    std::shared_ptr<const Weights> weights(int window, std::int32_t n);
    // f(i) = i fs / 2 / M for i = 0..M-1, fs = 1 / dt; kept for the last M and dt.
    std::shared_ptr<const std::vector<double>> frequencyAxis(std::int32_t M, double dt);
    // Room for `size` lines, its contents left as they are: a buffer that lines let go of where there is one,
    // else a new one. It comes back here when the last holder of the lines lets go, while this lives.
    std::shared_ptr<std::vector<double>> lineBuffer(std::size_t size);

private:
    struct Spares {
        std::vector<std::unique_ptr<std::vector<double>>> buffers;
    };
    std::shared_ptr<Spares> spares_ = std::make_shared<Spares>();
    std::array<std::shared_ptr<const Weights>, 3> weights_;
    std::shared_ptr<const std::vector<double>> axis_;
    std::int32_t axisM_ = 0;
    double axisDt_ = 0;
};

}  // namespace spectrum
