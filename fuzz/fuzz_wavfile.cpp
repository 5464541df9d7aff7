// The sound layer's WAV reader on arbitrary bytes: it refuses with a reason or gives samples that lie inside
// the input, in whole frames.
#include <cstdint>
#include <cstdlib>

#include "platform/wavfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wavfile::ReadResult r = wavfile::parse({data, size});
    if (r.sound.has_value() == !r.error.isEmpty())
        std::abort();
    if (r.sound) {
        const wavfile::Sound& s = *r.sound;
        if (s.channels < 1 || s.channels > 2 || s.sampleRate <= 0 || s.samples.size() % std::size_t(s.channels) != 0 ||
            44 + 2 * s.samples.size() > size)
            std::abort();
    }
    return 0;
}
