#include "viewer/eventdata/minmaxsummary.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

}  // namespace

MinMaxSummary::Level MinMaxSummary::nextLevel(const Level* below, const float* samples, int channels, std::int64_t n)
{
    // Each entry folds its 16 values in order, with the comparisons of a plain scan.
    Level level;
    level.log2Size = below ? below->log2Size + shift : shift;
    level.entries = (n + (std::int64_t(1) << level.log2Size) - 1) >> level.log2Size;
    level.lo.resize(std::size_t(level.entries * channels));
    level.hi.resize(std::size_t(level.entries * channels));
    const std::int64_t sourceCount = below ? below->entries : n;
    for (int ch = 0; ch < channels; ++ch) {
        const float* sourceLo = below ? below->lo.data() + std::size_t(ch) * std::size_t(below->entries)
                                      : samples + std::size_t(ch) * std::size_t(n);
        const float* sourceHi = below ? below->hi.data() + std::size_t(ch) * std::size_t(below->entries) : sourceLo;
        float* lo = level.lo.data() + std::size_t(ch) * std::size_t(level.entries);
        float* hi = level.hi.data() + std::size_t(ch) * std::size_t(level.entries);
        for (std::int64_t e = 0; e < level.entries; ++e) {
            const std::int64_t from = e << shift;
            const std::int64_t to = std::min(sourceCount, from + (std::int64_t(1) << shift));
            float l = inf, h = -inf;
            for (std::int64_t i = from; i < to; ++i) {
                l = sourceLo[i] < l ? sourceLo[i] : l;
                h = sourceHi[i] > h ? sourceHi[i] : h;
            }
            lo[e] = l;
            hi[e] = h;
        }
    }
    return level;
}

void MinMaxSummary::build(const float* samples, int channels, std::int64_t n, std::uint64_t generation)
{
    levels_.clear();
    generation_ = generation;
    n_ = n;
    built_ = true;
    // Level 0 from the samples; each further level from the one below, while a level still has several entries.
    for (int log2Size = shift; (std::int64_t(1) << log2Size) < n; log2Size += shift)
        levels_.push_back(nextLevel(levels_.empty() ? nullptr : &levels_.back(), samples, channels, n));
}

void MinMaxSummary::build(std::vector<float> firstLo, std::vector<float> firstHi, int channels, std::int64_t n,
                          std::uint64_t generation)
{
    levels_.clear();
    generation_ = generation;
    n_ = n;
    built_ = true;
    if ((std::int64_t(1) << shift) >= n)
        return;
    Level first;
    first.log2Size = shift;
    first.entries = (n + (std::int64_t(1) << shift) - 1) >> shift;
    first.lo = std::move(firstLo);
    first.hi = std::move(firstHi);
    levels_.push_back(std::move(first));
    for (int log2Size = 2 * shift; (std::int64_t(1) << log2Size) < n; log2Size += shift)
        levels_.push_back(nextLevel(&levels_.back(), nullptr, channels, n));
}

void MinMaxSummary::Channel::fold(const float* x, std::int64_t first, std::int64_t last, float& mn, float& mx) const
{
    const std::vector<Level>& levels = summary_.levels_;
    const int ch = ch_;
    const int count = int(levels.size());
    auto size = [&](int k) { return k < 0 ? std::int64_t(1) : std::int64_t(1) << levels[std::size_t(k)].log2Size; };
    // Units of level k (k = -1: single samples) from position from up to to, both multiples of the unit, in
    // order: the comparisons are those of a plain scan from left to right.
    auto take = [&](int k, std::int64_t from, std::int64_t to) {
        if (k < 0) {
            for (std::int64_t i = from; i < to; ++i) {
                const float v = x[i];
                mn = v < mn ? v : mn;
                mx = v > mx ? v : mx;
            }
            return;
        }
        const Level& level = levels[std::size_t(k)];
        const float* lo = level.lo.data() + std::size_t(ch) * std::size_t(level.entries);
        const float* hi = level.hi.data() + std::size_t(ch) * std::size_t(level.entries);
        // A block of only non-numbers holds +inf / -inf, which no comparison takes.
        for (std::int64_t e = from >> level.log2Size, stop = to >> level.log2Size; e < stop; ++e) {
            mn = lo[e] < mn ? lo[e] : mn;
            mx = hi[e] > mx ? hi[e] : mx;
        }
    };
    std::int64_t i = first;
    const std::int64_t end = last + 1;
    // Up: smaller units until the start is aligned to the next level, as long as a whole block of it still fits.
    int k = -1;
    while (k + 1 < count) {
        const std::int64_t s = size(k + 1);
        const std::int64_t aligned = (i + s - 1) & ~(s - 1);
        if (aligned + s > end)
            break;
        take(k, i, aligned);
        i = aligned;
        ++k;
    }
    // Down: as many whole units of each level as fit, then the next smaller ones.
    for (; k >= -1; --k) {
        const std::int64_t stop = i + ((end - i) & ~(size(k) - 1));
        take(k, i, stop);
        i = stop;
    }
}

std::pair<std::vector<float>, std::vector<float>> MinMaxSummary::releaseFirstLevel()
{
    std::pair<std::vector<float>, std::vector<float>> first;
    if (!levels_.empty())
        first = {std::move(levels_.front().lo), std::move(levels_.front().hi)};
    clear();
    return first;
}
