/*
 * Replaces eventData.samples and brings the derived data into step. The callback form discards the
 * summary and measures and has the extremes found again; the other form installs the ones it is
 * given. Both raise the generation first.
 */
#include "viewer/eventdata/samplechange.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/graphscale.h"
#include "viewer/eventdata/sampleproducer.h"

void changeSamples(const std::function<void(std::vector<float>& samples)>& change)
{
    change(eventData.samples);
    ++eventData.samplesGeneration;
    eventData.summary.clear();  // its memory goes at once; the generation alone would only keep it from use
    eventData.measures = {};
    graph::setGraphMaxMinY();
}

void changeSamples(std::vector<float>&& samples, MeasuredSamples&& measured)
{
    EventData& ev = eventData;
    ev.samples = std::move(samples);
    const std::uint64_t generation = ++ev.samplesGeneration;
    // The record's length must already be that of the new samples: the summary and the measures
    // are both tied to it.
    const std::int64_t n = ev.nSamplesPerChannel;
    ev.summary.build(std::move(measured.blockMin), std::move(measured.blockMax), 4, n, generation);
    ev.measures = {measured.measures, generation, n, true};
    graph::setGraphMaxMinY(measured.extremes);
}
