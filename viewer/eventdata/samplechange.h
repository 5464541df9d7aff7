#pragma once
// The one way the event's samples change. A reader's commit, the toolbox putting the recording back and the
// operators all go through changeSamples: it hands the samples to the change (which may replace the array or
// edit it in place), then drops everything derived from the old samples. The generation moves on, so the
// decimation's min/max summary of the old samples is never used again, and the channel extremes are measured
// anew. Whoever writes eventData.samples any other way leaves those stale.
#include <cstdint>
#include <functional>
#include <vector>

// change gets eventData.samples: channel-major, 4 x nSamplesPerChannel values afterwards.
void changeSamples(const std::function<void(std::vector<float>& samples)>& change);

// A reader's new samples (4 x nSamplesPerChannel, channel-major) with what it measured on them while it
// produced them: the generation moves on as with any change, and the summary, the channel extremes and the
// panel measures of the new generation are those given rather than measured again.
struct MeasuredSamples;
void changeSamples(std::vector<float>&& samples, MeasuredSamples&& measured);
