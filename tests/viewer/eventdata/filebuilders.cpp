/*
 * Builds recording files of three layouts in memory from spec structs, so tests can read files
 * whose content they know exactly. Each builder starts from a zero-filled buffer and writes fields
 * at fixed offsets through the put helpers, low byte first; bytes not written stay zero. The first
 * two layouts interleave their channels frame by frame, while the third gives each channel a block
 * of its own.
 */
#include "filebuilders.h"

#include <cstring>

namespace fixtures {

// The buffer must already reach offset + 1. 2000 (0x07D0) is stored as D0 07.
void putU16(QByteArray& b, int offset, std::uint16_t v)
{
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char(v >> 8);
}
void putI16(QByteArray& b, int offset, std::int16_t v)
{
    putU16(b, offset, std::uint16_t(v));
}
void putI32(QByteArray& b, int offset, std::int32_t v)
{
    // Unsigned, so that shifting a negative value brings in no sign bits.
    const auto u = std::uint32_t(v);
    for (int k = 0; k < 4; ++k)
        b[offset + k] = char((u >> (8 * k)) & 0xFF);
}
void putF32(QByteArray& b, int offset, float v)
{
    std::uint32_t u;
    // Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is stored as
    // 00 00 80 3F.
    std::memcpy(&u, &v, 4);
    putI32(b, offset, std::int32_t(u));
}
std::int16_t getI16(const QByteArray& b, int offset)
{
    // Without the uint8_t casts a low byte of 0x80 or more could be sign-extended and overwrite
    // the high byte.
    return std::int16_t(std::uint8_t(b[offset]) | std::uint8_t(b[offset + 1]) << 8);
}

QByteArray eventFile(const EventFileSpec& s)
{
    const int n = int(s.frames.size());
    QByteArray h(170, '\0');
    std::memcpy(h.data(), "TELLURIX  ", 10);
    h[10] = char(s.format[0]);
    h[11] = char(s.format[1]);
    putI16(h, 12, s.serial);
    putI32(h, 26, s.eventId);
    putI16(h, 30, s.year);
    for (int k = 0; k < 5; ++k)
        h[32 + k] = char(s.monthToSecond[k]);
    putI16(h, 38, s.frq);
    putI16(h, 40, s.seconds);
    putI16(h, 42, s.pretrigSamples);
    for (int ch = 0; ch < 4; ++ch) {
        h[46 + ch] = char(s.kinds[ch]);
        h[58 + ch] = char(s.units[ch]);
        putF32(h, 62 + 4 * ch, s.channelSens[ch]);
        putF32(h, 78 + 4 * ch, s.sensorSens[ch]);
        putF32(h, 110 + 4 * ch, s.threshold[ch]);
    }
    // Samples follow the 170-byte header at 8 bytes a frame, then the info block: 2000 frames put
    // it at 16170. The header stores both offsets and the frame count, so they must match the
    // order joined at the end.
    const int d = 170, t = d + 8 * n;
    putI32(h, 158, d);
    putI32(h, 162, t);
    putI32(h, 166, n);
    QByteArray samples(8 * n, '\0');
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 4; ++ch)
            putI16(samples, 8 * i + 2 * ch, s.frames[i][ch]);
    QByteArray info(410, '\0');
    for (int k = 0; k < 8; ++k) {
        // Seven texts of 30 bytes fill 0 to 209 and the eighth has 200 bytes from 210, together
        // 410. Longer text is cut, and one that fills its slot has no terminating zero.
        const int off = k == 7 ? 210 : 30 * k;
        std::memcpy(info.data() + off, s.info[k].constData(), std::min<size_t>(s.info[k].size(), k == 7 ? 200 : 30));
    }
    return h + samples + info;
}

QByteArray kind5File(const Kind5Spec& s)
{
    static const int counts[] = {2000, 4000, 8000, 8000, 8000};
    // An index outside 0 to 4 still gives a file, sized for 2000 frames, with the index byte
    // written as given.
    const int n = s.index >= 0 && s.index < 5 ? counts[s.index] : 2000;
    QByteArray f(512 + 8 * n, '\0');
    std::memcpy(f.data(), "ABCD5XYZ", 8);
    const char date[] = {0x20, 0x09, 0x04, 0x00, 0x01, 0x08, 0x05, 0x09};
    std::memcpy(f.data() + 32, date, 8);
    f[44] = char(s.index);
    putU16(f, 48, s.eventBcd);
    putU16(f, 52, s.serialBcd);
    for (int ch = 0; ch < 4; ++ch) {
        const int b = 64 + 12 * ch;
        const Kind5Channel& c = s.channels[ch];
        f[b] = char(c.kind);
        f[b + 1] = char(c.unit);
        putU16(f, b + 2, c.sensWord);
        putI16(f, b + 6, c.threshold);
        f[b + 10] = char(c.loHi);
    }
    // Frames beyond those given stay zero; more than n would run past the buffer.
    for (size_t i = 0; i < s.frames.size(); ++i)
        for (int ch = 0; ch < 4; ++ch)
            putI16(f, 512 + 8 * int(i) + 2 * ch, s.frames[i][ch]);
    return f;
}

// The 10 * j step keeps channels apart: past the given first samples, channel 0 holds 1042 and
// channel 3 holds 1072.
std::int16_t kind6Code(const Kind6Spec& s, int j, int i)
{
    if (i < int(s.first.size()))
        return std::int16_t(s.first[i] + 10 * j);
    return std::int16_t(1042 + 10 * j);
}

QByteArray kind6File(const Kind6Spec& s)
{
    static const int counts[] = {5000, 10000, 25000, 25000, 25000};
    static const int blocks[] = {10240, 20480, 51200, 51200, 51200};
    // The index must be 0 to 4 here, as nothing checks it. A block is larger than its samples:
    // 5000 take 10000 of 10240 bytes, and the rest stays zero.
    const int n = counts[s.index], block = blocks[s.index];
    int active = 0;
    for (auto k : s.kinds)
        active += k != 0;
    // The data start moves with the number of nonzero kinds: 6656 for three, 16896 for eight. Room
    // for eight blocks is kept either way.
    const int start = 512 + 2048 * active;
    QByteArray f(start + 8 * block, '\0');
    std::memcpy(f.data(), "ABCD6XYZ", 8);
    const char date[] = {0x20, 0x09, 0x04, 0x00, 0x01, 0x08, 0x05, 0x09};
    std::memcpy(f.data() + 32, date, 8);
    f[44] = char(s.index);
    putU16(f, 112, s.eventBcd);
    for (int k = 0; k < 4; ++k) {
        putU16(f, 56 + 2 * k, s.sens14);
        putU16(f, 120 + 2 * k, s.sens58);
    }
    for (int j = 0; j < 8; ++j) {
        const int b = 64 + 6 * j;
        f[b] = char(s.kinds[j]);
        f[b + 2] = 2;
        f[b + 3] = char(s.loHi[j]);
        putI16(f, b + 4, s.threshold);
    }
    // Zero-offset blocks sit at fixed places; with fewer than eight active channels they overlap the data,
    // so the samples are written after them and win.
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 16; ++k)
            if (512 + 2048 * j + 2 * k + 1 < f.size())
                putI16(f, 512 + 2048 * j + 2 * k, s.zero[k]);
    // Writes all eight blocks, also for channels whose kind is 0. With eight active and index 0,
    // sample 2 of channel 1 lands at 16896 + 10240 + 4 = 27140.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < n; ++i)
            putI16(f, start + j * block + 2 * i, kind6Code(s, j, i));
    return f;
}

}  // namespace fixtures
