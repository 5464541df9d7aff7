#include "viewer/eventdata/samplechange.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/graphscale.h"

void changeSamples(const std::function<void(std::vector<float>& samples)>& change)
{
    change(eventData.samples);
    ++eventData.samplesGeneration;
    eventData.summary.clear();  // its memory goes at once; the generation alone would only keep it from use
    graph::setGraphMaxMinY();
}
