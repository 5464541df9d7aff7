// fuzz-libs: tlx_viewer_eventdata
// fuzz-max-len: 65536
// The raw-file text dump on arbitrary bytes: a refusal, "file corrupt", or a dump whose sample lines match the
// registration length and lie inside the input.
#include <cstdint>
#include <cstdlib>

#include "platform/vberror.h"
#include "viewer/eventdata/rawtextdump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const vb::RegionalNumbers numbers{QLocale::c()};
    try {
        const graph::RawFileText text = graph::rawFileText({data, size}, numbers);
        if (text.lines.isEmpty() == text.refusal.isEmpty())
            std::abort();
        if (!text.lines.isEmpty()) {
            const qsizetype header = text.lines.indexOf(QStringLiteral("time\tint\tscaled"));
            const qsizetype samples = text.lines.size() - header - 1;
            if (header < 0 || 512 + 8 * std::size_t(samples) > size)
                std::abort();
            for (const QString& line : text.lines)
                if (line.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
                    line.contains(QLatin1String("nan"), Qt::CaseInsensitive))
                    std::abort();
        }
    } catch (const vb::Error& e) {
        if (e.number() != 4711)
            std::abort();
    }
    return 0;
}
