/*
 * Tells a recording's kind from its first eight bytes and takes one of two routes. A '5' or '6' as
 * the fifth byte sends the whole file, held in memory, to parseRawFile; the word TELLURIX sends it
 * to a reader that converts the samples chunk by chunk. Both routes build local records and call
 * commitEvent only once parsing has succeeded, so an exception on the way leaves eventData alone.
 * The runtime and memory errors of either route end here as a ReadResult, whose reported flag
 * tells the caller whether a message was already shown.
 */
#include "viewer/eventdata/readdatafile.h"

#include <QFile>
#include <QLoggingCategory>

#include "platform/textcodec.h"
#include "platform/ui.h"
#include "platform/vberror.h"
#include "viewer/eventdata/eventfile.h"
#include "viewer/eventdata/rawfile.h"

Q_LOGGING_CATEGORY(lcEventData, "tellurix.viewer.eventdata")

namespace graph {

namespace {

constexpr std::size_t framesPerChunk = 8192;  // 64 KiB of interleaved codes per read

[[noreturn]] void pastEnd()
{
    throw vb::Error(vb::errInputPastEnd);
}

// Reads exactly size bytes at offset, or fails: the file may have changed since its size was taken.
void readAt(QFile& file, qint64 offset, char* into, qint64 size)
{
    // A short read returns fewer bytes and a failed one -1, so the one comparison catches both.
    if (!file.seek(offset) || file.read(into, size) != size)
        pastEnd();
}

// The event file piece by piece: header, samples in chunks straight into the new array, text block. Only
// the new sample array and one chunk are held, whatever the file's size.
ParsedEvent readTellurixFile(QFile& file, const EventHeaderValues& current)
{
    const qint64 size = file.size();
    // Capped at the file's size, so a file shorter than the header reaches the parser as a short
    // span instead of failing in readAt.
    QByteArray head(qsizetype(std::min<qint64>(size, qint64(tellurixHeaderSize))), '\0');
    readAt(file, 0, head.data(), head.size());
    const TellurixLayout layout = parseTellurixHeader(
        {reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size())}, size, current);

    ParsedEvent out;
    out.header = layout.header;
    const std::size_t n = std::size_t(layout.header.nSamplesPerChannel);
    // One array for all four channels: channel ch starts at ch * n, which is where the producer
    // writes it.
    out.samples = sampleArrayToOverwrite(4 * n);
    std::vector<std::uint8_t> chunk(8 * std::min(n, framesPerChunk));
    // The producer keeps plain pointers into out.samples, so the array must not be resized or
    // replaced until finish() has run.
    SampleProducer producer(layout.factor, n, out.samples.data());
    if (!file.seek(layout.dataOffset))
        pastEnd();
    // With n = 20000 the passes take 8192, 8192 and 3616 frames of 8 bytes. The reads follow one
    // another from dataOffset, so one seek before the loop is enough.
    for (std::size_t done = 0; done < n;) {
        const std::size_t count = std::min(framesPerChunk, n - done);
        if (file.read(reinterpret_cast<char*>(chunk.data()), qint64(8 * count)) != qint64(8 * count))
            pastEnd();
        producer.convert(chunk.data(), count);
        done += count;
    }
    // finish() walks the converted samples again for slopes, integrals and extremes, so it has to
    // come after the last chunk.
    out.measured = producer.finish();
    std::array<std::uint8_t, tellurixTextBlockSize> block{};
    readAt(file, layout.textOffset, reinterpret_cast<char*>(block.data()), qint64(block.size()));
    out.userInfo = parseUserInfo(block);
    return out;
}

ReadResult failure(const vb::Error& e, bool reported)
{
    ReadResult r;
    r.outcome = ReadOutcome::failed;
    r.reported = reported;
    r.errorNumber = e.number();
    r.errorText = e.description();
    return r;
}

}  // namespace

QString fileTypeText(const QByteArray& header)
{
    QByteArray shown = header;
    shown.replace('\0', "");
    return textcodec::fromCp1252(shown);
}

int keepChannelGroup(int currentGroup)
{
    return currentGroup;
}

ReadResult readDatafile(const QString& fileName, const ChannelGroupChooser& chooseGroup)
{
    QFile file(fileName);
    // Unbuffered, because the reads are large blocks into arrays of our own and a buffer inside
    // QFile would only add a copy.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCWarning(lcEventData) << "cannot read" << fileName << file.errorString();
        // The number is "file not found" whatever the cause; the system's actual reason travels in
        // openError.
        ReadResult r = failure(vb::Error(vb::errFileNotFound), false);
        r.openError = file.errorString();
        return r;
    }
    const QByteArray header = file.read(8);
    // A file of fewer than five bytes gives '\0' here and so falls through to the refusal at the
    // end.
    const char modelDigit = header.size() > 4 ? header[4] : '\0';

    if (modelDigit == '5' || modelDigit == '6') {
        const int kind = modelDigit - '0';
        int group = 1;
        if (kind == 6) {
            // An empty std::function would throw when called, hence the test. An answer other than
            // 1 or 2 falls back to the current group.
            group = chooseGroup ? chooseGroup(eventData.channelGroup) : eventData.channelGroup;
            if (group != 1 && group != 2)
                group = eventData.channelGroup;
            ui::setBusy(true);
        }
        try {
            // Raw files are a few hundred kilobytes at most: read whole.
            QByteArray bytes;
            // The type check has already consumed eight bytes, so the read starts over from 0. The
            // size comparison turns a read that broke off into an error.
            if (!file.seek(0) || (bytes = file.readAll()).size() != file.size())
                pastEnd();
            ParsedRaw raw =
                parseRawFile({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())},
                             kind, group, fileName, eventData);
            commitEvent(raw.header, std::move(raw.samples), kind);
            ReadResult r;
            r.outcome = ReadOutcome::loaded;
            return r;
        } catch (const NoSuchRegistrationLength& e) {
            // This handler must stand before the one for vb::Error, which would otherwise take the
            // exception and return it unreported.
            ui::message(e.description());
            return failure(e, true);
        } catch (const vb::Error& e) {
            // Reported by the loader as "file corrupt".
            qCInfo(lcEventData) << "raw file" << fileName << "refused:" << e.number() << e.description();
            return failure(e, false);
        } catch (const std::bad_alloc&) {
            return failure(vb::Error(vb::errOutOfMemory), false);
        }
    }

    if (header == "TELLURIX") {
        try {
            ParsedEvent ev = readTellurixFile(file, eventData);
            // The measures taken during conversion go along with the samples, so they need not be
            // taken again.
            commitEvent(ev.header, std::move(ev.samples), std::move(ev.measured), fileTellurix);
            ReadResult r;
            r.outcome = ReadOutcome::loaded;
            r.userInfo = std::move(ev.userInfo);
            return r;
        } catch (const vb::Error& e) {
            ui::message(QStringLiteral("readdatafile %1\r\n%2").arg(e.number()).arg(e.description()));
            return failure(e, true);
        } catch (const std::bad_alloc&) {
            const vb::Error e(vb::errOutOfMemory);
            ui::message(QStringLiteral("readdatafile %1\r\n%2").arg(e.number()).arg(e.description()));
            return failure(e, true);
        }
    }

    ReadResult r;
    r.outcome = ReadOutcome::refused;
    if (header.startsWith("fLaC"))
        return r;  // recognised, but this program does not load it
    ui::message(QStringLiteral("bad filetype: ") + fileTypeText(header));
    r.reported = true;
    return r;
}

}  // namespace graph
