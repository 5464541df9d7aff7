#pragma once
// The samples of the loaded event as text for people: one channel for the clipboard, all four channels for
// the debug dump ("debug_ascii_data.txt"). Numbers in the user's regional form; every line ends with CR LF.
#include <QString>
#include <span>

#include "platform/regionalnumbers.h"

struct EventData;

namespace sampleTexts {

// Each sample in its default text form (up to 7 significant digits), one per line.
QString channelText(std::span<const float> samples, const vb::RegionalNumbers& numbers);

// One line per sample index: the time (from -pretrig, adding dt line by line) with 5 decimals, then the four
// channels' samples with 4 decimals, TAB between fields. Written through the atomic writer in pieces, so a long
// event is never held whole as text and a failed write leaves no file; false with the reason in *error.
bool writeSampleDump(const QString& path, const EventData& event, const vb::RegionalNumbers& numbers,
                     QString* error = nullptr);

}  // namespace sampleTexts
