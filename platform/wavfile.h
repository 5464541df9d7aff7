#pragma once
// The RIFF/WAVE files the sound layer plays: 16-bit PCM, one or two channels. Every header field is checked
// against the bytes present and against the others, so a damaged or foreign file is refused with its reason
// before any device is touched.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wavfile {

struct Sound {
    int channels = 1;
    std::int32_t sampleRate = 0;        // frames per second
    std::vector<std::int16_t> samples;  // interleaved, channels per frame
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

struct ReadResult {
    std::optional<Sound> sound;
    QString error;  // why the file was refused; empty with a sound
};

ReadResult parse(std::span<const std::uint8_t> bytes);
ReadResult read(const QString& path);

}  // namespace wavfile
