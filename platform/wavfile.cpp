/*
 * Loads a WAVE file and decodes its samples, or refuses it with a reason at the first thing that
 * does not fit. read fetches the bytes and hands them to parse, which walks the blocks of the
 * container one after the other. checkFormat judges the format block, which must come before the
 * samples because their frame size is taken from it. Sizes stated in the file are compared with
 * the bytes present before they are used for reading.
 */
#include "platform/wavfile.h"

#include "platform/binaryfields.h"

#include <QFile>

namespace wavfile {

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint32_t highestRate = 768000;  // above any sound device

ReadResult refuse(const QString& why)
{
    ReadResult r;
    r.error = why;
    return r;
}

// False when fewer than four bytes are left at offset. The fifth element of tag is the closing
// zero and is not compared.
bool tagAt(std::span<const std::uint8_t> b, std::size_t offset, const char (&tag)[5])
{
    return offset + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + std::ptrdiff_t(offset));
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
};

// The format block's fields, each against the others; nullopt with the reason in `why`.
std::optional<Format> checkFormat(std::span<const std::uint8_t> b, std::size_t at, std::uint32_t size, QString& why)
{
    using namespace binaryfields;
    // The caller has made sure that size bytes are present, so from 16 on the reads below find
    // their values. A longer block is accepted and its extra bytes are ignored.
    if (size < 16) {
        why = QStringLiteral("the format block holds %1 bytes, 16 are needed").arg(size);
        return std::nullopt;
    }
    const std::uint16_t tag = *u16le(b, at);
    Format f;
    f.channels = *u16le(b, at + 2);
    f.rate = *u32le(b, at + 4);
    const std::uint32_t byteRate = *u32le(b, at + 8);
    f.blockAlign = *u16le(b, at + 12);
    const std::uint16_t bits = *u16le(b, at + 14);
    // The first test that fails gives the reason. A frame is one sample per channel, so 44100 Hz
    // in stereo must state 4 bytes per frame and 176400 bytes per second.
    if (tag != formatPcm)
        why = QStringLiteral("the samples are not PCM (format %1)").arg(tag);
    else if (bits != 16)
        why = QStringLiteral("the samples have %1 bits, not 16").arg(bits);
    else if (f.channels < 1 || f.channels > 2)
        why = QStringLiteral("the file has %1 channels").arg(f.channels);
    else if (f.rate == 0 || f.rate > highestRate)
        why = QStringLiteral("the sample rate %1 Hz is not playable").arg(f.rate);
    else if (f.blockAlign != 2 * f.channels)
        why = QStringLiteral("a frame is given as %1 bytes, %2 channels of 16 bits make %3")
                  .arg(f.blockAlign)
                  .arg(f.channels)
                  .arg(2 * f.channels);
    else if (std::uint64_t(byteRate) != std::uint64_t(f.rate) * f.blockAlign)
        why = QStringLiteral("%1 bytes per second do not match %2 Hz").arg(byteRate).arg(f.rate);
    // The result hangs on this text alone, so why must be empty when the function is called.
    if (!why.isEmpty())
        return std::nullopt;
    return f;
}

}  // namespace

ReadResult parse(std::span<const std::uint8_t> b)
{
    using namespace binaryfields;
    if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE"))
        return refuse(QStringLiteral("not a RIFF/WAVE file"));
    // The stated size leaves out the first 8 bytes. The sum is made in 64 bits, as a size near the
    // 32-bit limit would wrap. Bytes after riffEnd are ignored.
    const std::uint64_t riffEnd = 8 + std::uint64_t(*u32le(b, 4));
    if (riffEnd > b.size())
        return refuse(
            QStringLiteral("the file ends after %1 bytes, its header promises %2").arg(b.size()).arg(riffEnd));

    std::optional<Format> format;
    for (std::uint64_t at = 12; at < riffEnd;) {
        if (at + 8 > riffEnd)
            return refuse(QStringLiteral("a block header at byte %1 runs past the end").arg(at));
        const std::size_t body = std::size_t(at + 8);
        const std::uint32_t size = *u32le(b, std::size_t(at + 4));
        if (body + std::uint64_t(size) > riffEnd)
            return refuse(QStringLiteral("the block at byte %1 runs past the end").arg(at));
        if (tagAt(b, std::size_t(at), "fmt ")) {
            if (format)
                return refuse(QStringLiteral("the file has two format blocks"));
            QString why;
            format = checkFormat(b, body, size, why);
            if (!format)
                return refuse(why);
        } else if (tagAt(b, std::size_t(at), "data")) {
            if (!format)
                return refuse(QStringLiteral("the samples come before their format"));
            // checkFormat has let through only 2 or 4 here, so the division is never by zero.
            if (size % format->blockAlign != 0)
                return refuse(QStringLiteral("the sample data ends inside a frame"));
            Sound s;
            s.channels = format->channels;
            s.sampleRate = std::int32_t(format->rate);
            // Sized only after the block was found to fit the file, so a wrong size cannot ask for
            // a huge buffer. It counts the samples of all channels: 8 bytes in stereo are 4
            // samples in 2 frames.
            s.samples.resize(size / 2);
            for (std::size_t k = 0; k < s.samples.size(); ++k)
                s.samples[k] = *i16le(b, body + 2 * k);
            // The first sample block ends the walk; whatever follows it is not checked.
            ReadResult r;
            r.sound = std::move(s);
            return r;
        }
        // Blocks with other tags are stepped over here as well. A block of 5 bytes with its body
        // at 20 puts the next header at 26.
        at = body + std::uint64_t(size) + (size & 1);  // blocks are padded to even sizes
    }
    return refuse(format ? QStringLiteral("the file holds no samples")
                         : QStringLiteral("the file has no format block"));
}

ReadResult read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so the error is asked for separately;
    // else a read error would be reported as a damaged file.
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    return parse({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
}

}  // namespace wavfile
