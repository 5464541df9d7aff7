#pragma once
// Each channel's last spectrum lines, kept with what they were computed from: the span, the window, the
// spectrum type, the sample interval and the samples' generation. A run with the same key (a burst of resizes,
// the window's activation, the repaint button) takes the kept lines and redoes only the axes; a moved marker,
// another choice or new samples compute them afresh. A failure is kept like lines, so that its message is
// shown once, not at every repaint. With them the weights and frequency axis that fresh lines take again.
#include <array>
#include <cstdint>
#include <memory>

#include "viewer/analysis/engine/spectrumlines.h"
#include "viewer/analysis/engine/spectrumspan.h"

namespace spectrum {

struct LinesKey {
    std::int32_t start = 0;
    std::int32_t end = -1;
    int window = 0;
    int spectrumType = 0;
    double dt = 0;
    std::uint64_t generation = 0;
    friend bool operator==(const LinesKey&, const LinesKey&) = default;
};

class KeptLines {
public:
    // The lines kept for channel ch under key; nullptr when none are.
    std::shared_ptr<const Lines> find(int ch, const LinesKey& key) const;
    void keep(int ch, const LinesKey& key, std::shared_ptr<const Lines> lines);
    void clear();

    SpectrumReuse reuse;

private:
    struct Entry {
        LinesKey key;
        std::shared_ptr<const Lines> lines;
    };
    std::array<Entry, 4> entries_{};
};

}  // namespace spectrum
