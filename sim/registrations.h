#pragma once
// The registrations the simulated instrument holds: list entries (command 1) and, for events and
// histograms, the memory image the transfer reads (commands 2 and 15). Samples come from known signals
// so a transferred file can be checked against them: a damped sine per channel, a histogram of peaks.
#include <QByteArray>
#include <QDateTime>
#include <array>
#include <cstdint>
#include <vector>

namespace sim {

constexpr int PageSize = 8192;
constexpr int PageHeaderSize = 192;
constexpr int PageDataSize = PageSize - PageHeaderSize;

enum Status : std::uint8_t {
    StatusEvent = 0,
    StatusRegOn = 1,
    StatusRestart = 2,
    StatusRegOff = 17,
    StatusOffCr = 18,
    StatusLobat = 19,
    StatusHistogram = 20,
    StatusDeadTime = 21,
};

struct Registration {
    std::int16_t index = 0;  // the instrument's registration index (below 0xFFF)
    std::int16_t eventNumber = 0;
    QDateTime when;  // trigger time
    std::uint8_t status = StatusEvent;
    std::array<float, 4> maxima{};  // channel peaks as the event file gives them: mm/s, Pa (events only)
    std::uint32_t samplesPerChannel = 0;
    bool signature = true;            // page header starts "X","P","S",0xAA (n <= 65535 only)
    std::vector<std::int16_t> codes;  // interleaved V, L, T, A; 4n codes (events and histograms)
    QByteArray memory;                // pages of 192 header + 8000 data bytes

    bool transferable() const { return status == StatusEvent || status == StatusHistogram; }
};

struct HeaderInfo {
    std::int16_t serial = 1234;
    QDate calibration = QDate(2023, 5, 17);
    std::int16_t sampleFrequency = 2000;
    std::int16_t registrationSeconds = 10;
    std::array<float, 4> thresholds{1.0f, 1.5f, 2.0f, 120.0f};  // V, L, T, A as in page headers
    std::int16_t batteryMv = 2900;
};

// Codes of a damped sine per channel: channel c has its own amplitude, frequency and decay, and
// crosses zero, so negative codes occur.
std::vector<std::int16_t> dampedSineCodes(std::uint32_t samplesPerChannel, int sampleFrequency);
// Per-interval peak codes for a histogram of n intervals (a slow daily swell, never negative).
std::vector<std::int16_t> histogramCodes(std::uint32_t intervals);

// Fills codes and memory of a transferable registration from its fields (and the list maxima of an event).
void buildMemory(Registration& reg, const HeaderInfo& info);
// A registration with its memory built: an event (damped sines), a histogram, or a status entry (n = 0).
Registration makeRegistration(const HeaderInfo& info, std::int16_t index, std::int16_t eventNumber,
                              const QDateTime& when, std::uint8_t status, std::uint32_t samplesPerChannel = 0,
                              bool signature = true);
// Seconds per histogram interval: the default histogram's 96 intervals make one day.
constexpr std::int16_t HistogramIntervalSeconds = 900;
// The registration length the page header gives for reg: for an event the whole seconds its samples cover at
// the header's frequency (rounded up), for a histogram the length of one interval.
std::int16_t registrationLength(const Registration& reg, const HeaderInfo& info);
// The 192-byte header of page 0 for reg.
QByteArray pageHeader(const Registration& reg, const HeaderInfo& info);
// The 28-byte list record of reg.
QByteArray listRecord(const Registration& reg);

// The default set: REG ON, an event with signature, a histogram, an event without signature,
// REG OFF, an unknown status, and one large event of 2^17 samples per channel (served with command 15).
std::vector<Registration> defaultRegistrations(const HeaderInfo& info, bool withLargeEvent = true);

}  // namespace sim
