/*
 * Builds repeatable test registrations and lays them out in the byte formats the simulated
 * instrument serves. Data runs one way: makeRegistration sets the fields, then buildMemory derives
 * the codes, packs them into pages and takes both the page 0 header and an event's list maxima
 * from those same codes, so they agree. listRecord reads the finished registration, so an event's
 * peaks are in its record only after buildMemory has run. Multi-byte fields are stored low byte
 * first, and nothing is kept between calls.
 */
#include "sim/registrations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace sim {
namespace {

// Divided by the sensor sensitivity below, this gives the physical value of one code: a geophone
// code of 1200 is 1200 * 0.01 / 1 = 12 mm/s, a microphone code of 1200 is 1200 * 0.002 / 0.05 = 48
// Pa.
constexpr std::array<float, 4> kChannelSensitivity{0.01f, 0.01f, 0.01f, 0.002f};
// Sensor sensitivities: 1 for the geophone channels (mm/s), 0.05 for the microphone (Pa).
constexpr std::array<float, 4> kSensorSensitivity{1.0f, 1.0f, 1.0f, 0.05f};

// Stores the low 16 bits, so negative values and unsigned counts up to 65535 both fit: 315
// (0x013B) becomes 3B 01. The buffer must already reach at + 1.
void put16(QByteArray& b, int at, std::int32_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putFloat(QByteArray& b, int at, float f)
{
    // The bit pattern is copied, not the value converted: 1.0f is 0x3F800000 and is stored as 00
    // 00 80 3F.
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    put32(b, at, v);
}

// Finds each channel's code of largest magnitude and keeps its sign; the index modulo 4 gives the
// channel. On a tie the earlier code stays, and without codes all four peaks are 0.
std::array<std::int16_t, 4> peakCodes(const std::vector<std::int16_t>& codes)
{
    std::array<std::int16_t, 4> peak{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto c = i % 4;
        if (std::abs(codes[i]) > std::abs(peak[c]))
            peak[c] = codes[i];
    }
    return peak;
}

}  // namespace

// fs divides the sample number, so it must be positive. Every channel starts at 0; at 2000 Hz
// sample 40 is t = 0.02 s, where channel 0 is at a quarter period and gives 12000 * exp(-0.016) =
// 11810.
std::vector<std::int16_t> dampedSineCodes(std::uint32_t n, int fs)
{
    constexpr double amplitude[4] = {12000, 9000, 6000, 3000};
    constexpr double frequency[4] = {12.5, 20, 31.25, 50};
    constexpr double decay[4] = {0.8, 1.2, 1.6, 2.0};  // 1/s
    std::vector<std::int16_t> codes(static_cast<std::size_t>(n) * 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / fs;
        for (int c = 0; c < 4; ++c) {
            const double v = amplitude[c] * std::exp(-decay[c] * t) * std::sin(2 * std::numbers::pi * frequency[c] * t);
            codes[static_cast<std::size_t>(i) * 4 + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
    return codes;
}

std::vector<std::int16_t> histogramCodes(std::uint32_t n)
{
    std::vector<std::int16_t> codes(static_cast<std::size_t>(n) * 4);
    for (std::uint32_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) {
            // The swell runs from 0 to 2 and is shifted by c radians per channel, so the channels
            // peak at different intervals. For channel 0, interval 24 gives 100 * 2 + 24 % 7 =
            // 203; channel 3 stays at or below 806.
            const double swell = 1.0 + std::sin(2 * std::numbers::pi * i / 96.0 + c);
            codes[static_cast<std::size_t>(i) * 4 + c] =
                static_cast<std::int16_t>(std::lround(100 * (c + 1) * swell + i % 7));
        }
    return codes;
}

QByteArray pageHeader(const Registration& reg, const HeaderInfo& info)
{
    QByteArray h(PageHeaderSize, '\0');
    const std::uint32_t n = reg.samplesPerChannel;
    // The signature layout has just 16 bits for the count, at offset 18. A larger count takes the
    // plain 32-bit layout at offset 0 even when a signature was asked for.
    if (reg.signature && n <= 0xFFFF) {
        h[0] = 'X';
        h[1] = 'P';
        h[2] = 'S';
        h[3] = static_cast<char>(0xAA);
        put16(h, 18, static_cast<std::int32_t>(n));
    } else {
        put32(h, 0, n);
    }
    put32(h, 24, static_cast<std::uint32_t>(reg.eventNumber));
    put16(h, 28, info.serial);
    // One byte holds the years since 2000, so 2023 is stored as 23.
    h[31] = static_cast<char>(info.calibration.year() - 2000);
    h[32] = static_cast<char>(info.calibration.month());
    h[33] = static_cast<char>(info.calibration.day());
    std::memcpy(h.data() + 34, "TLXC", 4);
    // Needs reg.codes filled already; otherwise the header's peaks are 0.
    const auto peak = peakCodes(reg.codes);
    for (int c = 0; c < 4; ++c) {
        putFloat(h, 38 + 4 * c, kChannelSensitivity[static_cast<std::size_t>(c)]);
        putFloat(h, 54 + 4 * c, kSensorSensitivity[static_cast<std::size_t>(c)]);
        h[70 + c] = static_cast<char>(1);
        h[74 + c] = static_cast<char>(c == 3 ? 2 : 1);
        put16(h, 78 + 2 * c, c == 3 ? 250 : 315);
        // Data and presentation units: mm/s on V, L and T, Pa on the microphone.
        h[86 + c] = static_cast<char>(c == 3 ? 6 : 2);
        h[90 + c] = static_cast<char>(c == 3 ? 6 : 2);
        putFloat(h, 94 + 4 * c, info.thresholds[static_cast<std::size_t>(c)]);
        put16(h, 130 + 2 * c, peak[static_cast<std::size_t>(c)]);
    }
    put16(h, 110, reg.status == StatusHistogram ? 0x0100 : 0x0001);
    put16(h, 112, info.sampleFrequency);
    put16(h, 114, registrationLength(reg, info));
    put16(h, 116, reg.status == StatusHistogram ? 0 : 256);
    put16(h, 118, reg.when.date().year());
    h[120] = static_cast<char>(reg.when.date().month());
    h[121] = static_cast<char>(reg.when.date().day());
    h[122] = static_cast<char>(reg.when.time().hour());
    h[123] = static_cast<char>(reg.when.time().minute());
    h[124] = static_cast<char>(reg.when.time().second());
    put16(h, 126, info.batteryMv);
    put16(h, 128, 2150);  // 21.50 degrees C
    for (int i = 0; i < 32; ++i)
        h[154 + i] = static_cast<char>(0x40 + i);
    return h;
}

// Rounds up by adding f - 1 before the division: at 2000 Hz, 1500 samples give 3499 / 2000 = 1 s
// and 2500 give 4499 / 2000 = 2 s.
std::int16_t registrationLength(const Registration& reg, const HeaderInfo& info)
{
    if (reg.status == StatusHistogram)
        return HistogramIntervalSeconds;
    // Must come before the unsigned conversion: 0 would divide by zero and a negative frequency
    // would become a huge divisor.
    if (info.sampleFrequency <= 0)
        return info.registrationSeconds;
    const std::uint32_t f = std::uint32_t(info.sampleFrequency);
    return static_cast<std::int16_t>((reg.samplesPerChannel + f - 1) / f);
}

void buildMemory(Registration& reg, const HeaderInfo& info)
{
    // Status entries keep empty codes and memory.
    if (!reg.transferable())
        return;
    reg.codes = reg.status == StatusHistogram ? histogramCodes(reg.samplesPerChannel)
                                              : dampedSineCodes(reg.samplesPerChannel, info.sampleFrequency);
    const std::size_t dataBytes = reg.codes.size() * 2;
    // A page carries 8000 data bytes, or 1000 samples of four channels, so 1500 samples (12000
    // bytes) take two pages. The minimum of one leaves room for the header when there are no
    // samples.
    const std::size_t pages = std::max<std::size_t>(1, (dataBytes + PageDataSize - 1) / PageDataSize);
    reg.memory = QByteArray(static_cast<qsizetype>(pages * PageSize), '\0');
    // Headers of later pages hold a marker byte, so header bytes leaking into samples show.
    for (std::size_t p = 1; p < pages; ++p)
        std::memset(reg.memory.data() + p * PageSize, 0xEE, PageHeaderSize);
    std::size_t pos = PageHeaderSize;
    for (std::size_t i = 0; i < reg.codes.size(); ++i) {
        // After 4000 codes pos is 192 + 8000 = 8192, a page boundary, and moves on to 8384, past
        // the next header. Since 8000 is even, no code is split between two pages.
        if (pos % PageSize == 0)
            pos += PageHeaderSize;
        const auto v = static_cast<std::uint16_t>(reg.codes[i]);
        reg.memory[static_cast<qsizetype>(pos)] = static_cast<char>(v & 0xFF);
        reg.memory[static_cast<qsizetype>(pos + 1)] = static_cast<char>(v >> 8);
        pos += 2;
    }
    // Built after the codes because it reads their peaks; the packing loop started behind this
    // area, so no sample is overwritten.
    const QByteArray header = pageHeader(reg, info);
    std::memcpy(reg.memory.data(), header.constData(), PageHeaderSize);
    if (reg.status == StatusEvent) {
        // The list reports what the event file will show: each channel's peak in the file's units (code times
        // channel sensitivity over sensor sensitivity; the presentation units are mm/s and Pa, so no further
        // conversion).
        const auto peak = peakCodes(reg.codes);
        // The list gets the magnitude, while the page header keeps the signed peak code.
        for (std::size_t c = 0; c < 4; ++c)
            reg.maxima[c] = float(std::abs(peak[c])) * kChannelSensitivity[c] / kSensorSensitivity[c];
    }
}

// The length is fixed at 28 bytes, 12 of fields and four floats, because the list reply joins
// records without a separator.
QByteArray listRecord(const Registration& reg)
{
    QByteArray r(28, '\0');
    put16(r, 0, reg.index);
    put16(r, 2, reg.eventNumber);
    put16(r, 4, reg.when.date().year());
    r[6] = static_cast<char>(reg.when.date().month());
    r[7] = static_cast<char>(reg.when.date().day());
    r[8] = static_cast<char>(reg.when.time().hour());
    r[9] = static_cast<char>(reg.when.time().minute());
    r[10] = static_cast<char>(reg.when.time().second());
    r[11] = static_cast<char>(reg.status);
    for (int c = 0; c < 4; ++c)
        putFloat(r, 12 + 4 * c, reg.status == StatusEvent ? reg.maxima[static_cast<std::size_t>(c)] : 0.0f);
    return r;
}

Registration makeRegistration(const HeaderInfo& info, std::int16_t index, std::int16_t eventNumber,
                              const QDateTime& when, std::uint8_t status, std::uint32_t samplesPerChannel,
                              bool signature)
{
    Registration r;
    r.index = index;
    r.eventNumber = eventNumber;
    r.when = when;
    r.status = status;
    r.samplesPerChannel = samplesPerChannel;
    r.signature = signature;
    // Comes last, since it reads the status, time, sample count and signature flag set above.
    buildMemory(r, info);
    return r;
}

std::vector<Registration> defaultRegistrations(const HeaderInfo& info, bool withLargeEvent)
{
    const QDate day(2024, 3, 11);
    auto make = [&](std::int16_t index, std::int16_t eventNumber, QTime time, std::uint8_t status, std::uint32_t n,
                    bool signature) {
        return makeRegistration(info, index, eventNumber, QDateTime(day, time), status, n, signature);
    };
    // Indexes are unique and rise with time; the list reply uses them to sort newest first, and
    // memory requests use them to find an entry.
    std::vector<Registration> list;
    list.push_back(make(1, 0, QTime(8, 0, 0), StatusRegOn, 0, true));
    list.push_back(make(2, 1, QTime(8, 5, 9), StatusEvent, 1500, true));     // two pages
    list.push_back(make(3, 2, QTime(9, 0, 0), StatusHistogram, 96, true));   // one day of 15-min intervals
    list.push_back(make(4, 3, QTime(10, 30, 0), StatusEvent, 2500, false));  // count without signature
    list.push_back(make(5, 0, QTime(11, 0, 0), StatusRegOff, 0, true));
    list.push_back(make(6, 0, QTime(11, 1, 0), 99, 0, true));  // a code the program does not know
    // 2^17 samples make 1048576 data bytes, or 132 pages. With the page headers the image is
    // 1081344 bytes long, so its end lies beyond position 0xFFFFF, the last one command 2 accepts.
    if (withLargeEvent)
        list.push_back(make(7, 4, QTime(12, 15, 30), StatusEvent, 1u << 17, false));  // needs command 15
    return list;
}

}  // namespace sim
