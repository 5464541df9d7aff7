#pragma once
// Long event files for the viewer's benchmarks, written as the communication program writes them: the header,
// n frames of four codes spread over the whole 16-bit range, the 410-byte text block. The record lasts n / frq
// seconds, a tenth of a second of it before the trigger.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstring>

namespace benchfiles {

inline void put(QByteArray& b, qsizetype offset, const void* v, int size)
{
    std::memcpy(b.data() + offset, v, std::size_t(size));
}

// Channels 1-3 in mm/s, channel 4 in Pa, each channelSens units per code.
inline void writeEventFile(const QString& path, int n, std::int16_t frq, float channelSens)
{
    QByteArray f(170 + 8 * qsizetype(n) + 410, '\0');
    std::memcpy(f.data(), "TELLURIX  ", 10);
    f[10] = 1;
    f[11] = 1;
    const std::int16_t seconds = std::int16_t(n / frq), pretrig = std::int16_t(frq / 10);
    put(f, 38, &frq, 2);
    put(f, 40, &seconds, 2);
    put(f, 42, &pretrig, 2);
    for (int ch = 0; ch < 4; ++ch) {
        f[46 + ch] = 1;
        f[58 + ch] = ch == 3 ? 6 : 2;
        const float one = 1;
        put(f, 62 + 4 * ch, &channelSens, 4);
        put(f, 78 + 4 * ch, &one, 4);
    }
    const std::int32_t d = 170, t = 170 + 8 * n;
    put(f, 158, &d, 4);
    put(f, 162, &t, 4);
    put(f, 166, &n, 4);
    for (qsizetype i = 0; i < 4 * qsizetype(n); ++i) {
        const std::int16_t code = std::int16_t((i * 7919) % 20000 - 10000);
        put(f, 170 + 2 * i, &code, 2);
    }
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(f);
}

}  // namespace benchfiles
