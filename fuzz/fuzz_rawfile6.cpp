// fuzz-libs: tlx_viewer_eventdata
// fuzz-max-len: 262144
// The eight-channel raw layout on arbitrary bytes, both channel groups; the first byte picks the group.
#include <cstdint>
#include <cstdlib>

#include "viewer/eventdata/rawfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const int group : {1, 2}) {
        try {
            const graph::ParsedRaw raw =
                graph::parseRawFile({data, size}, 6, group, QStringLiteral("ZEQ00123.001"), EventHeaderValues{});
            if (raw.samples.size() != 4 * std::size_t(raw.header.nSamplesPerChannel) ||
                raw.header.channelGroup != group)
                std::abort();
            for (const auto& c : raw.header.chInfo)
                if (c.unit > 19 || c.sens == 0)
                    std::abort();
        } catch (const vb::Error&) {
        }
    }
    return 0;
}
