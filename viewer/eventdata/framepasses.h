#pragma once
// The two passes over the frames of a whole record behind opening an event file: the pass that turns the
// frames into samples and adds them up (SampleProducer), and the pass that measures the finished samples, which
// needs the mean of the whole record for the running integrals. Both are written once and built for two
// instruction sets, the plain x86-64 one and the one with wide vector registers (four doubles in one register);
// the processor picks. Every lane of a vector does the plain IEEE operation of one channel in sample order, so
// both builds give the same bits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace framePasses {

constexpr std::size_t blockSize = 16;  // samples per entry of the summary's first level
constexpr float inf = std::numeric_limits<float>::infinity();

// What the producing pass carries from one piece of frames to the next, one entry per channel (or lane).
struct ProducerState {
    std::array<double, 4> factor{};
    std::array<double, 4> sum{};  // the channel's samples added up in sample order
    // Of the block of 16 samples in progress; none taken yet.
    std::array<float, 4> blockMin{inf, inf, inf, inf}, blockMax{-inf, -inf, -inf, -inf};
};

// Where the producing pass puts the samples and the summary's first level.
struct ProducerOutputs {
    std::array<float*, 4> samples;  // channel-major, n each
    float* blockMin;                // (n + 15) / 16 entries per channel, channel-major
    float* blockMax;
    std::size_t n;
};

// Frames done .. done + count - 1 (four little-endian 16-bit codes each, in file order): each sample is the
// code times its channel's factor in double, rounded to single; the sums and block extremes go on from state.
void produce(ProducerState& state, const ProducerOutputs& to, std::size_t done, const std::uint8_t* frames,
             std::size_t count);

// What the measuring pass finds, one entry per channel unless said otherwise.
struct FrameMeasures {
    std::array<double, 4> integralPeak{};           // peak magnitude of the running sum of x(i) - mean, in sample order
    std::array<double, 4> largestSlopeSum{};        // largest |x(i + 2) + x(i + 3) - x(i) - x(i + 1)|
    std::array<double, 4> topSquareSum{}, topAt{};  // lane k: largest x0^2 + x1^2 + x2^2 of samples k, k + 4, ..
};

// The measures of n finished samples per channel (numbers all, as the producer makes them).
FrameMeasures measure(const std::array<const float*, 4>& x, std::size_t n, const std::array<double, 4>& mean);

// Per channel the peak magnitude of the running sum of x(i) - mean, taken in sample order from 0 on (any
// values).
std::array<double, 4> integralPeaks(const std::array<const float*, 4>& x, std::size_t n,
                                    const std::array<double, 4>& mean);

}  // namespace framePasses
