#pragma once
// The debug converter behind the main window's debug menu: the first channel of a four-channel raw file as
// text, with the steps of its decoding ("debug_ch2ascii_data.txt" in the program folder). It decodes with the
// raw reader's own layout table and sensitivity rule and never touches the loaded event.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "platform/regionalnumbers.h"

namespace graph {

struct RawFileText {
    QStringList lines;  // the dump's lines, when the file was converted
    QString refusal;    // otherwise the message that refuses it: kind 6, another file, a bad registration length
};

// The dump of a raw file held in memory. A kind-5 file shorter than its layout, or one whose channel-1
// sensitivity is not a BCD number or is zero, throws vb::Error 4711 "file corrupt".
RawFileText rawFileText(std::span<const std::uint8_t> bytes, const vb::RegionalNumbers& numbers);

QString rawTextDumpPath();  // the program folder's "debug_ch2ascii_data.txt"

// Converts fileName: the message "converting channel 1, ..." for a kind-5 file, then the dump written whole
// to rawTextDumpPath(); a refused file shows its message and writes nothing. Errors go to the caller as
// vb::Error: 4711 for a broken file (nothing written), the file's read or write error otherwise.
void GetFileText(const QString& fileName);

}  // namespace graph
