// fuzz-libs: tlx_comm_link tlx_comm_transfer_format
// The instrument's page header on any bytes, filled into an event header, then the histogram file written
// from it read back as the saved-file list reads it: a file the writer made must read again, with the serial
// number, event number, date and time the header gave.
#include "comm/link/fill_event_header.h"
#include "comm/transfer/eventformat/file_operations.h"
#include "comm/transfer/eventformat/histogram.h"
#include "platform/ui.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_page_header: %s\n", what);
        std::abort();
    }
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString file = folder.filePath(QStringLiteral("fuzz.histogram"));
    static ui::ScopedScript script;
    script->messages.clear();

    const QByteArray page(reinterpret_cast<const char*>(data), qsizetype(size));
    EventHeader header;
    const bool filled = GLOBAL::fillEventHeader(page, header);
    check(filled || size < std::size_t(GLOBAL::pageHeaderSize) || header.samplesPerChannel >= 0,
          "a full page header was refused without a reason");
    if (!filled || header.samplesPerChannel > 64)
        return 0;

    // The peak codes come from the bytes after the page header, zero where the input ends.
    std::vector<std::int16_t> codes(std::size_t(4 * header.samplesPerChannel));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::size_t at = std::size_t(GLOBAL::pageHeaderSize) + 2 * i;
        codes[i] = at + 1 < size ? std::int16_t(data[at] | (data[at + 1] << 8)) : 0;
    }
    QFile::remove(file);
    if (File_operations::writeHistogramFile(header, codes, file) != 1)
        return 0;

    Histogram histogram;
    check(histogram.HistogramOpen(file), "a written histogram does not read back");
    check(script->messages.isEmpty(), "reading a written histogram showed a message");
    check(histogram.SerialNumber() == QString::number(header.instrumentSerialNo), "serial number read back wrong");
    check(histogram.EventId() == QString::number(header.eventId), "event number read back wrong");
    check(histogram.EventDate() == QString::number(header.eventYear) + QLatin1Char('-') + twoDigits(header.eventMonth) +
                                       QLatin1Char('-') + twoDigits(header.eventDay),
          "event date read back wrong");
    check(histogram.EventTime() == twoDigits(header.eventHour) + QLatin1Char(':') + twoDigits(header.eventMinute) +
                                       QLatin1Char(':') + twoDigits(header.eventSecond),
          "event time read back wrong");
    return 0;
}
