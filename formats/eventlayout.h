#pragma once
// The layout of the event file ".tellurix", once for the program that writes it and the one that reads it:
// 0-based byte offsets and sizes, little-endian values. Format knowledge only: no code, no library.
//
//   header (170 bytes) | samples: four 16-bit codes a sample, V L T A | user-information texts (410 bytes)
#include <cstddef>
#include <iterator>

namespace eventlayout {

struct Field {
    std::size_t offset;
    std::size_t size;
    constexpr std::size_t end() const { return offset + size; }
};

// One value per channel, V L T A, each `width` bytes.
struct ChannelField {
    std::size_t offset;
    std::size_t width;
    constexpr std::size_t at(std::size_t channel) const { return offset + width * channel; }
    constexpr Field whole() const { return {offset, 4 * width}; }
};

// ---- The header ----
inline constexpr std::size_t headerSize = 170;  // also where the samples of every file we write begin

inline constexpr Field fileId{0, 10};      // "TELLURIX" and two blanks; readers identify a file by the first 8
inline constexpr Field fileFormat{10, 2};  // major, minor
inline constexpr Field instrumentSerialNo{12, 2};
inline constexpr Field calibrationYear{14, 2};
inline constexpr Field calibrationMonth{16, 1};
inline constexpr Field calibrationDay{17, 1};
inline constexpr Field calibrationSignature{18, 4};
inline constexpr Field batteryVoltage{22, 2};  // mV
inline constexpr Field temperature{24, 2};     // hundredths of a degree Celsius
inline constexpr Field eventId{26, 4};
inline constexpr Field eventYear{30, 2};
inline constexpr Field eventMonth{32, 1};
inline constexpr Field eventDay{33, 1};
inline constexpr Field eventHour{34, 1};
inline constexpr Field eventMinute{35, 1};
inline constexpr Field eventSecond{36, 1};
inline constexpr Field eventSpare{37, 1};
inline constexpr Field sampleFrequency{38, 2};  // Hz
inline constexpr Field sampleDuration{40, 2};   // registration length, s
inline constexpr Field pretrigSamples{42, 2};
inline constexpr Field instrumentStatus{44, 2};
inline constexpr ChannelField channelSetup{46, 1};  // the sensor kind
inline constexpr ChannelField channelStd{50, 1};
inline constexpr ChannelField dataUnit{54, 1};
inline constexpr ChannelField presentationUnit{58, 1};
inline constexpr ChannelField channelSensitivity{62, 4};  // float, mV per code
inline constexpr ChannelField sensorSensitivity{78, 4};   // float, mV per unit
inline constexpr ChannelField frequencyRange{94, 2};
inline constexpr ChannelField peakCodes{102, 2};
inline constexpr ChannelField threshold{110, 4};  // float
inline constexpr Field instrumentBlock{126, 32};
inline constexpr Field dataOffset{158, 4};
inline constexpr Field userInfoOffset{162, 4};
inline constexpr Field samplesPerChannel{166, 4};  // format 1.1 and later

inline constexpr std::size_t bytesPerSample = 8;  // four 16-bit codes, one per channel

// ---- The user-information texts: seven fields of 30 bytes, then the free text; "~" stands for a line break ----
inline constexpr std::size_t userInfoSize = 410;
inline constexpr std::size_t textFieldSize = 30;
inline constexpr std::size_t textFieldCount = 7;  // client, operation, location, operator, notes, company, supplement
inline constexpr Field textField(std::size_t index)
{
    return {textFieldSize * index, textFieldSize};
}
inline constexpr Field freeText{textFieldSize * textFieldCount, 200};

// The header's fields follow each other without a gap, in this order, and fill it; so do the texts.
namespace check {
inline constexpr Field headerFields[] = {fileId,
                                         fileFormat,
                                         instrumentSerialNo,
                                         calibrationYear,
                                         calibrationMonth,
                                         calibrationDay,
                                         calibrationSignature,
                                         batteryVoltage,
                                         temperature,
                                         eventId,
                                         eventYear,
                                         eventMonth,
                                         eventDay,
                                         eventHour,
                                         eventMinute,
                                         eventSecond,
                                         eventSpare,
                                         sampleFrequency,
                                         sampleDuration,
                                         pretrigSamples,
                                         instrumentStatus,
                                         channelSetup.whole(),
                                         channelStd.whole(),
                                         dataUnit.whole(),
                                         presentationUnit.whole(),
                                         channelSensitivity.whole(),
                                         sensorSensitivity.whole(),
                                         frequencyRange.whole(),
                                         peakCodes.whole(),
                                         threshold.whole(),
                                         instrumentBlock,
                                         dataOffset,
                                         userInfoOffset,
                                         samplesPerChannel};
constexpr bool tiles(const Field* fields, std::size_t count, std::size_t size)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (fields[i].offset != at)
            return false;
        at = fields[i].end();
    }
    return at == size;
}
static_assert(tiles(headerFields, std::size(headerFields), headerSize));
static_assert(freeText.end() == userInfoSize);
}  // namespace check

}  // namespace eventlayout
