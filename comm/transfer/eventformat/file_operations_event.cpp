#include "comm/transfer/eventformat/file_operations.h"

#include "platform/atomicfile.h"
#include "platform/binaryfields.h"

#include <algorithm>

namespace File_operations {

namespace {

// The writer copies D and T from the header; a header whose offsets disagree with the codes would put the
// samples over the header or the texts into the samples, so such a file is never written.
bool consistent(const EventHeader& h, std::size_t codeCount)
{
    const std::int64_t n = h.samplesPerChannel;
    if (n <= 0)
        return false;
    const std::int64_t textOffset = std::int64_t(eventfile::headerSize) + eventfile::bytesPerSample * n;
    return h.dataOffset == eventfile::headerSize && h.userInfoOffset == textOffset &&
           std::uint64_t(codeCount) == std::uint64_t(4 * n);
}

}  // namespace

std::uint8_t writeEventFile(const EventHeader& header, std::span<const std::int16_t> sampleCodes,
                            const QString& fileName)
{
    if (!consistent(header, sampleCodes.size()))
        return NotWritten;

    atomicfile::Writer file(fileName);
    if (!file.open())
        return NotWritten;
    const std::string head = eventfile::packHeader(header);
    if (!file.write(head.data(), qint64(head.size())))
        return NotWritten;

    // Samples go out in slices so a long registration never needs a second full-size copy.
    constexpr std::size_t slice = 32768;
    std::string bytes;
    bytes.reserve(slice * 2);
    for (std::size_t start = 0; start < sampleCodes.size(); start += slice) {
        bytes.clear();
        const std::size_t end = std::min(sampleCodes.size(), start + slice);
        for (std::size_t i = start; i < end; ++i)
            binaryfields::putI16le(bytes, sampleCodes[i]);
        if (!file.write(bytes.data(), qint64(bytes.size())))
            return NotWritten;
    }

    const std::string texts = eventfile::packUserInfo(header.userInfo);
    if (!file.write(texts.data(), qint64(texts.size())))
        return NotWritten;
    return file.commit() ? Written : NotWritten;
}

}  // namespace File_operations
