#pragma once
// The event file (".tellurix") as it sits in memory during a transfer: the header fields in file order and
// the user-information texts. Texts are fixed-width bytes in the Windows code page, never QString.
#include "formats/eventlayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace eventfile {

// The layout's sizes as the writer counts them (32-bit, as the file's offsets are).
constexpr std::int32_t headerSize = eventlayout::headerSize;  // the data offset of every file we write
constexpr std::int32_t userInfoSize = eventlayout::userInfoSize;
constexpr std::int32_t textFieldSize = eventlayout::textFieldSize;  // client .. supplement
constexpr std::int32_t freeTextSize = eventlayout::freeText.size;
constexpr std::int32_t bytesPerSample = eventlayout::bytesPerSample;

// "TELLURIX" and two blanks; readers identify a file by the first 8 bytes.
inline constexpr std::array<char, 10> fileIdText{'T', 'E', 'L', 'L', 'U', 'R', 'I', 'X', ' ', ' '};

}  // namespace eventfile

using EventText30 = std::array<char, eventfile::textFieldSize>;

struct EventUserInfoBlock {
    EventText30 client{};
    EventText30 operation{};
    EventText30 location{};
    EventText30 operator_{};  // "operator" in the file's field list
    EventText30 notes{};
    EventText30 company{};
    EventText30 supplement{};
    std::array<char, eventfile::freeTextSize> free{};  // "~" stands for a line break
};

// Channel order in every four-element array: V, L, T, A (microphone).
struct EventHeader {
    std::array<char, 10> fileId{};
    std::array<std::uint8_t, 2> fileFormat{};  // major, minor
    std::int16_t instrumentSerialNo = 0;
    std::int16_t calibrationYear = 0;
    std::uint8_t calibrationMonth = 0;
    std::uint8_t calibrationDay = 0;
    std::array<char, 4> calibrationSignature{};
    std::int16_t batteryVoltage = 0;  // mV
    std::int16_t temperature = 0;     // hundredths of a degree Celsius
    std::int32_t eventId = 0;
    std::int16_t eventYear = 0;
    std::uint8_t eventMonth = 0;
    std::uint8_t eventDay = 0;
    std::uint8_t eventHour = 0;
    std::uint8_t eventMinute = 0;
    std::uint8_t eventSecond = 0;
    std::uint8_t eventSpare = 0;
    std::int16_t sampleFrequency = 0;  // Hz
    std::int16_t sampleDuration = 0;   // registration length, s
    std::int16_t pretrigSamples = 0;
    std::int16_t instrumentStatus = 0;
    std::array<std::uint8_t, 4> channelSetup{};
    std::array<std::uint8_t, 4> channelStd{};
    std::array<std::uint8_t, 4> dataUnit{};
    std::array<std::uint8_t, 4> presentationUnit{};
    std::array<float, 4> channelSensitivity{};  // mV per code
    std::array<float, 4> sensorSensitivity{};   // mV per unit
    std::array<std::int16_t, 4> frequencyRange{};
    std::array<std::int16_t, 4> peakCodes{};
    std::array<float, 4> threshold{};
    std::array<std::uint8_t, 32> instrumentBlock{};
    std::int32_t dataOffset = 0;
    std::int32_t userInfoOffset = 0;
    std::int32_t samplesPerChannel = 0;
    EventUserInfoBlock userInfo{};
};

namespace eventfile {

// The header bytes, little-endian, field by field in position order.
std::string packHeader(const EventHeader& header);
// The text bytes in field order.
std::string packUserInfo(const EventUserInfoBlock& info);

// The reverse of the two above, from the same field list: the header from the first 170 bytes, the texts from
// the 410 bytes of the text block. nullopt when fewer bytes are given. The values come back as stored; nothing
// is checked against the rest of the file.
std::optional<EventHeader> parseHeader(std::span<const std::uint8_t> bytes);
std::optional<EventUserInfoBlock> parseUserInfo(std::span<const std::uint8_t> bytes);

}  // namespace eventfile
