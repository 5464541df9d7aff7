// fuzz-libs: tlx_comm_transfer_format
// The histogram reader on arbitrary file contents: it must refuse or accept, never crash or size a table
// from the file's count.
#include "comm/transfer/eventformat/histogram.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_histogram";
    static char* argv[] = {name, nullptr};
    static const auto app = std::make_unique<QCoreApplication>(argc, argv);
    static QTemporaryDir folder;
    static const QString file = folder.filePath(QStringLiteral("input.histogram"));
    static ui::ScopedScript script;  // the reader's error message goes to the script, never to a dialog

    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    script->messages.clear();
    Histogram histogram;
    histogram.HistogramOpen(file);
    return 0;
}
