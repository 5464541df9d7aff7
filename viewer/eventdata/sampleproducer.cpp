#include "viewer/eventdata/sampleproducer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "viewer/eventdata/samplesteps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t blockSize = 16;  // samples per entry of the summary's first level
constexpr float inf = std::numeric_limits<float>::infinity();

// First index of the smallest and of the largest sample of one channel (all numbers), from its blocks: the
// first block holding the extreme, then the first sample in it.
std::pair<std::int32_t, std::int32_t> firstExtremes(const float* x, std::size_t n, const float* blockMin,
                                                    const float* blockMax)
{
    const std::size_t blocks = (n + blockSize - 1) / blockSize;
    float mn = blockMin[0], mx = blockMax[0];
    for (std::size_t e = 1; e < blocks; ++e) {
        mn = blockMin[e] < mn ? blockMin[e] : mn;
        mx = blockMax[e] > mx ? blockMax[e] : mx;
    }
    auto first = [&](const float* blockValue, float value) {
        std::size_t e = 0;
        while (!(blockValue[e] == value))
            ++e;
        std::size_t i = e * blockSize;
        while (!(x[i] == value))
            ++i;
        return std::int32_t(i);
    };
    return {first(blockMin, mn), first(blockMax, mx)};
}

}  // namespace

SampleProducer::SampleProducer(const std::array<double, 4>& factor, std::size_t n, float* samples)
    : factor_(factor), n_(n)
{
    for (std::size_t ch = 0; ch < 4; ++ch)
        out_[ch] = samples + ch * n;
    const std::size_t blocks = (n + blockSize - 1) / blockSize;
    found_.blockMin.resize(4 * blocks);
    found_.blockMax.resize(4 * blocks);
    blockMin_.fill(inf);
    blockMax_.fill(-inf);
}

