#pragma once
// The event file ".tellurix" as the viewer reads it: header, interleaved 16-bit codes, user-information block.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/eventlayout.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/eventdata/sampleproducer.h"

namespace graph {

struct ParsedEvent {
    EventHeaderValues header;    // starts as a copy of the current values: fields the format lacks stay
    std::vector<float> samples;  // channel-major, 4 * header.nSamplesPerChannel
    UserInfoTexts userInfo;
    MeasuredSamples measured;  // what was found on the samples while they were produced
};

// Reads a whole event file held in memory. Every offset and count is checked against the bytes present
// before use; a broken file throws vb::Error (6 overflow, 11 division by zero, 62 input past end of file,
// 4711 file corrupt) and leaves `current` untouched.
ParsedEvent parseTellurixFile(std::span<const std::uint8_t> bytes, const EventHeaderValues& current);

// The parts of the reader, for reading a long file piece by piece.
struct TellurixLayout {
    EventHeaderValues header;
    std::array<double, 4> factor{};  // units per code, unit conversion included
    std::int64_t dataOffset = 0;     // byte offset of sample 0
    std::int64_t textOffset = 0;     // byte offset of the user-information block
};
inline constexpr std::size_t tellurixHeaderSize = eventlayout::headerSize;
inline constexpr std::size_t tellurixTextBlockSize = eventlayout::userInfoSize;
// Reads the header (the first bytes of the file, at least tellurixHeaderSize of them) and checks that the
// samples and the text block lie inside a file of fileSize bytes.
TellurixLayout parseTellurixHeader(std::span<const std::uint8_t> header, std::int64_t fileSize,
                                   const EventHeaderValues& current);
// The user-information block (tellurixTextBlockSize bytes).
UserInfoTexts parseUserInfo(std::span<const std::uint8_t, tellurixTextBlockSize> block);

}  // namespace graph
