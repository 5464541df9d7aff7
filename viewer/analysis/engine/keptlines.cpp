/*
 * Holds one entry per channel, so keeping lines under a new key drops the channel's earlier ones.
 */
#include "viewer/analysis/engine/keptlines.h"

namespace spectrum {

std::shared_ptr<const Lines> KeptLines::find(int ch, const LinesKey& key) const
{
    const Entry& entry = entries_.at(std::size_t(ch));
    return entry.lines && entry.key == key ? entry.lines : nullptr;
}

void KeptLines::keep(int ch, const LinesKey& key, std::shared_ptr<const Lines> lines)
{
    entries_.at(std::size_t(ch)) = {key, std::move(lines)};
}

void KeptLines::clear()
{
    // Empties the four entries only; reuse keeps its contents.
    entries_ = {};
}

}  // namespace spectrum
