/*
 * Turns the bytes of a recording of either kind into a header and channel-major float samples.
 * parseRawFile gets the positions from rawLayout, then reads the sensitivities and the
 * registration length before anything that depends on them: thresholds and samples are divided by
 * the sensitivity, and the sample count and block size follow from the length index. RawReader
 * turns a position outside the file or a bad BCD digit into the corrupt-file error. The header
 * starts as a copy of the current values, so a throw partway leaves the caller's header as it was.
 */
#include "viewer/eventdata/rawfile.h"

#include <cmath>

#include "platform/binaryfields.h"
#include "viewer/eventdata/global.h"

namespace graph {

namespace {

constexpr int zeroLevel = 1038;
constexpr int zeroSumLimit = 640;

// Holds a view, not a copy, so the file's bytes must stay alive as long as the reader and the
// pointers that codes returns.
class RawReader {
public:
    explicit RawReader(std::span<const std::uint8_t> b) : b_(b) {}
    // 1-based positions, as in the layout table.
    std::uint8_t byteAt(std::int64_t pos) const { return rawField(binaryfields::u8(b_, offset(pos))); }
    std::int16_t i16At(std::int64_t pos) const { return rawField(binaryfields::i16le(b_, offset(pos))); }
    std::uint16_t u16At(std::int64_t pos) const { return rawField(binaryfields::u16le(b_, offset(pos))); }
    int bcdByteAt(std::int64_t pos) const { return rawField(binaryfields::bcdByte(byteAt(pos))); }
    int bcdWordAt(std::int64_t pos) const { return rawField(bcdValue(u16At(pos))); }
    // Checks that codes of count values from position pos lie inside the file.
    const std::uint8_t* codes(std::int64_t pos, std::int64_t count) const
    {
        // Each code takes two bytes: 8000 codes from position 513 need 512 + 16000 = 16512 bytes.
        // Once this passes, codeAt may be used for every index below count.
        if (pos < 1 || count < 0 || pos - 1 + 2 * count > std::int64_t(b_.size()))
            rawFileCorrupt();
        return b_.data() + (pos - 1);
    }

private:
    static std::size_t offset(std::int64_t pos)
    {
        // Position 0 would become a huge unsigned offset after the subtraction, so it is refused
        // before the cast.
        if (pos < 1)
            rawFileCorrupt();
        return std::size_t(pos - 1);
    }
    std::span<const std::uint8_t> b_;
};

// Puts the low byte first: 0x0E, 0x04 gives 0x040E = 1038. It does no bounds check of its own; p
// must come from RawReader::codes.
std::int16_t codeAt(const std::uint8_t* p, std::int64_t k)
{
    return std::int16_t(std::uint16_t(p[2 * k]) | std::uint16_t(p[2 * k + 1]) << 8);
}

}  // namespace

void rawFileCorrupt()
{
    throw vb::Error(4711, QStringLiteral("file corrupt"));
}

RawLayout rawLayout(int kind, int group, std::int32_t serial)
{
    // Entries 14 and 15 are the first channel block and the step between blocks, so group 2 of
    // kind 6 starts at 65 + 4 * 6 = 89. Two entries change meaning with the kind: entry 11 is a
    // position for kind 5 but the serial number itself for kind 6, and entry 19 is an offset
    // inside the block for kind 5 but the start of a separate row of words for kind 6.
    if (kind == 5)
        return {5, 33, 34, 35, 36, 37, 38, 39, 40, 45, 49, 53, 55, 57, 65, 12, 513, 0, 1, 2, 6, 8, 9, 10};
    const bool upper = group == 2;
    return {6, 33, 34, 35, 36, 37, 38, 39, 40, 45, 113, serial, 55, 0, upper ? 89 : 65, 6, 0, 0, 2, upper ? 121 : 57,
            4, 0,  5,  3};
}

std::int32_t serialFromFileName(const QString& fileName)
{
    if (fileName.size() < 7)
        throw vb::Error(vb::errInvalidCall);
    bool ok = false;
    // Trimming accepts a blank-padded number: " 12" gives 12.
    const int v = fileName.mid(fileName.size() - 7, 3).trimmed().toInt(&ok);
    if (!ok)
        throw vb::Error(vb::errTypeMismatch);
    return v;
}

std::optional<int> bcdValue(std::uint16_t word)
{
    int v = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int digit = (word >> shift) & 0xF;
        if (digit > 9)
            return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

std::optional<double> sensitivityFromBcd(std::uint16_t word)
{
    const auto s = bcdValue(word);
    if (!s)
        return std::nullopt;
    // Word 0x2500 reads as 2500: e = 2, m = 500, and 500 / 10^(3 - 2) = 50.
    const int e = *s / 1000;
    const int m = *s - 1000 * e;
    return m / std::pow(10.0, 3 - e);
}

int zeroOffset(std::span<const std::int16_t, 16> codes)
{
    int sum = 0;
    for (const std::int16_t c : codes) {
        sum += c - zeroLevel;
        // The test is on the running sum, so the order of the codes counts: once it passes 640 the
        // result is 0, even if later codes would bring it down again.
        if (sum > zeroSumLimit)
            return 0;
    }
    // Mean deviation from the zero level plus one: 16 codes of 1040 sum to 32, and 32 / 16 + 1 =
    // 3. Codes exactly at the zero level therefore give 1, not 0.
    return int(std::nearbyint(sum / 16.0 + 1));
}

std::optional<RegistrationLength> registrationLength(int kind, int index)
{
    static constexpr RegistrationLength kind5[5] = {
        {0.1, 1, 2000, 2000}, {0.2, 2, 4000, 2000}, {0.5, 4, 8000, 2000}, {0.5, 8, 8000, 1000}, {0.5, 16, 8000, 500}};
    static constexpr RegistrationLength kind6[5] = {{0.2, 1, 5000, 5000},
                                                    {0.4, 2, 10000, 5000},
                                                    {0.5, 5, 25000, 5000},
                                                    {0.5, 10, 25000, 2500},
                                                    {0.5, 20, 25000, 1250}};
    if (index < 0 || index > 4)
        return std::nullopt;
    return kind == 5 ? kind5[index] : kind6[index];
}

std::int64_t sampleBlockSize(int index)
{
    // Bytes, not samples. Each size holds the two-byte codes of its kind 6 length with some room
    // left: 5000 codes take 10000 of 10240, 25000 take 50000 of 51200.
    return index == 0 ? 10240 : (index == 1 ? 20480 : 51200);
}

ParsedRaw parseRawFile(std::span<const std::uint8_t> bytes, int kind, int group, const QString& fileName,
                       const EventHeaderValues& current)
{
    const RawReader r(bytes);
    ParsedRaw out;
    EventHeaderValues& h = out.header;
    h = current;
    if (kind == 5)
        group = 1;
    h.channelGroup = group;
    const RawLayout t = rawLayout(kind, group, kind == 6 ? serialFromFileName(fileName) : 0);

    for (int ch = 0; ch < 4; ++ch) {
        ChannelInfo& c = h.chInfo[ch];
        // Kind 5 keeps the word inside each channel's 12-byte block (67, 79, ...); kind 6 has the
        // words side by side (57, 59, ... or 121, 123, ... for group 2).
        const std::int64_t pos = kind == 5 ? std::int64_t(t[14]) + t[19] + ch * t[15] : std::int64_t(t[19]) + 2 * ch;
        c.sens = rawField(sensitivityFromBcd(r.u16At(pos)));
        c.loHi = r.byteAt(std::int64_t(t[14]) + t[23] + ch * t[15]);
        if (kind == 5)
            c.sens = c.loHi == 0 ? c.sens * 10 : c.sens;
        else
            c.sens = c.loHi == 0 ? c.sens * 2 : c.sens / 5;
    }

    h.nSecPerChannelIndex = r.byteAt(t[9]);
    const auto len = registrationLength(kind, h.nSecPerChannelIndex);
    if (!len)
        throw NoSuchRegistrationLength();
    h.pretrig = len->pretrig;
    h.nSecPerChannel = len->nSecPerChannel;
    h.nSamplesPerChannel = len->nSamplesPerChannel;
    h.frq = len->frq;
    // Thresholds and samples are divided by the sensitivity.
    for (const ChannelInfo& c : h.chInfo)
        if (c.sens == 0)
            throw vb::Error(vb::errDivisionByZero);
    const std::int64_t n = h.nSamplesPerChannel;
    // Seconds per sample: 1 s over 2000 samples gives 0.0005.
    h.dt = double(h.nSecPerChannel) / double(n);

    // The header fields by the layout.
    h.serialNo = std::int16_t(kind == 5 ? r.bcdWordAt(t[11]) : t[11]);
    h.eventNo = std::int16_t(r.bcdWordAt(t[10]));
    h.eventDateTime[dtSpare] = std::uint8_t(r.bcdByteAt(t[4]));
    h.eventDateTime[dtCentury] = std::uint8_t(r.bcdByteAt(t[1]));
    h.eventDateTime[dtYear] = std::uint8_t(r.bcdByteAt(t[2]));
    h.eventDateTime[dtMonth] = std::uint8_t(r.bcdByteAt(t[3]));
    h.eventDateTime[dtDay] = std::uint8_t(r.bcdByteAt(t[5]));
    h.eventDateTime[dtHour] = std::uint8_t(r.bcdByteAt(t[6]));
    h.eventDateTime[dtMinute] = std::uint8_t(r.bcdByteAt(t[7]));
    h.eventDateTime[dtSecond] = std::uint8_t(r.bcdByteAt(t[8]));
    for (int ch = 0; ch < 4; ++ch) {
        ChannelInfo& c = h.chInfo[ch];
        const std::int64_t block = std::int64_t(t[14]) + ch * t[15];
        // Units beyond the table become "undef" so no name lookup leaves it.
        c.unit = std::min<std::uint8_t>(r.byteAt(block + t[18]), Global::unitUndef);
        applyChannelUnitRules(c);
        int threshold = r.i16At(block + t[20]);
        if (kind == 6) {
            threshold *= 4;  // the instrument's 16-bit arithmetic: beyond it the file is refused
            // 8191 * 4 = 32764 passes, 8192 * 4 = 32768 throws.
            if (threshold < -32768 || threshold > 32767)
                throw vb::Error(vb::errOverflow);
        }
        c.threshold = threshold / c.sens;
        c.sensorKind = r.byteAt(block + t[17]);  // kept as read; names of unknown kinds show the number
    }

    const std::size_t count = std::size_t(n);
    out.samples = newSampleArray(4 * count);
    if (kind == 5) {
        // One check covers all four channels; code 4 * i + ch is sample i of channel ch, and the
        // loop spreads them into one run per channel.
        const std::uint8_t* p = r.codes(t[16], 4 * n);
        for (std::size_t i = 0; i < count; ++i)
            for (int ch = 0; ch < 4; ++ch)
                out.samples[std::size_t(ch) * count + i] =
                    float(codeAt(p, std::int64_t(4 * i) + ch) / h.chInfo[ch].sens);
        return out;
    }

    const std::int64_t blockSize = sampleBlockSize(h.nSecPerChannelIndex);
    int active = 0;
    // Counts over all eight channels whichever group is loaded, because each one with a nonzero
    // sensor kind moves the sample data back by 2048 bytes.
    for (int k = 0; k < 8; ++k)
        active += r.byteAt(65 + 6 * k) != 0;
    std::int64_t dataStart = 513 + 2048 * std::int64_t(active);
    // The sample blocks of channels 1-4 come first, so group 2 skips four of them.
    if (group == 2)
        dataStart += 4 * blockSize;
    for (int ch = 0; ch < 4; ++ch) {
        // 8705 is 513 + 4 * 2048, the zero block of channel 5.
        const std::int64_t zeroPos = (group == 2 ? 8705 : 513) + 2048 * std::int64_t(ch);
        const std::uint8_t* z = r.codes(zeroPos, 16);
        std::array<std::int16_t, 16> zeroCodes{};
        for (int k = 0; k < 16; ++k)
            zeroCodes[std::size_t(k)] = codeAt(z, k);
        // The offset is taken per channel and subtracted on top of the zero level: with offset 3,
        // code 1141 becomes (1141 - 1038 - 3) / sens = 100 / sens.
        const int offset = zeroOffset(zeroCodes);
        const std::uint8_t* p = r.codes(dataStart + ch * blockSize, n);
        float* dst = out.samples.data() + std::size_t(ch) * count;
        const double sens = h.chInfo[ch].sens;
        for (std::size_t i = 0; i < count; ++i)
            dst[i] = float(((codeAt(p, std::int64_t(i)) - zeroLevel) - offset) / sens);
    }
    return out;
}

}  // namespace graph
