#include "viewer/eventdata/sampleloops.h"

#include <cmath>

#include "viewer/eventdata/framepasses.h"
#include "viewer/eventdata/samplesteps.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sampleLoops {

namespace {

inline double slopeSum(const float* x, std::size_t i)
{
    return double(x[i + 2]) + x[i + 3] - x[i] - x[i + 1];
}

inline double squareSum(const float* x0, const float* x1, const float* x2, std::size_t i)
{
    const double a = x0[i], b = x1[i], c = x2[i];
    return a * a + b * b + c * c;
}

#if defined(__x86_64__) || defined(__i386__)
// The one instruction built for AVX, so the program as a whole still runs on processors without it; called only
// where the processor has it.
__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}
#endif

#if defined(__SSE2__)
// Four samples of each channel from sample at on, turned into four time steps of all four channels:
// lo[k] holds channels 0 and 1 of step k, hi[k] channels 2 and 3.
inline void fourSteps(const std::array<const float*, 4>& x, std::size_t at, __m128d (&lo)[4], __m128d (&hi)[4])
{
    __m128 r0 = _mm_loadu_ps(x[0] + at), r1 = _mm_loadu_ps(x[1] + at);
    __m128 r2 = _mm_loadu_ps(x[2] + at), r3 = _mm_loadu_ps(x[3] + at);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    const __m128 r[4] = {r0, r1, r2, r3};
    for (int k = 0; k < 4; ++k) {
        lo[k] = _mm_cvtps_pd(r[k]);
        hi[k] = _mm_cvtps_pd(_mm_movehl_ps(r[k], r[k]));
    }
}
#endif

}  // namespace

void clearUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide)
        zeroUpper();
#endif
}

FourChannels measureFourChannels(const std::array<const float*, 4>& x, std::size_t n)
{
    clearUpperVectorState();
    FourChannels out;
    out.slopeSumsAreNumbers.fill(true);
    if (n == 0)
        return out;
    std::array<double, 4> sum{};
    std::size_t i = 0;  // samples taken so far
    double best = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    // Channels 0 and 1 in one register, 2 and 3 in the other: four samples of each channel are loaded and
    // turned into four time steps of all four channels.
    const std::size_t whole = n >= 8 ? n & ~std::size_t(3) : 0;
    const __m128d zero = _mm_setzero_pd();
    if (whole > 0) {
        // The sums for the means, the slope sums ending at each step once four steps are in, and the vector
        // sums with the first sample of the largest.
        __m128d s01 = zero, s23 = zero, top = zero, topAt = zero;
        sampleSteps::Slopes slopes;
        for (; i < whole; i += 4) {
            __m128d lo[4], hi[4];
            fourSteps(x, i, lo, hi);
            for (int k = 0; k < 4; ++k) {
                s01 = _mm_add_pd(s01, lo[k]);
                s23 = _mm_add_pd(s23, hi[k]);
                slopes.step(lo[k], hi[k], i + std::size_t(k) >= 3);
                sampleSteps::largerSquareSum(lo[k], hi[k], double(i + std::size_t(k)), top, topAt);
            }
        }
        _mm_storeu_pd(&sum[0], s01);
        _mm_storeu_pd(&sum[2], s23);
        _mm_storeu_pd(&out.largestSlopeSum[0], slopes.largest01);
        _mm_storeu_pd(&out.largestSlopeSum[2], slopes.largest23);
        const int bad = _mm_movemask_pd(slopes.notNumber01) | (_mm_movemask_pd(slopes.notNumber23) << 2);
        for (int c = 0; c < 4; ++c)
            out.slopeSumsAreNumbers[std::size_t(c)] = (bad & (1 << c)) == 0;
        best = _mm_cvtsd_f64(top);
        at = std::size_t(_mm_cvtsd_f64(topAt));
    }
#endif
    // The rest one sample at a time: the slope sums not yet taken end at samples i on.
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t k = i; k < n; ++k)
            sum[c] += x[c][k];
        for (std::size_t t = i >= 3 ? i - 3 : 0; t + 3 < n; ++t) {
            const double s = slopeSum(x[c], t);
            const double a = std::fabs(s);
            out.largestSlopeSum[c] = a > out.largestSlopeSum[c] ? a : out.largestSlopeSum[c];
            out.slopeSumsAreNumbers[c] = out.slopeSumsAreNumbers[c] && !std::isnan(s);
        }
    }
    for (; i < n; ++i) {
        const double q = squareSum(x[0], x[1], x[2], i);
        if (q > best) {
            best = q;
            at = i;
        }
    }
    out.largestSquareSum = best;
    out.largestSquareSumAt = at;
    std::array<double, 4> mean{};
    for (std::size_t c = 0; c < 4; ++c)
        mean[c] = sum[c] / double(n);
    out.integralPeak = runningIntegralPeaks(x, n, mean);
    return out;
}

std::array<double, 4> runningIntegralPeaks(const std::array<const float*, 4>& x, std::size_t n,
                                           const std::array<double, 4>& mean)
{
    return framePasses::integralPeaks(x, n, mean);
}

}  // namespace sampleLoops
