#pragma once
// Turns an event file's frames into the channel-major samples and measures them: the pass that produces the
// samples adds them up and finds the block extremes of the decimation's summary (and from them the channel
// extremes); one walk over the finished samples, which needs the mean of the whole record for the running
// integrals, finds the info panels' measures. Opening a long record reads it once and walks it once more.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/eventdata/framepasses.h"
#include "viewer/eventdata/graphscale.h"
#include "viewer/eventdata/sampleloops.h"

// What the producer found on the samples it made, bit for bit what MinMaxSummary::build,
// graph::setGraphMaxMinY and sampleLoops::measureFourChannels find on them.
struct MeasuredSamples {
    std::vector<float> blockMin, blockMax;  // the summary's first level (MinMaxSummary::build from it)
    graph::ExtremeIndices extremes;
    sampleLoops::FourChannels measures;
};

class SampleProducer {
public:
    // factor: units per code of each channel, such that every code gives a finite single-precision value
    // (the event file's header guarantees it). samples: the 4 x n channel-major array the frames go into.
    SampleProducer(const std::array<double, 4>& factor, std::size_t n, float* samples);
    // The next count frames, four little-endian 16-bit codes each, in file order.
    void convert(const std::uint8_t* frames, std::size_t count);
    // Once all n frames are in (n > 0): the running integrals, then what was found.
    MeasuredSamples finish();

private:
    std::size_t n_;
    std::array<float*, 4> out_;
    std::size_t done_ = 0;
    MeasuredSamples found_;
    framePasses::ProducerState state_;
};
