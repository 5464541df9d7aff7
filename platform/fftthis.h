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
#include <cmath>
#include <complex>
#include <cstdint>
#include <mutex>
#include <span>

std::int32_t fftthis(const double* in, std::int32_t n, double* out, std::int32_t& M);

namespace fftlayer {

// The transform fftthis runs, for callers that prepare their block and read the lines anyway: they write the
// n values straight into the transform's own buffer and read its result in place, saving fftthis's copies in
// and out. The layer is theirs while the object lives.
//
//     fftlayer::Transform t(n);
//     if (t.lines() == 0) ... failed, as fftthis's M = 0
//     fill t.input()[0..n-1];
//     std::span<const std::complex<double>> c = t.run();  // lines 0..M (M + 1 values)
//     line i as fftthis gives it: fftlayer::magnitude(c[i], t.lines())
class Transform {
public:
    explicit Transform(std::int32_t n);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    std::int32_t lines() const { return lines_; }  // M; 0 when no transform of n values is possible
    double* input() { return input_; }             // room for n values, written before run
    // Pads the n values with zeros to 2M and transforms them; once.
    std::span<const std::complex<double>> run();

private:
    std::unique_lock<std::mutex> lock_;
    std::int32_t n_ = 0;
    std::int32_t lines_ = 0;
    double* input_ = nullptr;
    void* plan_ = nullptr;
    std::complex<double>* output_ = nullptr;
};

// Line i's value as fftthis writes it to out(i): the magnitude over M, so that M out(i) is the magnitude.
inline double magnitude(std::complex<double> c, std::int32_t M)
{
    return std::sqrt(c.real() * c.real() + c.imag() * c.imag()) * (1.0 / double(M));
}

// Transforms carried out since the program started: lets callers and tests see whether a result was computed
// afresh or taken from what they kept.
std::uint64_t executionCount();

// Drops every kept plan and buffer (memory back after a very long span; tests of fresh plans).
void releaseAll();

}  // namespace fftlayer
