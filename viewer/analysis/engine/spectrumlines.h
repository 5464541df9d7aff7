#pragma once
// One channel's spectrum over a span: the samples scaled by 1/n and windowed, transformed by fftthis, the
// frequency axis built, the lowest lines cleared and the lines scaled.
//
// With M lines from fftthis and fs = 1/dt: f(i) = i fs / 2 / M and the line's magnitude is M out(i). Lines 0..z
// are cleared, z = ceil(2 k M / n) with the window's k. Then, by spectrum code:
// - 0, FFT (RMS amplitude): out(i) sqrt(2) / cg; a sine of amplitude A on a line reads A/sqrt(2);
// - 1, PSD: out(i)^2 (2 n dt) / cg^2 / enbw;
// - 2, ESD: out(i)^2 2 (n dt)^2 / cg^2 / enbw, the PSD times the span's length n dt;
// - any other value: the magnitudes unscaled.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "viewer/analysis/engine/spectrumreuse.h"

namespace spectrum {

enum class LinesStatus {
    ok,
    spanTooShort,  // no window for n (n < 1, geo with 5 samples or fewer), or the cleared lines reach line M
    fftFailed,     // fftthis gave M = 0
};

struct Lines {
    LinesStatus status = LinesStatus::ok;
    std::int32_t n = 0;  // samples in the span
    std::int32_t M = 0;  // lines
    std::int32_t z = 0;  // lines 0..z are cleared
    // Shared, not copied, by the plots' data: the frequency axis also by every channel of a span.
    std::shared_ptr<const std::vector<double>> f;    // Hz, M values
    std::shared_ptr<const std::vector<double>> out;  // M values, in the spectrum's unit
    // The largest of out, as a scan from its first line finds it; the axes need it and the lines' own pass finds
    // it on the way. Unset for lines built otherwise.
    std::optional<double> largest;
};

// samples: the span's n samples of one channel, in its physical unit. The window's weights and the frequency axis
// are taken from reuse where it holds them.
Lines spectrumLines(std::span<const float> samples, double dt, int window, int spectrumType, SpectrumReuse& reuse);
// The same with nothing to reuse.
Lines spectrumLines(std::span<const float> samples, double dt, int window, int spectrumType);

// z for a window's k, M lines and n samples.
std::int32_t lowestClearedLine(double k, std::int32_t M, std::int32_t n);

}  // namespace spectrum
