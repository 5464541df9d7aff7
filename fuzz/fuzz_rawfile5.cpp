// fuzz-libs: tlx_viewer_eventdata
// fuzz-max-len: 65536
// The four-channel raw layout on arbitrary bytes.
#include <cstdint>
#include <cstdlib>

#include "viewer/eventdata/rawfile.h"

// Parses the input as kind 5 and aborts if an accepted result breaks its limits; a vb::Error is an
// ordinary refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const graph::ParsedRaw raw =
            graph::parseRawFile({data, size}, 5, 1, QStringLiteral("ZEQ00567.001"), EventHeaderValues{});
        // At 100 samples per channel, 400 values must come back from at least 512 + 800 = 1312
        // input bytes.
        if (raw.samples.size() != 4 * std::size_t(raw.header.nSamplesPerChannel) ||
            512 + 8 * raw.samples.size() / 4 > size)
            std::abort();
        for (const auto& c : raw.header.chInfo)
            if (c.unit > 19 || c.sens == 0)
                std::abort();
    } catch (const vb::Error&) {
    }
    return 0;
}
