#include "viewer/eventdata/minmaxsummary.h"

#include <limits>

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

}  // namespace

void MinMaxSummary::build(const float* samples, int channels, std::int64_t n)
{
    levels_.clear();
    source_ = samples;
    n_ = n;
    if (n <= 0)
        return;
    const std::int64_t fan = std::int64_t(1) << shift;
    // Level 0 from the samples; each further level from the one below, while a level still has several entries.
    std::int64_t blockSize = fan;
    while (blockSize < n) {
        Level level;
        level.blockSize = blockSize;
        level.entries = (n + blockSize - 1) / blockSize;
        level.lo.assign(std::size_t(level.entries * channels), inf);
        level.hi.assign(std::size_t(level.entries * channels), -inf);
        for (int ch = 0; ch < channels; ++ch) {
            float* lo = level.lo.data() + std::size_t(ch * level.entries);
            float* hi = level.hi.data() + std::size_t(ch * level.entries);
            if (levels_.empty()) {
                const float* x = samples + std::size_t(ch) * std::size_t(n);
                for (std::int64_t i = 0; i < n; ++i) {
                    const float v = x[i];
                    float& l = lo[i >> shift];
                    float& h = hi[i >> shift];
                    l = v < l ? v : l;
                    h = v > h ? v : h;
                }
            } else {
                const Level& below = levels_.back();
                const float* blo = below.lo.data() + std::size_t(ch * below.entries);
                const float* bhi = below.hi.data() + std::size_t(ch * below.entries);
                for (std::int64_t i = 0; i < below.entries; ++i) {
                    float& l = lo[i >> shift];
                    float& h = hi[i >> shift];
                    l = blo[i] < l ? blo[i] : l;
                    h = bhi[i] > h ? bhi[i] : h;
                }
            }
        }
        levels_.push_back(std::move(level));
        blockSize <<= shift;
    }
}

void MinMaxSummary::fold(const float* x0, int ch, std::int64_t first, std::int64_t last, float& mn, float& mx) const
{
    const float* x = x0 + std::size_t(ch) * std::size_t(n_);
    std::int64_t i = first;
    const std::int64_t end = last + 1;
    while (i < end) {
        // The largest block that starts at i and ends inside the range; a single sample otherwise.
        int use = -1;
        for (int k = int(levels_.size()) - 1; k >= 0; --k) {
            const std::int64_t size = levels_[std::size_t(k)].blockSize;
            if (i % size == 0 && i + size <= end) {
                use = k;
                break;
            }
        }
        if (use < 0) {
            const float v = x[i];
            mn = v < mn ? v : mn;
            mx = v > mx ? v : mx;
            ++i;
            continue;
        }
        const Level& level = levels_[std::size_t(use)];
        const std::size_t at = std::size_t(ch * level.entries + i / level.blockSize);
        // A block of only non-numbers holds +inf / -inf, which no comparison takes.
        mn = level.lo[at] < mn ? level.lo[at] : mn;
        mx = level.hi[at] > mx ? level.hi[at] : mx;
        i += level.blockSize;
    }
}
