#pragma once
// One time step of the info panels' measures over all four channels, two channels per vector register: lo
// holds channels 0 and 1 of the step, hi channels 2 and 3, as doubles, for the loops over a whole record
// (sampleloops).
#if defined(__SSE2__)
#include <emmintrin.h>

namespace sampleSteps {

// The slope sums and their magnitudes' running maximum.
struct Slopes {
    __m128d before01[3], before23[3];  // the three steps before, oldest first
    __m128d largest01, largest23;      // largest |x(i + 2) + x(i + 3) - x(i) - x(i + 1)|
    __m128d notNumber01, notNumber23;  // all ones in a lane once a sum was not a number

    Slopes()
    {
        const __m128d zero = _mm_setzero_pd();
        for (int k = 0; k < 3; ++k)
            before01[k] = before23[k] = zero;
        largest01 = largest23 = notNumber01 = notNumber23 = zero;
    }

    // The slope sum ending at this step (when three steps came before it), then the step joins the window.
    inline void step(__m128d lo, __m128d hi, bool full)
    {
        if (full) {
            const __m128d sign = _mm_set1_pd(-0.0);
            const __m128d d01 = _mm_sub_pd(_mm_sub_pd(_mm_add_pd(before01[2], lo), before01[0]), before01[1]);
            const __m128d d23 = _mm_sub_pd(_mm_sub_pd(_mm_add_pd(before23[2], hi), before23[0]), before23[1]);
            largest01 = _mm_max_pd(_mm_andnot_pd(sign, d01), largest01);
            largest23 = _mm_max_pd(_mm_andnot_pd(sign, d23), largest23);
            notNumber01 = _mm_or_pd(notNumber01, _mm_cmpunord_pd(d01, d01));
            notNumber23 = _mm_or_pd(notNumber23, _mm_cmpunord_pd(d23, d23));
        }
        before01[0] = before01[1];
        before01[1] = before01[2];
        before01[2] = lo;
        before23[0] = before23[1];
        before23[1] = before23[2];
        before23[2] = hi;
    }
};

// x0^2 + x1^2, then + x2^2; a strictly larger sum moves the maximum and its sample (both in the low lane).
inline void largerSquareSum(__m128d lo, __m128d hi, double at, __m128d& top, __m128d& topAt)
{
    const __m128d l2 = _mm_mul_pd(lo, lo), h2 = _mm_mul_pd(hi, hi);
    const __m128d q = _mm_add_sd(_mm_add_sd(l2, _mm_unpackhi_pd(l2, l2)), h2);
    const __m128d larger = _mm_cmpgt_sd(q, top);
    top = _mm_max_sd(q, top);
    topAt = _mm_or_pd(_mm_and_pd(larger, _mm_set_sd(at)), _mm_andnot_pd(larger, topAt));
}

}  // namespace sampleSteps
#endif
