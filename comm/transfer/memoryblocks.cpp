#include "comm/transfer/memoryblocks.h"

#include "comm/link/bytevector.h"
#include "platform/hexfield.h"

#include <algorithm>

namespace memoryblocks {
namespace {

QByteArray hex(std::uint64_t value)
{
    return hexfield::upperDigits(value);
}

}  // namespace

QByteArray registrationPart(std::int16_t registrationIndex)
{
    // A 16-bit index is written as its 16-bit pattern, as the instrument counts it.
    return hex(std::uint16_t(registrationIndex)).rightJustified(3, '0');
}

QByteArray request(const QByteArray& registrationPart, std::int64_t position, std::int64_t count, bool large)
{
    const QByteArray pair = hex(std::uint64_t(position)) + hex(std::uint64_t(count)).rightJustified(3, '0');
    return registrationPart + pair.rightJustified(large ? 14 : 11, '0') + '0';
}

QByteArray headerRequest(const QByteArray& registrationPart)
{
    return request(registrationPart, PageHeaderSize, PageHeaderSize, false);
}

std::int64_t nextCount(const Cursor& cursor, std::int64_t done)
{
    std::int64_t count = cursor.pageEnd - cursor.position;
    count = std::min(count, LargestBlock);
    count = std::min(count, 2 * (cursor.total - done));
    return count;
}

bool takeReply(const QByteArray& payload, Cursor& cursor, std::vector<std::int16_t>& codes)
{
    if (payload.size() < 3)
        return false;
    // The count of bytes sent: three digits, read as four with a "0" in front.
    const QByteArray countDigits = payload.right(3);
    if (!hexfield::isUpperDigits(countDigits))
        return false;
    std::int32_t count = 0;
    shared_global_utils::hex_to_byte("0" + countDigits, count);
    std::int64_t received = count;
    // An instrument that claims more than it sent would have us store its count field as samples.
    received = std::min<std::int64_t>(received, payload.size() - 3);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.constData());
    std::int64_t i = 0;
    std::int64_t next = cursor.position;
    while (i < received && std::int64_t(codes.size()) < cursor.total) {
        if (cursor.position + i < cursor.pageEnd) {
            if (i + 2 > received)
                break;  // half a code: the next block asks for it again
            codes.push_back(std::int16_t(std::uint16_t(bytes[i] | (bytes[i + 1] << 8))));
            i += 2;
            next += 2;
        } else {
            // The reply ran on into the next page's header: skip it.
            i = cursor.pageEnd - cursor.position + PageHeaderSize;
            next = cursor.pageEnd + PageHeaderSize;
            cursor.pageEnd = next + PageDataSize;
        }
    }
    cursor.position = next;
    if (cursor.position == cursor.pageEnd) {
        cursor.position = cursor.pageEnd + PageHeaderSize;
        cursor.pageEnd = cursor.position + PageDataSize;
    }
    return true;
}

}  // namespace memoryblocks