void SampleProducer::convert(const std::uint8_t* p, std::size_t count)
{
    const std::size_t blocks = (n_ + blockSize - 1) / blockSize;
    float* const blockMin = found_.blockMin.data();
    float* const blockMax = found_.blockMax.data();
#if defined(__SSE2__)
    sampleLoops::clearUpperVectorState();
    const __m128d factor01 = _mm_loadu_pd(&factor_[0]), factor23 = _mm_loadu_pd(&factor_[2]);
    __m128d sum01 = _mm_loadu_pd(&sum_[0]), sum23 = _mm_loadu_pd(&sum_[2]);
    sampleSteps::Slopes slopes;
    for (std::size_t k = 0; k < 3; ++k) {
        slopes.before01[k] = _mm_loadu_pd(&before_[4 * k]);
        slopes.before23[k] = _mm_loadu_pd(&before_[4 * k + 2]);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        slopes.largest01[k] = _mm_loadu_pd(&largestSlopeSum_[4 * k]);
        slopes.largest23[k] = _mm_loadu_pd(&largestSlopeSum_[4 * k + 2]);
    }
    // The slope sums' maxima in two halves and the vector sums in two lanes (even and odd steps), so that no
    // step waits for the one before; each lane keeps the first sample of its largest, finish joins them.
    __m128d top = _mm_loadu_pd(top_.data()), topAt = _mm_loadu_pd(topAt_.data());
    __m128 bmin = _mm_loadu_ps(blockMin_.data()), bmax = _mm_loadu_ps(blockMax_.data());

    // Four codes of one frame, sign-extended, times the factor in double, rounded to single: the samples as
    // stored (v: channels 0-3), and as doubles (lo: channels 0 and 1, hi: 2 and 3).
    auto frame = [&](__m128i codes, __m128& v, __m128d& lo, __m128d& hi) {
        const __m128 v01 = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(codes), factor01));
        const __m128 v23 = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(codes, 0xEE)), factor23));
        v = _mm_movelh_ps(v01, v23);
        lo = _mm_cvtps_pd(v01);
        hi = _mm_cvtps_pd(v23);
        bmin = _mm_min_ps(v, bmin);
        bmax = _mm_max_ps(v, bmax);
        sum01 = _mm_add_pd(sum01, lo);
        sum23 = _mm_add_pd(sum23, hi);
    };
    // The factors make every sample a number, so the slope sums are numbers too.
    auto slope = [&](__m128d lo, __m128d hi, std::size_t t, int half) { slopes.step<false>(lo, hi, t >= 3, half); };
    // x0^2 + x1^2 + x2^2 of two steps (a: channels 0 and 1 of both, c: channel 2 of both), each lane keeping
    // its strictly largest and the step it came from.
    auto squares = [&](__m128d a0, __m128d a1, __m128d c0, __m128d c1, __m128d at) {
        const __m128d x0 = _mm_unpacklo_pd(a0, a1), x1 = _mm_unpackhi_pd(a0, a1), x2 = _mm_unpacklo_pd(c0, c1);
        const __m128d q = _mm_add_pd(_mm_add_pd(_mm_mul_pd(x0, x0), _mm_mul_pd(x1, x1)), _mm_mul_pd(x2, x2));
        const __m128d larger = _mm_cmpgt_pd(q, top);
        top = _mm_max_pd(q, top);
        topAt = _mm_or_pd(_mm_and_pd(larger, at), _mm_andnot_pd(larger, topAt));
    };
    auto endOfBlock = [&](std::size_t t) {
        if ((t & (blockSize - 1)) != blockSize - 1 && t + 1 != n_)
            return;
        alignas(16) float lo[4], hi[4];
        _mm_store_ps(lo, bmin);
        _mm_store_ps(hi, bmax);
        const std::size_t e = t / blockSize;
        for (std::size_t ch = 0; ch < 4; ++ch) {
            blockMin[ch * blocks + e] = lo[ch];
            blockMax[ch * blocks + e] = hi[ch];
        }
        bmin = _mm_set1_ps(inf);
        bmax = _mm_set1_ps(-inf);
    };
    // One frame at a time until the frames are aligned to four, and for the last few.
    auto single = [&](std::size_t t) {
        const __m128i codes16 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        __m128 v;
        __m128d lo, hi;
        frame(_mm_srai_epi32(_mm_unpacklo_epi16(codes16, codes16), 16), v, lo, hi);
        _mm_store_ss(out_[0] + t, v);
        _mm_store_ss(out_[1] + t, _mm_shuffle_ps(v, v, 1));
        _mm_store_ss(out_[2] + t, _mm_movehl_ps(v, v));
        _mm_store_ss(out_[3] + t, _mm_shuffle_ps(v, v, 3));
        slope(lo, hi, t, 0);
        // The step's vector sum goes into the low lane only; the high lane stays as it is.
        const __m128d l2 = _mm_mul_pd(lo, lo), h2 = _mm_mul_pd(hi, hi);
        const __m128d q = _mm_add_sd(_mm_add_sd(l2, _mm_unpackhi_pd(l2, l2)), h2);
        const __m128d larger = _mm_cmpgt_sd(q, top);
        top = _mm_move_sd(top, _mm_max_sd(q, top));
        topAt = _mm_move_sd(topAt, _mm_or_pd(_mm_and_pd(larger, _mm_set_sd(double(t))), _mm_andnot_pd(larger, topAt)));
        endOfBlock(t);
        p += 8;
    };

    std::size_t f = 0;
    for (; f < count && ((done_ + f) & 3) != 0; ++f)
        single(done_ + f);
    for (; f + 4 <= count; f += 4, p += 32) {
        const std::size_t t = done_ + f;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        __m128 v[4];
        __m128d lo[4], hi[4];
        frame(_mm_srai_epi32(_mm_unpacklo_epi16(a, a), 16), v[0], lo[0], hi[0]);
        frame(_mm_srai_epi32(_mm_unpackhi_epi16(a, a), 16), v[1], lo[1], hi[1]);
        frame(_mm_srai_epi32(_mm_unpacklo_epi16(b, b), 16), v[2], lo[2], hi[2]);
        frame(_mm_srai_epi32(_mm_unpackhi_epi16(b, b), 16), v[3], lo[3], hi[3]);
        _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
        for (std::size_t ch = 0; ch < 4; ++ch)
            _mm_storeu_ps(out_[ch] + t, v[ch]);
        for (std::size_t k = 0; k < 4; ++k)
            slope(lo[k], hi[k], t + k, int(k & 1));
        squares(lo[0], lo[1], hi[0], hi[1], _mm_set_pd(double(t + 1), double(t)));
        squares(lo[2], lo[3], hi[2], hi[3], _mm_set_pd(double(t + 3), double(t + 2)));
        endOfBlock(t + 3);
    }
    for (; f < count; ++f)
        single(done_ + f);

    _mm_storeu_pd(&sum_[0], sum01);
    _mm_storeu_pd(&sum_[2], sum23);
    for (std::size_t k = 0; k < 3; ++k) {
        _mm_storeu_pd(&before_[4 * k], slopes.before01[k]);
        _mm_storeu_pd(&before_[4 * k + 2], slopes.before23[k]);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        _mm_storeu_pd(&largestSlopeSum_[4 * k], slopes.largest01[k]);
        _mm_storeu_pd(&largestSlopeSum_[4 * k + 2], slopes.largest23[k]);
    }
    _mm_storeu_pd(top_.data(), top);
    _mm_storeu_pd(topAt_.data(), topAt);
    _mm_storeu_ps(blockMin_.data(), bmin);
    _mm_storeu_ps(blockMax_.data(), bmax);
