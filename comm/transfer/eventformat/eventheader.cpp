#include "comm/transfer/eventformat/eventheader.h"

#include "platform/binaryfields.h"

#include <cassert>
#include <cstring>

namespace eventfile {

namespace {

// The header's layout, once: every field in file order (the comments give 1-based positions). Packing and
// parsing both walk this list, so the two directions cannot disagree.
template <class Header, class Field>
void forEachHeaderField(Header& h, Field&& field)
{
    field(h.fileId);                // 1
    field(h.fileFormat);            // 11
    field(h.instrumentSerialNo);    // 13
    field(h.calibrationYear);       // 15
    field(h.calibrationMonth);      // 17
    field(h.calibrationDay);        // 18
    field(h.calibrationSignature);  // 19
    field(h.batteryVoltage);        // 23
    field(h.temperature);           // 25
    field(h.eventId);               // 27
    field(h.eventYear);             // 31
    field(h.eventMonth);            // 33
    field(h.eventDay);
    field(h.eventHour);
    field(h.eventMinute);
    field(h.eventSecond);
    field(h.eventSpare);            // 38
    field(h.sampleFrequency);       // 39
    field(h.sampleDuration);        // 41
    field(h.pretrigSamples);        // 43
    field(h.instrumentStatus);      // 45
    field(h.channelSetup);          // 47
    field(h.channelStd);            // 51
    field(h.dataUnit);              // 55
    field(h.presentationUnit);      // 59
    field(h.channelSensitivity);    // 63
    field(h.sensorSensitivity);     // 79
    field(h.frequencyRange);        // 95
    field(h.peakCodes);             // 103
    field(h.threshold);             // 111
    field(h.instrumentBlock);       // 127
    field(h.dataOffset);            // 159
    field(h.userInfoOffset);        // 163
    field(h.samplesPerChannel);     // 167
}

template <class Info, class Field>
void forEachUserInfoField(Info& info, Field&& field)
{
    field(info.client);
    field(info.operation);
    field(info.location);
    field(info.operator_);
    field(info.notes);
    field(info.company);
    field(info.supplement);
    field(info.free);
}

struct Packer {
    std::string& out;

    void operator()(std::uint8_t v) { binaryfields::putU8(out, v); }
    void operator()(std::int16_t v) { binaryfields::putI16le(out, v); }
    void operator()(std::int32_t v) { binaryfields::putI32le(out, v); }
    void operator()(float v) { binaryfields::putF32le(out, v); }
    template <std::size_t N>
    void operator()(const std::array<char, N>& text) { out.append(text.data(), N); }
    template <class T, std::size_t N>
    void operator()(const std::array<T, N>& values)
    {
        for (T v : values)
            (*this)(v);
    }
};

// Reads the fields one after the other from bytes the caller has already checked to be long enough.
struct Parser {
    binaryfields::Bytes bytes;
    std::size_t at = 0;

    template <class T>
    void read(T& v, std::optional<T> (*reader)(binaryfields::Bytes, std::size_t))
    {
        v = *reader(bytes, at);
        at += sizeof(T);
    }
    void operator()(std::uint8_t& v) { read(v, binaryfields::u8); }
    void operator()(std::int16_t& v) { read(v, binaryfields::i16le); }
    void operator()(std::int32_t& v) { read(v, binaryfields::i32le); }
    void operator()(float& v) { read(v, binaryfields::f32le); }
    template <std::size_t N>
    void operator()(std::array<char, N>& text)
    {
        std::memcpy(text.data(), bytes.data() + at, N);
        at += N;
    }
    template <class T, std::size_t N>
    void operator()(std::array<T, N>& values)
    {
        for (T& v : values)
            (*this)(v);
    }
};

}  // namespace

std::string packHeader(const EventHeader& h)
{
    std::string out;
    out.reserve(headerSize);
    forEachHeaderField(h, Packer{out});
    assert(out.size() == std::size_t(headerSize));
    return out;
}

std::string packUserInfo(const EventUserInfoBlock& info)
{
    std::string out;
    out.reserve(userInfoSize);
    forEachUserInfoField(info, Packer{out});
    assert(out.size() == std::size_t(userInfoSize));
    return out;
}

std::optional<EventHeader> parseHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < std::size_t(headerSize))
        return std::nullopt;
    EventHeader h;
    Parser parser{bytes.first(std::size_t(headerSize))};
    forEachHeaderField(h, parser);
    assert(parser.at == std::size_t(headerSize));
    return h;
}

std::optional<EventUserInfoBlock> parseUserInfo(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < std::size_t(userInfoSize))
        return std::nullopt;
    EventUserInfoBlock info;
    Parser parser{bytes.first(std::size_t(userInfoSize))};
    forEachUserInfoField(info, parser);
    assert(parser.at == std::size_t(userInfoSize));
    return info;
}

}  // namespace eventfile
