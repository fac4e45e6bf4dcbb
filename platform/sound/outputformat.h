#pragma once

// What the sound output plays, and so what every sound is converted to when it loads: 44.1 kHz, 16-bit, left
// and right in turn.

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

}  // namespace platform
