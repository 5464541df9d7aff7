// fuzz-libs: tlx_comm_transfer
// The saved-file list's look at an event file's header, on any file: nothing crashes, a file shorter than the
// header is not listed, the bytes after the header change nothing, and a listed file has finite peaks.
#include "comm/transfer/savedfilelist.h"
#include "comm/transfer/eventformat/eventheader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_savedfile_header: %s\n", what);
        std::abort();
    }
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

bool same(const std::optional<ListedHeader>& a, const std::optional<ListedHeader>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->serial == b->serial && a->eventId == b->eventId && a->dateKey == b->dateKey && a->timeKey == b->timeKey &&
           a->peak == b->peak;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString whole = folder.filePath(QStringLiteral("whole.tellurix"));
    static const QString cut = folder.filePath(QStringLiteral("cut.tellurix"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!writeFile(whole, bytes) || !writeFile(cut, bytes.left(eventfile::headerSize)))
        return 0;

    const std::optional<ListedHeader> h = readListedHeader(whole);
    if (size < std::size_t(eventfile::headerSize))
        check(!h, "a file shorter than the header was listed");
    check(same(h, readListedHeader(cut)), "bytes after the header changed what is listed");
    if (h)
        for (const double p : h->peak)
            check(std::isfinite(p), "a listed peak is not finite");
    check(!readListedHeader(folder.filePath(QStringLiteral("missing.tellurix"))), "a missing file was listed");
    return 0;
}
