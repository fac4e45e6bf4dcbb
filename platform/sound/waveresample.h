#pragma once

// Brings a sound to the output's 44.1 kHz with a band-limited resampler: a Kaiser-windowed sinc, one row of
// taps per phase. Coming down, it cuts what the output cannot carry before it could fold back as aliases.

#include "platform/sound/outputformat.h"

#include <cstdint>
#include <vector>

namespace platform {

// The frames a sound of `frames` at `rate` lasts at the output's rate: frames × 44100 / rate, at least one.
std::int64_t framesAtOutputRate(std::int64_t frames, std::uint32_t rate);

// Resamples interleaved 16-bit samples of `channels` channels (one or two) from `rate` to 44.1 kHz, in
// stereo: a mono sound is copied to both sides. The samples before the first and after the last are taken
// as silence.
std::vector<std::int16_t> resampleToOutputRate(const std::vector<std::int16_t> &samples, int channels,
                                               std::uint32_t rate);

}  // namespace platform
