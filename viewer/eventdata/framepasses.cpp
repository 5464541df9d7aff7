#include "viewer/eventdata/framepasses.h"

#include <bit>
#include <cstring>

#include "viewer/eventdata/sampleloops.h"

// The wide set is compiled with GCC's target pragma; clang (the fuzz build) takes the plain set only.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
#include <immintrin.h>
#define FRAME_PASSES_WIDE 1
#endif

static_assert(std::endian::native == std::endian::little, "the frames' codes are read in place");

// Every function that takes or returns a vector below is inlined into its caller: no vector crosses a call, so
// the warning that one would be passed differently without the wide registers does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace framePasses {

namespace {

// Channels 0-3 of one frame, or one channel of four frames (the compiler's vector types: each operation is the
// plain IEEE operation of every lane).
using Doubles = double __attribute__((vector_size(32)));
using Floats = float __attribute__((vector_size(16)));
using Longs = std::int64_t __attribute__((vector_size(32)));

template <typename Array>
[[gnu::always_inline]] inline Doubles load(const Array& a)
{
    static_assert(sizeof(Array) == sizeof(Doubles));
    Doubles v;
    std::memcpy(&v, a.data(), sizeof v);
    return v;
}
[[gnu::always_inline]] inline void store(std::array<double, 4>& a, Doubles v)
{
    std::memcpy(a.data(), &v, sizeof v);
}
[[gnu::always_inline]] inline Floats loadFloats(const float* p)
{
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline Floats loadFloats(const std::array<float, 4>& a)
{
    return loadFloats(a.data());
}
[[gnu::always_inline]] inline void storeFloats(float* p, Floats v)
{
    std::memcpy(p, &v, sizeof v);
}
[[gnu::always_inline]] inline void storeFloats(std::array<float, 4>& a, Floats v)
{
    storeFloats(a.data(), v);
}

// Four rows (one vector each) into four columns, in place.
template <typename V>
[[gnu::always_inline]] inline void transpose(V& a, V& b, V& c, V& d)
{
    const V ab0 = __builtin_shufflevector(a, b, 0, 4, 2, 6), ab1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    const V cd0 = __builtin_shufflevector(c, d, 0, 4, 2, 6), cd1 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    c = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// a > b ? a : b in every lane: b when either is not a number.
[[gnu::always_inline]] inline Doubles larger(Doubles a, Doubles b)
{
    return a > b ? a : b;
}
// r < 0 ? -r : r in every lane, as Global::maxAbs takes a magnitude (-0 stays -0).
[[gnu::always_inline]] inline Doubles magnitude(Doubles r)
{
    return r < 0 ? -r : r;
}
// The sign bit cleared in every lane.
[[gnu::always_inline]] inline Doubles absolute(Doubles r)
{
    constexpr std::int64_t noSign = ~(std::int64_t(1) << 63);
    return (Doubles)((Longs)r & Longs{noSign, noSign, noSign, noSign});
}
[[gnu::always_inline]] inline Floats narrow(Doubles v)
{
    return __builtin_convertvector(v, Floats);
}

namespace plainSet {

using Shorts = std::int16_t __attribute__((vector_size(8)));
using Ints = std::int32_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Doubles codesOf(const std::uint8_t* frame)
{
    Shorts codes;
    std::memcpy(&codes, frame, sizeof codes);
    return __builtin_convertvector(__builtin_convertvector(codes, Ints), Doubles);
}
[[gnu::always_inline]] inline Doubles widen(Floats v)
{
    return __builtin_convertvector(v, Doubles);
}

#include "viewer/eventdata/framepasses.inc"

}  // namespace plainSet

#if FRAME_PASSES_WIDE
#pragma GCC push_options
#pragma GCC target("avx2")
namespace wideSet {

[[gnu::always_inline]] inline Doubles codesOf(const std::uint8_t* frame)
{
    return _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(frame))));
}
[[gnu::always_inline]] inline Doubles widen(Floats v)
{
    return _mm256_cvtps_pd(v);
}

#include "viewer/eventdata/framepasses.inc"

void produce(ProducerState& state, const ProducerOutputs& to, std::size_t done, const std::uint8_t* frames,
             std::size_t count)
{
    produceFrames(state, to, done, frames, count);
}

FrameMeasures measure(const std::array<const float*, 4>& x, std::size_t n, const std::array<double, 4>& mean)
{
    return measureFrames(x, n, mean);
}

std::array<double, 4> integralPeaks(const std::array<const float*, 4>& x, std::size_t n,
                                    const std::array<double, 4>& mean)
{
    return integralPeaksOf(x, n, mean);
}

}  // namespace wideSet
#pragma GCC pop_options

bool wide()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool wide()
{
    return false;
}
#endif

}  // namespace

void produce(ProducerState& state, const ProducerOutputs& to, std::size_t done, const std::uint8_t* frames,
             std::size_t count)
{
#if FRAME_PASSES_WIDE
    if (wide())
        return wideSet::produce(state, to, done, frames, count);
#endif
    sampleLoops::clearUpperVectorState();
    plainSet::produceFrames(state, to, done, frames, count);
}

FrameMeasures measure(const std::array<const float*, 4>& x, std::size_t n, const std::array<double, 4>& mean)
{
#if FRAME_PASSES_WIDE
    if (wide())
        return wideSet::measure(x, n, mean);
#endif
    sampleLoops::clearUpperVectorState();
    return plainSet::measureFrames(x, n, mean);
}

std::array<double, 4> integralPeaks(const std::array<const float*, 4>& x, std::size_t n,
                                    const std::array<double, 4>& mean)
{
#if FRAME_PASSES_WIDE
    if (wide())
        return wideSet::integralPeaks(x, n, mean);
#endif
    sampleLoops::clearUpperVectorState();
    return plainSet::integralPeaksOf(x, n, mean);
}

}  // namespace framePasses
