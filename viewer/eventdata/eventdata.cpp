#include "viewer/eventdata/eventdata.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "viewer/eventdata/global.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/eventdata/sampleproducer.h"

EventData eventData;

namespace {

// The arrays the event gave up at its last load, kept for the next reader.
struct GivenUpArrays {
    std::vector<float> samples, blockMin, blockMax;
};
GivenUpArrays givenUp;

constexpr std::size_t blockReuseSlack = sampleReuseSlack / framePasses::blockSize;

// An array given up, kept while an event that needs need values would not find it much too large; else freed.
std::vector<float> keptFor(std::vector<float> array, std::size_t need, std::size_t slack)
{
    if (!keptForReuse(array.capacity(), need, slack))
        return {};
    return array;
}

std::vector<float> takeOrMake(std::vector<float>& kept, std::size_t count, std::size_t slack,
                              std::vector<float> (*make)(std::size_t))
{
    std::vector<float> array = keptFor(std::exchange(kept, {}), count, slack);
    if (array.capacity() < count) {
        array = {};  // freed before the new one is made
        return make(count);
    }
    array.resize(count);
    return array;
}

std::vector<float> newBlockArray(std::size_t count)
{
    return std::vector<float>(count);
}

// The replaced event's arrays, kept for the next read when they are not much larger than what the event now on
// show needs (its header is in already): after a long event a short one gives the long one's memory back.
void giveUpArrays()
{
    const std::size_t n = std::size_t(std::max<std::int32_t>(eventData.nSamplesPerChannel, 0));
    const std::size_t blocks = (n + framePasses::blockSize - 1) / framePasses::blockSize;
    givenUp.samples = keptFor(std::move(eventData.samples), 4 * n, sampleReuseSlack);
    auto [blockMin, blockMax] = eventData.summary.releaseFirstLevel();
    givenUp.blockMin = keptFor(std::move(blockMin), 4 * blocks, blockReuseSlack);
    givenUp.blockMax = keptFor(std::move(blockMax), 4 * blocks, blockReuseSlack);
}

}  // namespace

bool keptForReuse(std::size_t capacity, std::size_t need, std::size_t slack)
{
    return capacity <= need || capacity - need <= std::max(need, slack);
}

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

std::vector<float> sampleArrayToOverwrite(std::size_t count)
{
    return takeOrMake(givenUp.samples, count, sampleReuseSlack, newSampleArray);
}

std::pair<std::vector<float>, std::vector<float>> blockArraysToOverwrite(std::size_t count)
{
    return {takeOrMake(givenUp.blockMin, count, blockReuseSlack, newBlockArray),
            takeOrMake(givenUp.blockMax, count, blockReuseSlack, newBlockArray)};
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
    giveUpArrays();
    changeSamples([&](std::vector<float>& current) { current = std::move(samples); });
    completeLoad(kind);
}

void commitEvent(const EventHeaderValues& header, std::vector<float>&& samples, MeasuredSamples&& measured,
                 std::int32_t kind)
{
    static_cast<EventHeaderValues&>(eventData) = header;
    giveUpArrays();
    changeSamples(std::move(samples), std::move(measured));
    completeLoad(kind);
}
