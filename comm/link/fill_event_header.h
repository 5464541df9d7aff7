#pragma once
// Turns the 192-byte page header at the start of an event in the instrument's memory into the EventHeader
// of an event file, and decides whether the transfer needs the long-address memory command.
#include "comm/transfer/eventformat/eventheader.h"

#include <QByteArray>

namespace GLOBAL {

// Set by every successful fill when the event's sample bytes (8n) need more than five hexadecimal digits:
// the transfer then asks for memory with command 15 instead of 2. Cleared at start-up.
extern bool LargeRegistration;

constexpr int pageHeaderSize = 192;

// pageHeader: the reply payload, one byte per character (at least 192 bytes). Returns false, with the
// header filled only up to the failing field, for a short page header or a sample count the event file's
// 32-bit fields cannot hold; the caller must then not write a file.
bool fillEventHeader(const QByteArray& pageHeader, EventHeader& header);

}  // namespace GLOBAL
