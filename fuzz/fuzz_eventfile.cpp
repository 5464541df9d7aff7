// fuzz-libs: tlx_viewer_eventdata
// The viewer's event-file reader on arbitrary bytes: it must refuse cleanly or give a consistent event.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/vberror.h"

#include "viewer/eventdata/eventfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const graph::ParsedEvent ev = graph::parseTellurixFile({data, size}, EventHeaderValues{});
        if (ev.header.nSamplesPerChannel <= 0 || ev.samples.size() != 4 * std::size_t(ev.header.nSamplesPerChannel) ||
            8 * std::size_t(ev.header.nSamplesPerChannel) > size)
            std::abort();
        for (const auto& c : ev.header.chInfo)
            if (c.unit > 19)
                std::abort();
    } catch (const vb::Error&) {
    }
    return 0;
}
