// fuzz-libs: tlx_comm_transfer
// A whole transfer against a model of the instrument's memory, with the input choosing how many bytes each
// reply carries (short, exact, running on into the next page) and what count it claims: every code stored
// must be the sample at its place in memory, in order, page headers skipped, and never more than asked for.
#include "comm/transfer/memoryblocks.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_memoryblocks: %s\n", what);
        std::abort();
    }
}

// The instrument's memory: every byte a function of its address, so a misplaced byte shows.
std::uint8_t memoryByte(std::int64_t address)
{
    return std::uint8_t((address * 131 + (address >> 8) * 7 + 3) & 0xFF);
}

// The j-th sample code as the memory holds it: 8000 data bytes per page after its 192-byte header.
std::int16_t codeAt(std::int64_t j)
{
    using namespace memoryblocks;
    const std::int64_t offset = 2 * j;
    const std::int64_t address = (offset / PageDataSize) * PageSize + PageHeaderSize + offset % PageDataSize;
    return std::int16_t(std::uint16_t(memoryByte(address) | (memoryByte(address + 1) << 8)));
}

QByteArray hex3(std::int64_t v)
{
    return QByteArray::number(qlonglong(v), 16).toUpper().rightJustified(3, '0').right(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace memoryblocks;
    if (size < 2)
        return 0;
    Cursor cursor;
    cursor.total = 4 * std::int64_t(data[0] | (data[1] << 8));  // up to a few pages
    std::vector<std::int16_t> codes;
    for (std::size_t at = 2; at + 1 < size; at += 2) {
        const std::int64_t asked = nextCount(cursor, std::int64_t(codes.size()));
        if (asked <= 0)
            break;
        check(asked <= LargestBlock && cursor.position + asked <= cursor.pageEnd, "block crosses a page end");
        // Low six bits: how many bytes the reply falls short of the request or runs past it; the top bits:
        // whether the count field tells the truth, claims more, or claims less.
        const std::uint8_t how = data[at], claim = data[at + 1];
        std::int64_t sent = asked + (std::int64_t(how & 0x3F) - 16) * ((how & 0x40) ? 17 : 1);
        sent = std::max<std::int64_t>(0, std::min<std::int64_t>(sent, 0xFFF));
        QByteArray payload;
        for (std::int64_t i = 0; i < sent; ++i)
            payload.append(char(memoryByte(cursor.position + i)));
        std::int64_t claimed = sent;
        if (claim & 0x80)
            claimed = (claim & 0x40) ? sent + (claim & 0x3F) : std::max<std::int64_t>(0, sent - (claim & 0x3F));
        payload += hex3(claimed);

        const Cursor before = cursor;
        const std::size_t had = codes.size();
        check(takeReply(payload, cursor, codes), "a reply with a count field was refused");
        check(cursor.position >= before.position, "cursor went back");
        check(cursor.position < cursor.pageEnd && cursor.pageEnd - cursor.position <= PageDataSize &&
                  cursor.pageEnd % PageSize == 0,
              "cursor outside a page's data");
        check(std::int64_t(codes.size()) <= cursor.total, "more codes than asked for");
        for (std::size_t j = had; j < codes.size(); ++j)
            check(codes[j] == codeAt(std::int64_t(j)), "a code from the wrong place");
    }
    // A payload without its count field changes nothing.
    const Cursor before = cursor;
    const std::size_t had = codes.size();
    check(!takeReply("1G", cursor, codes) && !takeReply("12G", cursor, codes), "a reply without a count was taken");
    check(cursor.position == before.position && cursor.pageEnd == before.pageEnd && codes.size() == had,
          "a refused reply changed the transfer");
    return 0;
}
