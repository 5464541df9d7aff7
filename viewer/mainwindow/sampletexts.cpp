/*
 * Turns samples into regional text: one channel as a single string, or all four with a time column
 * as a file. Both append to one QString through RegionalNumbers. The dump collects lines into
 * pieces, converts each to code page 1252 and passes it to the atomic writer; a failed step ends
 * the loop.
 */
#include "viewer/mainwindow/sampletexts.h"

#include "platform/atomicfile.h"
#include "platform/textcodec.h"
#include "viewer/eventdata/eventdata.h"

namespace sampleTexts {

namespace {

// 10000 samples go out as pieces of 4096, 4096 and 1808 lines.
constexpr std::int32_t linesPerPiece = 4096;

}  // namespace

QString channelText(std::span<const float> samples, const vb::RegionalNumbers& numbers)
{
    QString text;
    text.reserve(qsizetype(samples.size()) * 12);
    for (const float v : samples) {
        numbers.appendCstrSingle(text, v);
        text += QLatin1String("\r\n");
    }
    return text;
}

bool writeSampleDump(const QString& path, const EventData& event, const vb::RegionalNumbers& numbers, QString* error)
{
    atomicfile::Writer out(path);
    bool ok = out.open();
    const std::int32_t n = event.nSamplesPerChannel;
    double time = -event.pretrig;
    QString piece;
    for (std::int32_t first = 0; ok && first < n; first += linesPerPiece) {
        piece.clear();
        const std::int32_t last = std::min(n, first + linesPerPiece);
        for (std::int32_t i = first; i < last; ++i) {
            numbers.appendFormatNumber(piece, time, 5);
            for (int ch = 0; ch < 4; ++ch) {
                piece += QLatin1Char('\t');
                numbers.appendFormatNumberSingle(piece, event.sample(ch, i), 4);
            }
            piece += QLatin1String("\r\n");
            time += event.dt;
        }
        ok = out.write(textcodec::toCp1252(piece));
    }
    // Commits only after every piece was written; otherwise the short circuit leaves the file
    // uncommitted.
    ok = ok && out.commit();
    if (!ok && error)
        *error = out.errorString();
    return ok;
}

}  // namespace sampleTexts
