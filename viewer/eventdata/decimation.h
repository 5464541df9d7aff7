#pragma once
// The min/max decimation of one channel into display rows, as a function of the samples alone: a strip on
// screen, a printout or a picture of another size each ask for their own rows.
#include <cstdint>
#include <span>
#include <vector>

#include "viewer/eventdata/minmaxsummary.h"

namespace sampleData {

struct Rows {
    std::vector<float> min, max;  // one entry per row
};

// count samples of one channel from sample first on, in rows rows: with bucket = count / rows added up row by
// row from 0, row r runs from first + floor(pos) to first + floor(pos + bucket) - 1 (the last row to the end),
// starting from its first sample, with strict comparisons: a one-sample spike shows at any size, a row that
// gets no sample of its own repeats the sample at its start. summary: the block extremes of this channel's
// samples (or nullptr); long rows are folded from it, with bit for bit the rows of the plain scan.
// No rows for rows <= 0, count <= 0 or a range outside the channel.
Rows decimate(std::span<const float> channel, std::int64_t first, std::int64_t count, std::int32_t rows,
              const MinMaxSummary::Channel* summary);
// The same into the caller's arrays of rows entries each.
bool decimateInto(std::span<const float> channel, std::int64_t first, std::int64_t count,
                  const MinMaxSummary::Channel* summary, std::span<float> min, std::span<float> max);

// Rows of channel ch of the loaded event, through its summary (built for the samples' generation when long rows
// first need it). Touches neither the screen's rows nor nPoints. A channel outside 0..3 throws error 9.
Rows channelRows(int ch, std::int64_t first, std::int64_t count, std::int32_t rows);
bool channelRowsInto(int ch, std::int64_t first, std::int64_t count, std::span<float> min, std::span<float> max);

}  // namespace sampleData
