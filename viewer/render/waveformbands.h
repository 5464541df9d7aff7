#pragma once
// The arithmetic of the printed waveform bands, as plain functions: the split of the channel area into one
// column per printed channel, where a value lands across its column, where a sample lands down it, which
// samples a printout covers, and the vertices of a trace reduced to a given deviation. Nothing here draws.
#include <cstdint>
#include <span>
#include <vector>

namespace bands {

// The width of one column when n columns share the area from left to right (both inclusive): (right - left +
// 1) / n, halves to even; 0 for no column.
std::int32_t columnWidth(std::int32_t left, std::int32_t right, int n);

// The column of the ordinal-th printed channel (counted from 0) of width w: one unit inside its share.
struct Column {
    std::int32_t left = 0;
    std::int32_t right = 0;
};
Column column(std::int32_t areaLeft, std::int32_t w, int ordinal);

// Where a value lands across a column from left to right with full scale fs: zero on the centre line, +fs on
// the right edge, -fs on the left edge, and anything beyond held on the edge. A value that is not a number
// lands on the centre line.
class Amplitude {
public:
    Amplitude(double left, double right, double fullScale);
    double x(double v) const;

private:
    double left_, right_, centre_, perUnit_;
};

// The samples first..last of a channel that a printout covers.
struct SampleRange {
    std::int32_t first = 0;
    std::int32_t last = -1;
    std::int32_t count() const { return last - first + 1; }
    bool empty() const { return last < first; }
};
// The whole record of n samples, or with `zoomed` the part the main window's view shows: from visibleFrom x n
// to visibleTo x n - 1, each to the nearest sample (halves to even) and held inside the record. A view that
// covers no sample gives an empty range.
SampleRange printedSamples(std::int32_t n, bool zoomed, double visibleFrom, double visibleTo);

// The height of sample i in a band from top to bottom: top + (i - first) (bottom - top) / count.
double sampleHeight(std::int32_t i, const SampleRange& range, double top, double bottom);

// The allowed deviation of the printer data reduction as a part of full scale: 0 for every sample (entry 0),
// then 1 %, 2 % and, for any other entry, 5 %.
double reductionFactor(int reductionIndex);

// The vertices of the reduced trace of samples s over range, as sample indices, in order, so that every
// sample lies within tol of the drawn line through the first sample, the vertices and the last sample. From an
// anchor (the first sample, then each vertex) a chord runs to ever later candidate ends; the vertex is the last
// sample before the first end whose chord passes farther than tol from a sample in between (a deviation equal
// to tol passes), the 30th sample after the anchor, or the last but one sample of the range. Samples are
// compared as drawn: held within +-fullScale, and one that is not a number as zero. The first sample starts
// the trace and the last ends it; neither is a vertex. Ranges of at most two samples have none.
std::vector<std::int32_t> reducedVertices(std::span<const float> s, const SampleRange& range, double tol,
                                          double fullScale);

}  // namespace bands
