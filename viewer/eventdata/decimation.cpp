/*
 * Reduces a run of one channel's samples to a minimum and a maximum per display row. channelRows
 * and decimate size the arrays; channelRowsInto checks the loaded event, builds its block summary
 * when long rows need it, and leaves the work to decimateInto, which scans or folds each row. The
 * summary belongs to the global eventData, so asking for rows can modify the event.
 */
#include "viewer/eventdata/decimation.h"

#include <algorithm>
#include <cmath>

#include "platform/vberror.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/sampleloops.h"

namespace sampleData {

namespace {

// Rows this long take their extremes from the summary; shorter ones scan their few samples.
constexpr double summaryBucket = 32;

}  // namespace

bool decimateInto(std::span<const float> channel, std::int64_t first, std::int64_t count,
                  const MinMaxSummary::Channel* summary, std::span<float> min, std::span<float> max)
{
    const std::int64_t rows = std::int64_t(min.size());
    if (rows <= 0 || std::int64_t(max.size()) != rows || count <= 0 || first < 0 ||
        first + count > std::int64_t(channel.size()))
        return false;
    // 10 samples in 4 rows give 2.5, so the rows cover samples 0-1, 2-4, 5-6 and 7-9. Below 1, a
    // row can end before it starts and keeps just x[from].
    const double bucket = double(count) / double(rows);
    const bool useSummary = summary && bucket >= summaryBucket;
    const std::int64_t end = first + count - 1;
    const float* x = channel.data();
    double pos = 0;  // grows by repeated addition, as the rows are laid out
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::int64_t from = std::min(first + std::int64_t(std::floor(pos)), end);
        // The last row is pinned to end so that rounding in pos cannot drop the final samples.
        const std::int64_t to = r == rows - 1 ? end : std::min(first + std::int64_t(std::floor(pos + bucket)) - 1, end);
        float mn = x[from], mx = x[from];
        // The bucket is an average, so the row's own length is tested too: a row of exactly 32
        // samples has a difference of 31 and is scanned.
        if (useSummary && to - from >= 32) {
            summary->fold(x, from, to, mn, mx);
        } else {
            for (std::int64_t k = from; k <= to; ++k) {
                const float v = x[k];
                // Both comparisons are false for a NaN: one later in the row is skipped, one at
                // x[from] stays as both extremes.
                mn = v < mn ? v : mn;
                mx = v > mx ? v : mx;
            }
        }
        min[std::size_t(r)] = mn;
        max[std::size_t(r)] = mx;
        pos += bucket;
    }
    return true;
}

Rows decimate(std::span<const float> channel, std::int64_t first, std::int64_t count, std::int32_t rows,
              const MinMaxSummary::Channel* summary)
{
    Rows out;
    if (rows <= 0)
        return out;
    out.min.resize(std::size_t(rows));
    out.max.resize(std::size_t(rows));
    if (!decimateInto(channel, first, count, summary, out.min, out.max))
        return Rows{};
    return out;
}

bool channelRowsInto(int ch, std::int64_t first, std::int64_t count, std::span<float> min, std::span<float> max)
{
    EventData& ev = eventData;
    const std::int32_t n = ev.nSamplesPerChannel;
    if (ch < 0 || ch > 3)
        throw vb::Error(vb::errSubscript);
    if (n <= 0 || ev.samples.size() < 4 * std::size_t(n) || min.empty())
        return false;
    sampleLoops::clearUpperVectorState();
    if (double(count) / double(min.size()) >= summaryBucket && !ev.summary.matches(ev.samplesGeneration, n))
        ev.summary.build(ev.samples.data(), 4, n, ev.samplesGeneration);
    const MinMaxSummary::Channel blocks = ev.summary.channel(ch);
    // Asked again because short rows skip the build: a summary of older samples must not be used,
    // and nullptr makes decimateInto scan instead.
    const bool summarised = ev.summary.matches(ev.samplesGeneration, n);
    return decimateInto(ev.channel(ch), first, count, summarised ? &blocks : nullptr, min, max);
}

Rows channelRows(int ch, std::int64_t first, std::int64_t count, std::int32_t rows)
{
    Rows out;
    if (rows <= 0)
        return out;
    out.min.resize(std::size_t(rows));
    out.max.resize(std::size_t(rows));
    if (!channelRowsInto(ch, first, count, out.min, out.max))
        return Rows{};
    return out;
}

}  // namespace sampleData
