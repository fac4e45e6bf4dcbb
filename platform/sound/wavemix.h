#pragma once

// The channels of a wave file brought to what the output plays: mono stays mono until the end, where it is
// copied to both sides; stereo stays as it is; three to eight channels are mixed down to stereo.

#include <cstdint>
#include <vector>

namespace platform {

// Mixes `channels` (3 to 8) interleaved channels down to stereo. A channel's place is the next speaker of
// `speakerMask` (the extensible format's), or, where the mask names fewer speakers than there are channels,
// the usual order: front left, front right, centre, low frequencies, back left, back right, side left, side
// right. The gains of each side add up to at most one, so the mix never clips.
std::vector<std::int16_t> mixDownToStereo(const std::vector<std::int16_t> &samples, int channels,
                                          std::uint32_t speakerMask);

// Each sample twice, for the left and the right side.
std::vector<std::int16_t> monoToStereo(const std::vector<std::int16_t> &samples);

}  // namespace platform
