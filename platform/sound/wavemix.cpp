#include "platform/sound/wavemix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace platform {
namespace {

struct Gains {
    double left;
    double right;
};

constexpr double kHalfPower = 0.70710678118654752;  // -3 dB

// The speakers of the extensible format's mask, in the order of its bits.
constexpr std::array<Gains, 18> kSpeakers{{
    {1, 0},                    // front left
    {0, 1},                    // front right
    {kHalfPower, kHalfPower},  // front centre
    {0.5, 0.5},                // low frequencies
    {kHalfPower, 0},           // back left
    {0, kHalfPower},           // back right
    {kHalfPower, 0},           // front left of centre
    {0, kHalfPower},           // front right of centre
    {0.5, 0.5},                // back centre
    {kHalfPower, 0},           // side left
    {0, kHalfPower},           // side right
    {0.5, 0.5},                // top centre
    {kHalfPower, 0},           // top front left
    {0.5, 0.5},                // top front centre
    {0, kHalfPower},           // top front right
    {kHalfPower, 0},           // top back left
    {0.5, 0.5},                // top back centre
    {0, kHalfPower},           // top back right
}};

// The usual order of channels when the file names no speakers: the bits of FL FR FC LFE BL BR SL SR.
constexpr std::array<int, 8> kUsualOrder{0, 1, 2, 3, 4, 5, 9, 10};

std::vector<Gains> gainsFor(int channels, std::uint32_t speakerMask) {
    std::vector<Gains> gains;
    const std::uint32_t known = speakerMask & ((1u << kSpeakers.size()) - 1);
    if (std::popcount(known) >= channels) {
        for (int bit = 0; int(gains.size()) < channels; ++bit)
            if (known & (1u << bit)) gains.push_back(kSpeakers[std::size_t(bit)]);
    } else {
        for (int c = 0; c < channels; ++c)
            gains.push_back(kSpeakers[std::size_t(kUsualOrder[std::size_t(c)])]);
    }
    double left = 0, right = 0;
    for (const Gains &g : gains) {
        left += g.left;
        right += g.right;
    }
    const double scale = 1.0 / std::max(left, right);
    for (Gains &g : gains) g = {g.left * scale, g.right * scale};
    return gains;
}

std::int16_t rounded(double v) {
    return std::int16_t(std::clamp(std::lround(v), -32768L, 32767L));
}

}  // namespace

std::vector<std::int16_t> mixDownToStereo(const std::vector<std::int16_t> &samples, int channels,
                                          std::uint32_t speakerMask) {
    const std::vector<Gains> gains = gainsFor(channels, speakerMask);
    const std::size_t frames = samples.size() / std::size_t(channels);
    std::vector<std::int16_t> out(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::int16_t *in = samples.data() + f * std::size_t(channels);
        double left = 0, right = 0;
        for (int c = 0; c < channels; ++c) {
            left += gains[std::size_t(c)].left * in[c];
            right += gains[std::size_t(c)].right * in[c];
        }
        out[2 * f] = rounded(left);
        out[2 * f + 1] = rounded(right);
    }
    return out;
}

std::vector<std::int16_t> monoToStereo(const std::vector<std::int16_t> &samples) {
    std::vector<std::int16_t> out(2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) out[2 * i] = out[2 * i + 1] = samples[i];
    return out;
}

}  // namespace platform
