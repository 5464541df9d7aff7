#pragma once
// Minimum and maximum of every channel over blocks of 16, 256, 4096, ... samples. The reader of an event file
// finds its first level while it produces the samples; otherwise the display decimation builds it the first
// time it draws long rows of a generation of the samples (every change of the samples starts a new one, see
// samplechange.h). Long rows take their extremes from a few blocks instead of from every sample, so a redraw
// costs what the window shows, not what the record holds.
#include <cstdint>
#include <utility>
#include <vector>

class MinMaxSummary {
public:
    // samples: channel-major, channels x n values, of the given generation. Keeps no pointer into them.
    void build(const float* samples, int channels, std::int64_t n, std::uint64_t generation);
    // The same from its first level, found where the samples were produced: per channel (channel-major) the
    // extremes of every 16 samples in order, (n + 15) / 16 entries, folded as build folds them.
    void build(std::vector<float> firstLo, std::vector<float> firstHi, int channels, std::int64_t n,
               std::uint64_t generation);
    void clear() { *this = MinMaxSummary{}; }
    // The first level's two arrays (empty when there is none), handed over for a reader to fill anew; the
    // summary is cleared.
    std::pair<std::vector<float>, std::vector<float>> releaseFirstLevel();
    // True when built for this generation of the samples. The length is compared as well, so that samples
    // changed behind the generation's back are never read through blocks of another length.
    bool matches(std::uint64_t generation, std::int64_t n) const
    {
        return built_ && generation_ == generation && n_ == n && n > 0;
    }

    // The blocks of one channel.
    class Channel {
    public:
        // Folds x[first..last] into mn and mx with strict comparisons, as a plain scan starting from x[first]
        // would: samples that are not numbers are passed over. x: the channel's samples the summary was built on.
        void fold(const float* x, std::int64_t first, std::int64_t last, float& mn, float& mx) const;

    private:
        friend class MinMaxSummary;
        Channel(const MinMaxSummary& summary, int ch) : summary_(summary), ch_(ch) {}
        const MinMaxSummary& summary_;
        int ch_;
    };
    Channel channel(int ch) const { return Channel(*this, ch); }

    friend bool operator==(const MinMaxSummary&, const MinMaxSummary&) = default;

private:
    static constexpr int shift = 4;  // 16 entries of one level make one entry of the next
    struct Level {
        int log2Size = 0;           // 2^log2Size samples per entry
        std::int64_t entries = 0;   // per channel
        std::vector<float> lo, hi;  // channel-major
        friend bool operator==(const Level&, const Level&) = default;
    };
    // The level above below (or the first level, from the samples, when below is null).
    static Level nextLevel(const Level* below, const float* samples, int channels, std::int64_t n);
    std::vector<Level> levels_;
    std::uint64_t generation_ = 0;
    std::int64_t n_ = 0;
    bool built_ = false;
};
