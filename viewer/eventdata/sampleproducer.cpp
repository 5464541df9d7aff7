#include "viewer/eventdata/sampleproducer.h"

#include <cstring>
#include <tuple>

#include "viewer/eventdata/eventdata.h"

namespace {

using framePasses::blockSize;

// First index of the smallest and of the largest sample of one channel (all numbers), from its blocks: the
// first block holding the extreme, then the first sample in it. The extremes' values are found in eight
// independent lanes (eight blocks at a time): with numbers only, any order finds the same value, bar the sign
// of a zero, which the search by == does not see.
std::pair<std::int32_t, std::int32_t> firstExtremes(const float* x, std::size_t n, const float* blockMin,
                                                    const float* blockMax)
{
    using Lanes = float __attribute__((vector_size(16)));
    const std::size_t blocks = (n + blockSize - 1) / blockSize;
    const float a0 = blockMin[0], b0 = blockMax[0];
    Lanes lo[2] = {{a0, a0, a0, a0}, {a0, a0, a0, a0}}, hi[2] = {{b0, b0, b0, b0}, {b0, b0, b0, b0}};
    std::size_t e = 0;
    for (; e + 8 <= blocks; e += 8)
        for (std::size_t k = 0; k < 2; ++k) {
            Lanes a, b;
            std::memcpy(&a, blockMin + e + 4 * k, sizeof a);
            std::memcpy(&b, blockMax + e + 4 * k, sizeof b);
            lo[k] = a < lo[k] ? a : lo[k];
            hi[k] = b > hi[k] ? b : hi[k];
        }
    float mn = a0, mx = b0;
    for (std::size_t k = 0; k < 8; ++k) {
        mn = lo[k / 4][k % 4] < mn ? lo[k / 4][k % 4] : mn;
        mx = hi[k / 4][k % 4] > mx ? hi[k / 4][k % 4] : mx;
    }
    for (; e < blocks; ++e) {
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

SampleProducer::SampleProducer(const std::array<double, 4>& factor, std::size_t n, float* samples) : n_(n)
{
    for (std::size_t ch = 0; ch < 4; ++ch)
        out_[ch] = samples + ch * n;
    const std::size_t blocks = (n + blockSize - 1) / blockSize;
    std::tie(found_.blockMin, found_.blockMax) = blockArraysToOverwrite(4 * blocks);
    state_.factor = factor;
}

void SampleProducer::convert(const std::uint8_t* p, std::size_t count)
{
    framePasses::produce(state_, {out_, found_.blockMin.data(), found_.blockMax.data(), n_}, done_, p, count);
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
        mean[ch] = state_.sum[ch] / double(n_);
    }
    const framePasses::FrameMeasures found = framePasses::measure(x, n_, mean);
    for (std::size_t ch = 0; ch < 4; ++ch) {
        // Fewer than four samples have no slope: nothing was taken. The samples are numbers, so are the sums.
        m.largestSlopeSum[ch] = found.largestSlopeSum[ch];
        m.slopeSumsAreNumbers[ch] = true;
        const auto [minAt, maxAt] =
            firstExtremes(out_[ch], n_, found_.blockMin.data() + ch * blocks, found_.blockMax.data() + ch * blocks);
        found_.extremes.minAt[ch] = minAt;
        found_.extremes.maxAt[ch] = maxAt;
    }
    m.integralPeak = found.integralPeak;
    // The largest of the lanes' vector sums; on a tie the earliest sample.
    const auto& top = found.topSquareSum;
    std::size_t best = 0;
    for (std::size_t k = 1; k < 4; ++k)
        if (top[k] > top[best] || (top[k] == top[best] && found.topAt[k] < found.topAt[best]))
            best = k;
    m.largestSquareSum = top[best];
    m.largestSquareSumAt = std::size_t(found.topAt[best]);
    return std::move(found_);
}
