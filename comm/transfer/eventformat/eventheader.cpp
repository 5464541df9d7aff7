#include "comm/transfer/eventformat/eventheader.h"

#include "platform/binaryfields.h"

#include <cassert>

namespace eventfile {

namespace {

template <std::size_t N>
void putText(std::string& out, const std::array<char, N>& text)
{
    out.append(text.data(), N);
}

template <std::size_t N>
void putBytes(std::string& out, const std::array<std::uint8_t, N>& bytes)
{
    for (std::uint8_t b : bytes)
        binaryfields::putU8(out, b);
}

void putSingles(std::string& out, const std::array<float, 4>& values)
{
    for (float v : values)
        binaryfields::putF32le(out, v);
}

void putIntegers(std::string& out, const std::array<std::int16_t, 4>& values)
{
    for (std::int16_t v : values)
        binaryfields::putI16le(out, v);
}

}  // namespace

std::string packHeader(const EventHeader& h)
{
    using namespace binaryfields;
    std::string out;
    out.reserve(headerSize);
    putText(out, h.fileId);                 // 1
    putBytes(out, h.fileFormat);            // 11
    putI16le(out, h.instrumentSerialNo);    // 13
    putI16le(out, h.calibrationYear);       // 15
    putU8(out, h.calibrationMonth);         // 17
    putU8(out, h.calibrationDay);           // 18
    putText(out, h.calibrationSignature);   // 19
    putI16le(out, h.batteryVoltage);        // 23
    putI16le(out, h.temperature);           // 25
    putI32le(out, h.eventId);               // 27
    putI16le(out, h.eventYear);             // 31
    putU8(out, h.eventMonth);               // 33
    putU8(out, h.eventDay);
    putU8(out, h.eventHour);
    putU8(out, h.eventMinute);
    putU8(out, h.eventSecond);
    putU8(out, h.eventSpare);               // 38
    putI16le(out, h.sampleFrequency);       // 39
    putI16le(out, h.sampleDuration);        // 41
    putI16le(out, h.pretrigSamples);        // 43
    putI16le(out, h.instrumentStatus);      // 45
    putBytes(out, h.channelSetup);          // 47
    putBytes(out, h.channelStd);            // 51
    putBytes(out, h.dataUnit);              // 55
    putBytes(out, h.presentationUnit);      // 59
    putSingles(out, h.channelSensitivity);  // 63
    putSingles(out, h.sensorSensitivity);   // 79
    putIntegers(out, h.frequencyRange);     // 95
    putIntegers(out, h.peakCodes);          // 103
    putSingles(out, h.threshold);           // 111
    putBytes(out, h.instrumentBlock);       // 127
    putI32le(out, h.dataOffset);            // 159
    putI32le(out, h.userInfoOffset);        // 163
    putI32le(out, h.samplesPerChannel);     // 167
    assert(out.size() == std::size_t(headerSize));
    return out;
}

std::string packUserInfo(const EventUserInfoBlock& info)
{
    std::string out;
    out.reserve(userInfoSize);
    for (const EventText30* field : {&info.client, &info.operation, &info.location, &info.operator_, &info.notes,
                                     &info.company, &info.supplement})
        putText(out, *field);
    putText(out, info.free);
    assert(out.size() == std::size_t(userInfoSize));
    return out;
}

}  // namespace eventfile
