#pragma once
// The spectrum routine the viewer's spectra are built on, over FFTW 3.
//
// fftthis(in, n, out, M) transforms the n values of in, zero-padded to 2M points, where 2M is the smallest power
// of two not below n and 2 (n = 1000 gives M = 512). On return M is the number of lines written to out(0..M-1),
// 1 <= M <= n, and M x out(i) is the magnitude of line i of the discrete Fourier transform over the 2M points;
// line i lies at i fs / (2M). Nothing is written past out(n-1). M = 0 means the transform failed: n < 1, no
// buffer, a length beyond 2^30, no memory or no plan. M is written on every call. The return value is M as well.
//
// The layer keeps what FFTW needs between calls: a plan per length (FFTW_ESTIMATE) and aligned work buffers,
// which each transform borrows while it lives and gives back. It is for the program's one thread and takes no
// lock: a transform started while another one lives (fftthis inside a Transform's life) borrows buffers of its
// own.
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <span>

std::int32_t fftthis(const double* in, std::int32_t n, double* out, std::int32_t& M);

namespace fftlayer {

// The transform fftthis runs, for callers that prepare their block and read the lines anyway: they write the
// n values straight into the transform's own buffer and read its result in place, saving fftthis's copies in
// and out. The buffers are the object's while it lives.
//
//     fftlayer::Transform t(n);
//     if (t.lines() == 0) ... failed, as fftthis's M = 0
//     fill t.input()[0..n-1];
//     std::span<const std::complex<double>> c = t.run();  // lines 0..M (M + 1 values)
//     line i as fftthis gives it: fftlayer::magnitude(c[i], t.lines())
class Transform {
public:
    explicit Transform(std::int32_t n);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    std::int32_t lines() const { return lines_; }  // M; 0 when no transform of n values is possible
    double* input() { return input_; }             // room for n values, written before run
    // Pads the n values with zeros to 2M and transforms them; once.
    std::span<const std::complex<double>> run();

private:
    std::int32_t n_ = 0;
    std::int32_t lines_ = 0;
    double* input_ = nullptr;
    std::complex<double>* output_ = nullptr;
    std::int64_t capacity_ = 0;  // of the borrowed buffers, in points
    bool ran_ = false;
};

// |c|^2, the line's power before any scaling. Written out: std::norm takes the root of abs and squares it.
inline double squaredMagnitude(std::complex<double> c)
{
    return c.real() * c.real() + c.imag() * c.imag();
}

// Line i's value as fftthis writes it to out(i): the magnitude over M, so that M out(i) is the magnitude.
inline double magnitude(std::complex<double> c, std::int32_t M)
{
    return std::sqrt(squaredMagnitude(c)) * (1.0 / double(M));
}

// Transforms carried out since the program started: lets callers and tests see whether a result was computed
// afresh or taken from what they kept.
std::uint64_t executionCount();

// Drops every kept plan and spare buffer (memory back after a very long span; tests of fresh plans). Buffers
// that live transforms hold stay theirs.
void releaseAll();

// Tests make transforms fail here: the injector gets n and returns true to make the transform of n values fail
// as a lack of memory would (M = 0).
using FailureInjector = std::function<bool(std::int32_t n)>;
void setFailureInjector(FailureInjector injector);

}  // namespace fftlayer
