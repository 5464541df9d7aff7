#pragma once
// The raw recordings of the two instrument models: kind 5 (four channels, interleaved samples) and kind 6
// (eight channels in per-channel blocks, four loaded at a time). One reading procedure driven by a table of
// file positions serves both.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/vberror.h"
#include "viewer/eventdata/eventdata.h"

namespace graph {

// A broken raw file: error 4711 "file corrupt".
[[noreturn]] void rawFileCorrupt();
// A field read from a raw file; one that lies outside the file or does not decode makes the file corrupt.
template <class T>
T rawField(std::optional<T> v)
{
    if (!v)
        rawFileCorrupt();
    return *v;
}

// t(0..23): positions are 1-based, as the instrument documentation gives them.
using RawLayout = std::array<std::int32_t, 24>;
// kind 5 or 6; group 1 = channels 1-4, 2 = channels 5-8 (kind 6 only); serial: kind 6's serial number.
RawLayout rawLayout(int kind, int group, std::int32_t serial = 0);

// Kind 6 takes its serial number from the three characters before the file name's last four
// ("ZEQ00123.001" -> 123). Not a number: error 13.
std::int32_t serialFromFileName(const QString& fileName);

// A BCD word as stored (little-endian): 0x1234 -> 1234; a digit A-F gives nothing.
std::optional<int> bcdValue(std::uint16_t word);
// Channel sensitivity from its BCD word: exponent S div 1000, mantissa S mod 1000, sens = m / 10^(3 - e).
std::optional<double> sensitivityFromBcd(std::uint16_t word);
// Kind 6 zero offset from the 16 codes of a channel's zero block.
int zeroOffset(std::span<const std::int16_t, 16> codes);

struct RegistrationLength {
    double pretrig;
    float nSecPerChannel;
    std::int32_t nSamplesPerChannel;
    double frq;
};
std::optional<RegistrationLength> registrationLength(int kind, int index);
// Kind 6 sample block size for a registration-length index.
std::int64_t sampleBlockSize(int index);

// A registration-length index outside 0..4: the reader's own message, no second one.
class NoSuchRegistrationLength : public vb::Error {
public:
    NoSuchRegistrationLength()
        : vb::Error(vb::errSubscript, QStringLiteral("readDatafile: no such nSecPerChannelIndex"))
    {
    }
};

struct ParsedRaw {
    EventHeaderValues header;    // starts as a copy of the current values
    std::vector<float> samples;  // channel-major
};

// Reads a raw file held in memory for the given group. Any broken field, count or size throws vb::Error
// (4711 "file corrupt" for sizes and BCD digits, 6 for a threshold overflow, 11 for a zero sensitivity,
// 13 for a serial that is not a number) or NoSuchRegistrationLength; `current` is never changed.
ParsedRaw parseRawFile(std::span<const std::uint8_t> bytes, int kind, int group, const QString& fileName,
                       const EventHeaderValues& current);

}  // namespace graph
