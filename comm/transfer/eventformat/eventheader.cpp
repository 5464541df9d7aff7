/*
 * Turns the event header and the text block into their file bytes and back. Two field lists drive
 * both directions: a pack function walks a list with a Packer, which appends each value to a
 * string, and a parse function walks the same list with a Parser, which moves a cursor through the
 * given bytes. Header and texts are handled apart because the samples lie between them in the
 * file, so the caller has to place or locate each part itself.
 */
#include "comm/transfer/eventformat/eventheader.h"

#include "platform/binaryfields.h"

#include <cassert>
#include <cstring>

namespace eventfile {

namespace {

// The header's fields in file order, each with its place in the layout. Packing and parsing both walk this list
// and check every place, so neither direction can disagree with the layout the viewer reads.
template <class Header, class Field>
void forEachHeaderField(Header& h, Field&& field)
{
    namespace L = eventlayout;
    // The fields lie end to end without padding: ten bytes of fileId and two of fileFormat put
    // instrumentSerialNo at byte 12, and eventId lands at byte 26, off a four-byte boundary.
    // Copying the struct's memory would therefore not give the file's bytes.
    field(h.fileId, L::fileId);
    field(h.fileFormat, L::fileFormat);
    field(h.instrumentSerialNo, L::instrumentSerialNo);
    field(h.calibrationYear, L::calibrationYear);
    field(h.calibrationMonth, L::calibrationMonth);
    field(h.calibrationDay, L::calibrationDay);
    field(h.calibrationSignature, L::calibrationSignature);
    field(h.batteryVoltage, L::batteryVoltage);
    field(h.temperature, L::temperature);
    field(h.eventId, L::eventId);
    field(h.eventYear, L::eventYear);
    field(h.eventMonth, L::eventMonth);
    field(h.eventDay, L::eventDay);
    field(h.eventHour, L::eventHour);
    field(h.eventMinute, L::eventMinute);
    field(h.eventSecond, L::eventSecond);
    field(h.eventSpare, L::eventSpare);
    field(h.sampleFrequency, L::sampleFrequency);
    field(h.sampleDuration, L::sampleDuration);
    field(h.pretrigSamples, L::pretrigSamples);
    field(h.instrumentStatus, L::instrumentStatus);
    // From here to threshold, the values of all four channels count as one place; the packer or
    // parser steps through the elements itself.
    field(h.channelSetup, L::channelSetup.whole());
    field(h.channelStd, L::channelStd.whole());
    field(h.dataUnit, L::dataUnit.whole());
    field(h.presentationUnit, L::presentationUnit.whole());
    field(h.channelSensitivity, L::channelSensitivity.whole());
    field(h.sensorSensitivity, L::sensorSensitivity.whole());
    field(h.frequencyRange, L::frequencyRange.whole());
    field(h.peakCodes, L::peakCodes.whole());
    field(h.threshold, L::threshold.whole());
    field(h.instrumentBlock, L::instrumentBlock);
    field(h.dataOffset, L::dataOffset);
    field(h.userInfoOffset, L::userInfoOffset);
    field(h.samplesPerChannel, L::samplesPerChannel);
}

// Info is deduced const when packing and mutable when parsing, so one list serves both. The places
// count from the start of the text block, not of the file, because each walk begins at zero.
template <class Info, class Field>
void forEachUserInfoField(Info& info, Field&& field)
{
    namespace L = eventlayout;
    field(info.client, L::textField(0));
    field(info.operation, L::textField(1));
    field(info.location, L::textField(2));
    field(info.operator_, L::textField(3));
    field(info.notes, L::textField(4));
    field(info.company, L::textField(5));
    field(info.supplement, L::textField(6));
    field(info.free, L::freeText);
}

// Holds a reference, so the bytes outlive the temporary Packer given to the walk. The string must
// start empty, since its size doubles as the current offset.
struct Packer {
    std::string& out;

    // The place is checked in debug builds; a release build packs the fields in order without looking at it.
    template <class T>
    void operator()(const T& value, [[maybe_unused]] eventlayout::Field place)
    {
        assert(out.size() == place.offset);
        (*this)(value);
        assert(out.size() == place.end());
    }
    // The member's declared type picks the overload, so changing a type in EventHeader also
    // changes its width in the file.
    void operator()(std::uint8_t v) { binaryfields::putU8(out, v); }
    void operator()(std::int16_t v) { binaryfields::putI16le(out, v); }
    void operator()(std::int32_t v) { binaryfields::putI32le(out, v); }
    void operator()(float v) { binaryfields::putF32le(out, v); }
    // More specialised than the array overload below, so texts come here and go out as N raw
    // bytes, NULs included.
    template <std::size_t N>
    void operator()(const std::array<char, N>& text)
    {
        out.append(text.data(), N);
    }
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
    void operator()(T& value, [[maybe_unused]] eventlayout::Field place)  // checked as the packer checks it
    {
        assert(at == place.offset);
        (*this)(value);
        assert(at == place.end());
    }
    // The reader's result is used without a test, which holds only because both parse functions
    // refuse short input first. sizeof(T) is also the width in the file: 1, 2 or 4 bytes.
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
    // The walk does not visit userInfo, so it stays zero-filled until the caller sets it from
    // parseUserInfo.
    EventHeader h;
    Parser parser{bytes.first(std::size_t(headerSize))};
    // Passed as a named object, so its cursor can still be checked after the walk.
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
