// fuzz-libs: tlx_comm_transfer
// fuzz-max-len: 16384
// The ASCII export on arbitrary bytes as the event file: it must export or refuse with a description, never
// crash, and never leave a file behind when it refuses.
#include "comm/transfer/asciiexport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_asciiexport";
    static char* argv[] = {name, nullptr};
    static const auto app = std::make_unique<QCoreApplication>(argc, argv);
    static QTemporaryDir folder;
    static const QString event = folder.filePath(QStringLiteral("input.tellurix"));
    static const QString target = folder.filePath(QStringLiteral("input.txt"));
    static const AsciiNameTables names = asciiexport::nameTables();

    {
        QFile out(event);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(target);
    const QString failure = asciiexport::exportEventFile(event, target, names);
    // Done: a text of at least the 38 header and text lines. Refused: a description and no file.
    if (failure.isEmpty() != QFile::exists(target))
        std::abort();
    if (failure.isEmpty()) {
        QFile text(target);
        if (!text.open(QIODevice::ReadOnly) || text.size() < 38 * 2)
            std::abort();
    }
    return 0;
}
