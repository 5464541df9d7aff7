#pragma once
// Minimum and maximum of every channel over blocks of 16, 256, 4096, ... samples. The display decimation
// builds it the first time it draws long rows of new samples (graph::setGraphMaxMinY, which whoever changes the
// samples calls, drops the old one) and then takes the extremes of a long row from a few blocks instead of from
// every sample, so a redraw costs what the window shows, not what the record holds.
#include <cstdint>
#include <utility>
#include <vector>

class MinMaxSummary {
public:
    // samples: channel-major, channels x n values. Keeps no pointer into them except for the match test.
    void build(const float* samples, int channels, std::int64_t n);
    void clear() { *this = MinMaxSummary{}; }
    // True when built for exactly this array.
    bool matches(const float* samples, std::int64_t n) const { return source_ == samples && n_ == n && n > 0; }

    // Folds x[first..last] of channel ch into mn and mx with strict comparisons, as a plain scan starting
    // from x[first] would: samples that are not numbers are passed over. samples is the array it was built on.
    void fold(const float* samples, int ch, std::int64_t first, std::int64_t last, float& mn, float& mx) const;

    friend bool operator==(const MinMaxSummary&, const MinMaxSummary&) = default;

private:
    static constexpr int shift = 4;  // 16 entries of one level make one entry of the next
    struct Level {
        int log2Size = 0;                       // 2^log2Size samples per entry
        std::int64_t entries = 0;               // per channel
        std::vector<float> lo, hi;              // channel-major
        friend bool operator==(const Level&, const Level&) = default;
    };
    std::vector<Level> levels_;
    const float* source_ = nullptr;
    std::int64_t n_ = 0;
};
