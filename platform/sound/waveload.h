#pragma once

// A wave file made into what the output plays: SDL decodes it (SDL_LoadWAV_RW) and converts it
// (SDL_AudioStream) to 44.1 kHz, 16-bit, left and right in turn, behind our checks of its sizes.

#include "platform/sdl/sdl.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A sound as the output plays it.
using OutputSamples = std::vector<std::int16_t>;

// Decodes and converts a RIFF wave file whose chunk sizes fitWaveChunks() has already made agree with the
// bytes held. Nothing when it holds no sound the game plays (then the caller shows the "File Storage" box)
// or converts to more than the longest sound; the result always holds whole stereo frames, at least one.
std::optional<OutputSamples> loadWave(const SdlApi &sdl, QByteArrayView bytes);

}  // namespace platform
