#pragma once
// The spectrum routine the viewer's spectra are built on, over FFTW 3.
//
// fftthis(in, n, out, M) transforms the n values of in, zero-padded to 2M points, where 2M is the smallest power
// of two not below n and 2 (n = 1000 gives M = 512). On return M is the number of lines written to out(0..M-1),
// 1 <= M <= n, and M x out(i) is the magnitude of line i of the discrete Fourier transform over the 2M points;
// line i lies at i fs / (2M). Nothing is written past out(n-1). M = 0 means the transform failed: n < 1, no
// buffer, a length beyond 2^30, or no plan. M is written on every call. The return value is M as well.
//
// Plans (FFTW_ESTIMATE) are made once per length and kept; the aligned work buffers are reused and grow to the
// largest length seen. Not for use from two threads at once.
#include <cstdint>

std::int32_t fftthis(const double* in, std::int32_t n, double* out, std::int32_t& M);

namespace fftlayer {

// Transforms carried out since the program started: lets callers and tests see whether a result was computed
// afresh or taken from what they kept.
std::uint64_t executionCount();

// Drops every kept plan and buffer (memory back after a very long span; tests of fresh plans).
void releaseAll();

}  // namespace fftlayer
