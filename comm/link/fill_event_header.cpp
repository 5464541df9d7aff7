/*
 * Copies little-endian fields at fixed offsets of a page header into an EventHeader, reading them
 * through the typed accessors of PageHeader. The size is checked first, then the sample count and
 * the offsets derived from it, and only then are the remaining fields copied. LargeRegistration
 * changes just after those checks, so a rejected header leaves it as it was.
 */
#include "comm/link/fill_event_header.h"

#include "platform/binaryfields.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace GLOBAL {

bool LargeRegistration = false;

namespace {

// Sample bytes of 0x100000 and more need six hexadecimal address digits.
constexpr std::int64_t largestShortAddress = 0xFFFFF;

class PageHeader {
public:
    explicit PageHeader(const QByteArray& bytes)
        : bytes_(binaryfields::asBytes(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
    {
    }

    // The page header is at least 192 bytes long (checked before any field is read), so these never fail.
    std::uint8_t u8(std::size_t at) const { return *binaryfields::u8(bytes_, at); }
    std::uint16_t u16(std::size_t at) const { return *binaryfields::u16le(bytes_, at); }
    std::int16_t i16(std::size_t at) const { return *binaryfields::i16le(bytes_, at); }
    std::uint32_t u32(std::size_t at) const { return *binaryfields::u32le(bytes_, at); }
    std::int32_t i32(std::size_t at) const { return *binaryfields::i32le(bytes_, at); }
    float f32(std::size_t at) const { return *binaryfields::f32le(bytes_, at); }

    // Decides where the sample count is read: 16 bits at offset 18 with the signature, 32 bits at
    // offset 0 without it.
    bool hasSignature() const { return u8(0) == 'X' && u8(1) == 'P' && u8(2) == 'S' && u8(3) == 0xAA; }

private:
    binaryfields::Bytes bytes_;
};

}  // namespace

bool fillEventHeader(const QByteArray& pageHeader, EventHeader& header)
{
    if (pageHeader.size() < pageHeaderSize)
        return false;
    const PageHeader hdr(pageHeader);

    header.fileId = eventfile::fileIdText;
    header.fileFormat = {1, 1};

    // Without the signature the count is a 32-bit unsigned value; the file's field is a signed Long.
    const std::int64_t n = hdr.hasSignature() ? std::int64_t(hdr.u16(18)) : std::int64_t(hdr.u32(0));
    // n is held in 64 bits so that a count above 2147483647 is caught here, before the cast below
    // could turn it negative.
    if (n > std::numeric_limits<std::int32_t>::max())
        return false;
    header.samplesPerChannel = std::int32_t(n);
    // The text block's offset, 170 + 8n, is a Long in the file as well.
    const std::int64_t sampleBytes = eventfile::bytesPerSample * n;
    if (eventfile::headerSize + sampleBytes > std::numeric_limits<std::int32_t>::max())
        return false;
    // With 8 bytes per sample, 131071 samples take 1048568 bytes and stay short; 131072 take
    // 1048576 (0x100000) and set the flag.
    LargeRegistration = sampleBytes > largestShortAddress;

    header.instrumentSerialNo = hdr.i16(28);
    // The calibration year is one byte counted from 2000, so 24 becomes 2024; the event year below
    // is a full 16-bit value and needs no base.
    header.calibrationYear = std::int16_t(hdr.u8(31) + 2000);
    header.calibrationMonth = hdr.u8(32);
    header.calibrationDay = hdr.u8(33);
    for (std::size_t i = 0; i < header.calibrationSignature.size(); ++i)
        header.calibrationSignature[i] = char(hdr.u8(34 + i));

    header.batteryVoltage = hdr.i16(126);
    header.temperature = hdr.i16(128);
    header.eventId = hdr.i32(24);
    header.eventYear = hdr.i16(118);
    header.eventMonth = hdr.u8(120);
    header.eventDay = hdr.u8(121);
    header.eventHour = hdr.u8(122);
    header.eventMinute = hdr.u8(123);
    header.eventSecond = hdr.u8(124);
    header.sampleFrequency = hdr.i16(112);
    header.sampleDuration = hdr.i16(114);
    header.pretrigSamples = hdr.i16(116);
    header.instrumentStatus = hdr.i16(110);

    for (std::size_t c = 0; c < 4; ++c) {
        header.channelSetup[c] = hdr.u8(70 + c);
        header.channelStd[c] = hdr.u8(74 + c);
        header.dataUnit[c] = hdr.u8(86 + c);
        header.presentationUnit[c] = hdr.u8(90 + c);
    }
    // The stride follows the field width, 4 bytes for floats and 2 for integers: channel index 2
    // has its sensitivity at 46 and its frequency range at 82.
    for (std::size_t c = 0; c < 4; ++c) {
        header.channelSensitivity[c] = hdr.f32(38 + 4 * c);
        header.sensorSensitivity[c] = hdr.f32(54 + 4 * c);
        header.frequencyRange[c] = hdr.i16(78 + 2 * c);
        header.threshold[c] = hdr.f32(94 + 4 * c);
        header.peakCodes[c] = hdr.i16(130 + 2 * c);
    }
    for (std::size_t i = 0; i < header.instrumentBlock.size(); ++i)
        header.instrumentBlock[i] = hdr.u8(154 + i);

    header.dataOffset = eventfile::headerSize;
    // The user info follows the samples: 1000 samples give 170 + 8000 = 8170. The range check
    // above keeps this cast from overflowing.
    header.userInfoOffset = std::int32_t(eventfile::headerSize + sampleBytes);
    header.userInfo = EventUserInfoBlock{};
    return true;
}

}  // namespace GLOBAL
