#include "viewer/eventdata/eventdata.h"

#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "viewer/eventdata/global.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/eventdata/sampleproducer.h"

EventData eventData;

int channelBoxValue(int ch)
{
    return eventData.chInfo.at(std::size_t(ch)).sensorKind != 0 ? 1 : 2;
}

std::vector<float> newSampleArray(std::size_t count)
{
    std::vector<float> samples;
    samples.reserve(count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // The hint must come before the first touch; only whole large pages inside the array are advised.
    constexpr std::uintptr_t largePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(samples.data());
    const std::uintptr_t end = begin + count * sizeof(float);
    const std::uintptr_t first = (begin + largePage - 1) & ~(largePage - 1);
    if (end >= first + largePage)
        madvise(reinterpret_cast<void*>(first), (end - first) & ~(largePage - 1), MADV_HUGEPAGE);
#endif
    samples.resize(count);
    return samples;
}

void applyChannelUnitRules(ChannelInfo& c)
{
    switch (c.unit) {
    case 4:
        c.intUnit = 2;
        c.intFactor = 1000;
        break;  // m/s2 -> mm/s
    case 6:
        c.intUnit = 16;
        c.intFactor = 1;
        break;  // Pa -> Pas
    case 3:
        c.intUnit = 18;
        c.intFactor = 1;
        break;  // ips -> in
    case 5:
        c.intUnit = 3;
        c.intFactor = 386.09;
        break;  // g -> ips
    default:
        c.intUnit = 0;
        c.intFactor = 1000;
        break;  // -> micrometre
    }
    switch (c.unit) {
    case 0:
        c.diffUnit = 2;
        c.diffFactor = 1.0 / 1000;
        break;  // micrometre -> mm/s
    case 6:
        c.diffUnit = 17;
        c.diffFactor = 1;
        break;  // Pa -> Pa/s
    case 18:
        c.diffUnit = 3;
        c.diffFactor = 1;
        break;  // in -> ips
    case 3:
        c.diffUnit = 5;
        c.diffFactor = 1.0 / 386.09;
        break;  // ips -> g
    default:
        c.diffUnit = 4;
        c.diffFactor = 1.0 / 1000;
        break;  // -> m/s2
    }
}

namespace {

// What every successful load does once the samples are in.
void completeLoad(std::int32_t kind)
{
    eventData.dataLoaded = true;
    for (int ch = 0; ch < 4; ++ch) {
        eventData.channelOff[ch] = eventData.chInfo[ch].sensorKind == 0;
        if (eventData.channelOff[ch])
            eventData.chInfo[ch].unit = Global::unitUndef;
    }
    eventData.fileType = kind;
}

}  // namespace

void commitEvent(const EventHeaderValues& header, std::vector<float>&& samples, std::int32_t kind)
{
    static_cast<EventHeaderValues&>(eventData) = header;
    changeSamples([&](std::vector<float>& current) { current = std::move(samples); });
    completeLoad(kind);
}

void commitEvent(const EventHeaderValues& header, std::vector<float>&& samples, MeasuredSamples&& measured,
                 std::int32_t kind)
{
    static_cast<EventHeaderValues&>(eventData) = header;
    changeSamples(std::move(samples), std::move(measured));
    completeLoad(kind);
}
