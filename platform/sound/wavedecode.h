#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A sound as the output plays it: 44.1 kHz, 16-bit, left and right in turn.
using OutputSamples = std::vector<std::int16_t>;

// Decodes a RIFF wave file, whose chunk sizes fitWaveChunks() has already made agree with the bytes held, and
// converts it for the output. Nothing when it holds no sound the game can play (then the caller shows the
// "File Storage" box); the result always holds whole stereo frames, at least one.
std::optional<OutputSamples> decodeWave(QByteArrayView bytes);

}  // namespace platform
