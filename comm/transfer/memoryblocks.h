#pragma once
// How a transfer addresses one registration in the instrument's memory and reads the replies: pages of
// 8192 bytes, each a 192-byte page header and 8000 sample bytes; blocks of at most 800 bytes that never
// cross a page end; request data strings of upper-case hex digits; replies of data bytes followed by three
// hex digits giving the count actually sent. No I/O here: the transfer window drives it.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace memoryblocks {

constexpr std::int64_t PageSize = 8192;
constexpr std::int64_t PageHeaderSize = 192;
constexpr std::int64_t PageDataSize = PageSize - PageHeaderSize;
constexpr std::int64_t LargestBlock = 800;
constexpr int SilentAttempts = 4;  // failed attempts per block before the user is asked

// The registration's index in hex, at least three digits.
QByteArray registrationPart(std::int16_t registrationIndex);
// registration part, position and count (the pair padded to 11 digits, 14 for a large registration), "0".
QByteArray request(const QByteArray& registrationPart, std::int64_t position, std::int64_t count, bool large);
// The header request: 192 bytes at position 192.
QByteArray headerRequest(const QByteArray& registrationPart);

// Where the next block starts. total and the stored codes decide when the transfer is complete.
struct Cursor {
    std::int64_t total = 0;                  // codes wanted over all channels (4n)
    std::int64_t position = PageHeaderSize;  // first byte of the next block
    std::int64_t pageEnd = PageSize;         // first byte after the current page
};

// Bytes the next block asks for: up to the page end, at most 800, at most the bytes still missing.
std::int64_t nextCount(const Cursor& cursor, std::int64_t done);

// Stores the whole codes of one reply payload (appending to codes) and moves the cursor past the bytes
// stored. The count field is clamped to the bytes present, and an odd last byte is left to be asked for
// again. Returns false, changing nothing, when the payload cannot hold its count field (shorter than three
// characters, or not hex): the caller counts that as a failed attempt.
bool takeReply(const QByteArray& payload, Cursor& cursor, std::vector<std::int16_t>& codes);

}  // namespace memoryblocks
