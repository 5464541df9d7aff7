#pragma once
// Module saveWave: the sound file the main window plays ("tmp.wav"): RIFF/WAVE, 16-bit PCM, one channel.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace saveWave {

// The file's bytes: the 12-byte RIFF block, the 24-byte format block, the 8-byte data header, the samples.
QByteArray waveBytes(std::span<const std::int16_t> samples, std::int32_t sampleRate);

// Writes the file whole through the atomic writer; false (with the reason in *error) leaves any older
// file as it was.
bool saveWave(std::span<const std::int16_t> samples, std::int32_t sampleRate, const QString& fileName,
              QString* error = nullptr);

}  // namespace saveWave
