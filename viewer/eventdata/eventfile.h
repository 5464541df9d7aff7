#pragma once
// The event file ".tellurix" as the viewer reads it: header, interleaved 16-bit codes, user-information block.
#include <cstdint>
#include <span>
#include <vector>

#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/readdatafile.h"

namespace graph {

struct ParsedEvent {
    EventHeaderValues header;  // starts as a copy of the current values: fields the format lacks stay
    std::vector<float> samples;  // channel-major, 4 * header.nSamplesPerChannel
    UserInfoTexts userInfo;
};

// Reads a whole event file held in memory. Every offset and count is checked against the bytes present
// before use; a broken file throws vb::Error (6 overflow, 11 division by zero, 62 input past end of file,
// 4711 file corrupt) and leaves `current` untouched.
ParsedEvent parseTellurixFile(std::span<const std::uint8_t> bytes, const EventHeaderValues& current);

// Cuts a raw text field at its first NUL (a field without NUL is taken whole).
QByteArray cutAtNul(std::span<const std::uint8_t> field);

}  // namespace graph
