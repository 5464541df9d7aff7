// fuzz-libs: tlx_viewer_eventdata
// fuzz-max-len: 262144
// The viewer's loader through a real file, reading an event file piece by piece: whatever the bytes, it loads
// exactly what the whole-file parser makes of them (header, samples, texts), or it fails or refuses and the
// event loaded before stays whole. An input ending in "R" has its samples repeated past one read chunk. The
// file is named as the instrument names its raw files, so an eight-channel file finds its serial number in the
// name; an input of odd length loads such a file's channels 5-8.
#include "platform/ui.h"
#include "platform/vberror.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/eventfile.h"
#include "viewer/eventdata/rawfile.h"
#include "viewer/eventdata/readdatafile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_readdatafile: %s\n", what);
        std::abort();
    }
}

// Header values compared as stored: a NaN read from a file equals the same NaN.
template <typename T>
void sameNan(T& a, T& b)
{
    if (std::isnan(a) && std::isnan(b))
        a = b = 0;
}

bool sameHeader(EventHeaderValues a, EventHeaderValues b)
{
    sameNan(a.nSecPerChannel, b.nSecPerChannel);
    sameNan(a.dt, b.dt);
    sameNan(a.frq, b.frq);
    sameNan(a.pretrig, b.pretrig);
    for (std::size_t ch = 0; ch < 4; ++ch) {
        sameNan(a.chInfo[ch].diffFactor, b.chInfo[ch].diffFactor);
        sameNan(a.chInfo[ch].intFactor, b.chInfo[ch].intFactor);
        sameNan(a.chInfo[ch].sens, b.chInfo[ch].sens);
        sameNan(a.chInfo[ch].threshold, b.chInfo[ch].threshold);
    }
    return a == b;
}

bool sameSamples(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

QByteArray fileBytes(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype head = qsizetype(graph::tellurixHeaderSize);
    if (bytes.endsWith('R') && bytes.size() > head + 1) {
        const QByteArray body = bytes.mid(head, bytes.size() - head - 1);
        bytes.truncate(head);
        while (bytes.size() < 80 * 1024)
            bytes += body;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("ZEQ00123.001"));
    static ui::ScopedScript script;
    script->messages.clear();

    const QByteArray bytes = fileBytes(data, size);
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            return 0;
    }
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             std::size_t(bytes.size()));
    const EventHeaderValues before = eventData;
    const std::vector<float> samplesBefore = eventData.samples;
    const int group = 1 + int(size % 2);

    // What the whole-file parsers make of the same bytes.
    std::optional<graph::ParsedEvent> expected;
    if (bytes.startsWith("TELLURIX")) {
        try {
            expected = graph::parseTellurixFile(span, before);
        } catch (const vb::Error&) {
        }
    } else if (bytes.size() > 4 && (bytes[4] == '5' || bytes[4] == '6')) {
        const int kind = bytes[4] - '0';
        try {
            graph::ParsedRaw raw = graph::parseRawFile(span, kind, kind == 6 ? group : 1, path, before);
            expected = graph::ParsedEvent{raw.header, std::move(raw.samples), {}, {}};
        } catch (const vb::Error&) {
        }
    }

    const graph::ReadResult r = graph::readDatafile(path, [group](int) { return group; });
    if (r.loaded()) {
        check(expected.has_value(), "loaded a file the whole-file parser refuses");
        // A channel that is off shows no unit once loaded.
        for (std::size_t ch = 0; ch < 4; ++ch)
            if (expected->header.chInfo[ch].sensorKind == 0)
                expected->header.chInfo[ch].unit = eventData.chInfo[ch].unit;
        check(sameHeader(eventData, expected->header), "header differs");
        check(sameSamples(eventData.samples, expected->samples), "samples differ");
        if (bytes.startsWith("TELLURIX"))
            check(r.userInfo && *r.userInfo == expected->userInfo, "texts differ");
    } else {
        check(!expected.has_value(), "refused a file the parser reads");
        check(sameHeader(eventData, before) && sameSamples(eventData.samples, samplesBefore),
              "a failed read changed the loaded event");
    }
    return 0;
}
