#pragma once
// The two writers of a transferred registration: an event becomes a ".tellurix" file, a histogram a
// tab-separated ".histogram" text file. Both write through a temporary file and rename it into place, so a
// failure leaves nothing new on disk and an older file of the same name untouched. The result is Written or
// NotWritten.
#include "comm/transfer/eventformat/eventheader.h"

#include <QString>
#include <cstdint>
#include <span>

namespace File_operations {

constexpr std::uint8_t NotWritten = 0;
constexpr std::uint8_t Written = 1;

// sampleCodes: 4n codes interleaved V, L, T, A per sample. Refused (NotWritten, no file) when n is 0 or the header's
// offsets do not describe exactly this array: dataOffset 170, userInfoOffset 170 + 8n, 4n codes.
std::uint8_t writeEventFile(const EventHeader& header, std::span<const std::int16_t> sampleCodes,
                            const QString& fileName);

// sampleCodes: 4n peak codes, one group of four per interval (n may be 0). Numbers and dates follow the
// default QLocale (the user's regional settings).
std::uint8_t writeHistogramFile(const EventHeader& header, std::span<const std::int16_t> sampleCodes,
                                const QString& fileName);

}  // namespace File_operations
