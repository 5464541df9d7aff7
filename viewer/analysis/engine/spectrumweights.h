#pragma once
// The three time windows of the spectra and what the scaling needs of them: each weight, the coherent gain cg
// and the equivalent noise bandwidth enbw (in lines), and the factor k of the lowest lines cleared.
//
// Window codes: 0 rectangular, 1 geo, any other value Hanning.
// - rectangular: no weights; cg = 1, enbw = 1, k = 0.89.
// - geo: flat at 10/9 with cosine tapers over a tenth of the span at both ends. m = R(0.1 n); rising edge
//   w(i) = (10/9)(1 + sin(-pi/2 + i pi/m))/2 for i = 0..m, flat 10/9 for i = m+1..n-m-2, falling edge
//   w(i) = w(n-1-i) for i = n-1-m..n-1. cg = sum(w)/n and enbw = (sum(w^2)/n)/cg^2 over the weights as applied;
//   k = 1.0. A span of 5 samples or fewer has m = 0 and no geo window.
// - Hanning: w(i) = (1 + cos(-pi + 2 pi i/n))/2; cg = 0.5 and enbw = 1.5 whatever n; k = 1.28.
// pi is 3.14159265358979 throughout, as the spectra are defined with it.
#include <cstdint>
#include <memory>
#include <vector>

namespace spectrum {

inline constexpr double pi = 3.14159265358979;

enum class WindowKind { rectangular, geo, hanning };
WindowKind windowKind(int code);

struct Weights {
    WindowKind kind = WindowKind::rectangular;
    std::int32_t n = 0;
    std::vector<double> w;       // empty for the rectangular window
    std::vector<double> wOverN;  // w(i) / n: the block's scaling by 1/n and the window in one factor
    double cg = 1;
    double enbw = 1;
    double k = 0.89;
};

// The window of code `window` for n samples, built afresh (callers that run again over the same span keep it:
// spectrumreuse.h). nullptr when the window cannot be built for n (n < 1, geo with m = 0).
std::shared_ptr<const Weights> weightsFor(int window, std::int32_t n);

// The geo window's taper length m = R(0.1 n), halves to even (n = 25 gives 2, n = 45 gives 4).
std::int32_t geoTaper(std::int32_t n);

}  // namespace spectrum