#else
    for (std::size_t f = 0; f < count; ++f, p += 8) {
        const std::size_t t = done_ + f;
        std::array<double, 4> x{};
        for (std::size_t ch = 0; ch < 4; ++ch) {
            const std::int16_t code = std::int16_t(std::uint16_t(p[2 * ch]) | std::uint16_t(p[2 * ch + 1]) << 8);
            const float v = float(code * factor_[ch]);
            out_[ch][t] = v;
            blockMin_[ch] = v < blockMin_[ch] ? v : blockMin_[ch];
            blockMax_[ch] = v > blockMax_[ch] ? v : blockMax_[ch];
            x[ch] = v;
            sum_[ch] += x[ch];
            if (t >= 3) {
                const double a = std::fabs(before_[8 + ch] + x[ch] - before_[ch] - before_[4 + ch]);
                largestSlopeSum_[ch] = a > largestSlopeSum_[ch] ? a : largestSlopeSum_[ch];
            }
            before_[ch] = before_[4 + ch];
            before_[4 + ch] = before_[8 + ch];
            before_[8 + ch] = x[ch];
        }
        if ((t & (blockSize - 1)) == blockSize - 1 || t + 1 == n_) {
            for (std::size_t ch = 0; ch < 4; ++ch) {
                blockMin[ch * blocks + t / blockSize] = blockMin_[ch];
                blockMax[ch * blocks + t / blockSize] = blockMax_[ch];
            }
            blockMin_.fill(inf);
            blockMax_.fill(-inf);
        }
        const double q = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
        if (q > top_[0]) {
            top_[0] = q;
            topAt_[0] = double(t);
        }
    }
#endif
    done_ += count;
}

MeasuredSamples SampleProducer::finish()
{
    const std::size_t blocks = (n_ + blockSize - 1) / blockSize;
    sampleLoops::FourChannels& m = found_.measures;
    std::array<const float*, 4> x{};
    std::array<double, 4> mean{};
    for (std::size_t ch = 0; ch < 4; ++ch) {
        x[ch] = out_[ch];
        mean[ch] = sum_[ch] / double(n_);
        // Fewer than four samples have no slope: nothing was taken. The samples are numbers, so are the sums.
        m.largestSlopeSum[ch] = std::max(largestSlopeSum_[ch], largestSlopeSum_[4 + ch]);
        m.slopeSumsAreNumbers[ch] = true;
        const auto [minAt, maxAt] =
            firstExtremes(out_[ch], n_, found_.blockMin.data() + ch * blocks, found_.blockMax.data() + ch * blocks);
        found_.extremes.minAt[ch] = minAt;
        found_.extremes.maxAt[ch] = maxAt;
    }
    // The larger of the two lanes' vector sums; on a tie the earlier sample.
    const bool high = top_[1] > top_[0] || (top_[1] == top_[0] && topAt_[1] < topAt_[0]);
    m.largestSquareSum = top_[high];
    m.largestSquareSumAt = std::size_t(topAt_[high]);
    m.integralPeak = sampleLoops::runningIntegralPeaks(x, n_, mean);
    return std::move(found_);
}
