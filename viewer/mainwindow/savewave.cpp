/*
 * Builds a complete WAVE file in memory, header fields first and samples after, then hands the
 * bytes to the atomic writer in one call.
 */
#include "viewer/mainwindow/savewave.h"

#include "platform/atomicfile.h"

namespace saveWave {

namespace {

// Low byte first on any host, as RIFF requires: 0x1234 goes out as 34 12.
void put16(QByteArray& out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.append(char((v >> (8 * k)) & 0xFF));
}

}  // namespace

QByteArray waveBytes(std::span<const std::int16_t> samples, std::int32_t sampleRate)
{
    // Two bytes per sample: 3 samples give 6 data bytes, a RIFF size of 42 (all after the first 8
    // bytes) and a 50-byte file.
    const auto dataBytes = std::uint32_t(2 * samples.size());
    QByteArray out;
    out.reserve(qsizetype(44 + dataBytes));
    out.append("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // one channel
    put32(out, std::uint32_t(sampleRate));
    put32(out, std::uint32_t(sampleRate) * 2);
    put16(out, 2);   // bytes per frame
    put16(out, 16);  // bits per sample
    out.append("data", 4);
    put32(out, dataBytes);
    for (const std::int16_t s : samples)
        put16(out, std::uint16_t(s));
    return out;
}

bool saveWave(std::span<const std::int16_t> samples, std::int32_t sampleRate, const QString& fileName, QString* error)
{
    return atomicfile::write(fileName, waveBytes(samples, sampleRate), error);
}

}  // namespace saveWave
