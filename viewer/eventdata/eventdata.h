#pragma once
// The one loaded event of the viewer. Every window reads `eventData` directly; the samples change only through
// changeSamples (samplechange.h), which the readers' commit and the toolbox use; graph::setGraphMaxMinY, the
// sample measures and the display decimation write what they derive from them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "viewer/eventdata/minmaxsummary.h"
#include "viewer/eventdata/sampleloops.h"

struct ChannelInfo {
    std::uint8_t sensorKind = 0;  // index into Global::sensorKindName; 0 = channel off
    std::uint8_t unit = 0;        // index into Global::unitName
    std::uint8_t diffUnit = 0;    // unit of the time derivative
    std::uint8_t intUnit = 0;     // unit of the time integral
    double diffFactor = 0;        // derivative in sample units per second -> diffUnit
    double intFactor = 0;         // integral in sample unit-seconds -> intUnit
    double sens = 0;              // raw files only: raw value / sens = physical value
    double threshold = 0;         // trigger level in the channel's unit
    std::uint8_t loHi = 0;        // raw files only: range flag
    friend bool operator==(const ChannelInfo&, const ChannelInfo&) = default;
};

// Kinds of loaded file (fileType).
enum FileKind : std::int32_t { fileNone = 0, fileRaw5 = 5, fileRaw6 = 6, fileTellurix = 7 };

// Byte positions inside eventDateTime.
enum DateByte : int { dtCentury = 0, dtYear, dtMonth, dtSpare, dtDay, dtHour, dtMinute, dtSecond };

// What a reader learns from a file apart from the samples. A reader fills a copy of the current values and
// hands it over only when the whole file was read, so a failed read leaves the previous event whole.
struct EventHeaderValues {
    std::int32_t nSamplesPerChannel = 0;
    float nSecPerChannel = 0;              // seconds of recording
    double dt = 0;                         // seconds between two samples
    double frq = 0;                        // sample frequency, Hz
    double pretrig = 0;                    // seconds before the trigger: sample i lies at i*dt - pretrig
    std::int32_t nSecPerChannelIndex = 0;  // raw files: registration-length code 0..4

    std::array<std::uint8_t, 8> eventDateTime{};  // century, year, month, spare, day, hour, minute, second
    std::int16_t eventNo = 0;
    std::int16_t serialNo = 0;
    std::int32_t channelGroup = 1;  // eight-channel raw files: 1 = channels 1-4, 2 = channels 5-8

    std::array<ChannelInfo, 4> chInfo{};
    friend bool operator==(const EventHeaderValues&, const EventHeaderValues&) = default;
};

struct EventData : EventHeaderValues {
    // Channel-major and contiguous: sample i of channel ch is samples[ch * nSamplesPerChannel + i].
    std::vector<float> samples;
    // Counts the changes of the samples (changeSamples): what was derived from one generation is not used
    // for another.
    std::uint64_t samplesGeneration = 0;

    std::int32_t fileType = fileNone;
    bool dataLoaded = false;
    std::array<bool, 4> channelOff{};  // true exactly when chInfo[ch].sensorKind == 0

    // Channel extremes (graph::setGraphMaxMinY).
    std::array<float, 4> chMax{}, chMin{};
    std::array<std::int32_t, 4> chMaxIndex{}, chMinIndex{};
    float overallMax = 0, overallMin = 0;

    // The screen's display decimation (sampleData::reSample): row r of channel ch is rsMin/rsMax[ch * nPoints + r].
    std::int32_t nPoints = 0;
    std::int32_t previousNPoints = 0;
    std::vector<float> rsMin, rsMax;
    double rsDt = 0;
    // What the rows were made from: a redraw at the same row count over the same samples keeps them.
    std::uint64_t rowsGeneration = 0;
    const float* rowsSource = nullptr;
    // Block extremes of the samples for every decimation, built for samplesGeneration when long rows first
    // need them; changeSamples drops them.
    MinMaxSummary summary;
    // The info panels' measures of samplesGeneration (sampleData::panelMeasures), found where the samples
    // were produced or when the panels first ask; changeSamples drops them.
    sampleLoops::KeptMeasures measures;

    double vectorSumPeakTime = 0;  // seconds from the trigger (sampleData::peakVectorSum)
    friend bool operator==(const EventData&, const EventData&) = default;

    std::span<float> channel(int ch)
    {
        return {samples.data() + std::size_t(ch) * std::size_t(nSamplesPerChannel), std::size_t(nSamplesPerChannel)};
    }
    std::span<const float> channel(int ch) const
    {
        return {samples.data() + std::size_t(ch) * std::size_t(nSamplesPerChannel), std::size_t(nSamplesPerChannel)};
    }
    float& sample(int ch, std::int32_t i)
    {
        return samples[std::size_t(ch) * std::size_t(nSamplesPerChannel) + std::size_t(i)];
    }
    float sample(int ch, std::int32_t i) const
    {
        return samples[std::size_t(ch) * std::size_t(nSamplesPerChannel) + std::size_t(i)];
    }
    float rowMin(int ch, std::int32_t r) const
    {
        return rsMin[std::size_t(ch) * std::size_t(nPoints) + std::size_t(r)];
    }
    float rowMax(int ch, std::int32_t r) const
    {
        return rsMax[std::size_t(ch) * std::size_t(nPoints) + std::size_t(r)];
    }
};

extern EventData eventData;

// Value of a channel's box in the option settings after a load: 1 ticked (a sensor), 2 grayed (no sensor).
int channelBoxValue(int ch);

// Hands a completely read event over to eventData and runs what every successful load does at its end:
// dataLoaded, the channel extremes, channelOff, unit 19 for channels without sensor, fileType.
// The samples are moved in (channel-major, 4 * header.nSamplesPerChannel values).
void commitEvent(const EventHeaderValues& header, std::vector<float>&& samples, std::int32_t kind);
// The same with what the reader measured on the samples while it produced them, which is not measured again.
struct MeasuredSamples;
void commitEvent(const EventHeaderValues& header, std::vector<float>&& samples, MeasuredSamples&& measured,
                 std::int32_t kind);

// A zeroed array for count sample values, as the readers fill it. A long array is backed by large pages
// where the system offers them: reading a long event then costs a handful of page faults, not thousands.
std::vector<float> newSampleArray(std::size_t count);
// Arrays that a reader overwrites whole (their values are left as they were): count sample values, and the two
// arrays of count block extremes of the summary's first level. Each is the one the event gave up at its last
// load when that holds count values and is not much larger (keptForReuse), else a new one: memory the program
// has written before costs no page faults, and on a virtual machine the first write of new memory costs
// several times the reading of the file.
std::vector<float> sampleArrayToOverwrite(std::size_t count);
std::pair<std::vector<float>, std::vector<float>> blockArraysToOverwrite(std::size_t count);
// Whether an array of capacity values, given up by the event a load replaced, is kept for a later read while
// the event on show needs need values of its kind: while it is at most twice that, or at most slack values
// more. A larger one goes back to the system, so one long event does not hold its memory for the rest of the
// session. The slack is 64 MB for the samples; for each array of block extremes, which holds one value per 16
// samples, a sixteenth of that.
constexpr std::size_t sampleReuseSlack = (std::size_t(64) << 20) / sizeof(float);
bool keptForReuse(std::size_t capacity, std::size_t need, std::size_t slack);

// The unit rules every reader applies once a channel's unit is known: integration and differentiation
// units and factors.
void applyChannelUnitRules(ChannelInfo& info);
