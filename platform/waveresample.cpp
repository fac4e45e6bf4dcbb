#include "platform/waveresample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform {
namespace {

// The filter: this many zero crossings of the sinc on either side, counted at the lower of the two rates;
// its cut-off at this fraction of the lower rate's half; Kaiser's beta for about 80 dB in the stop band.
// The band from the cut-off to the output's half is where the filter falls, so nothing above 22.05 kHz
// folds back below it.
constexpr double kZeroCrossings = 32;
constexpr double kCutoff = 0.92;
constexpr double kBeta = 8.0;
// Rates whose ratio to 44.1 kHz needs more phases than this share this many, and blend two neighbouring
// rows; the usual rates (8, 11.025, 16, 22.05, 32, 48, 88.2, 96 kHz...) get a row for every phase they use.
constexpr int kMostPhases = 1024;

double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 64 && term > 1e-12 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

struct Kernel {
    int reach = 0;            // inputs on either side of the output's place
    int taps = 0;             // 2 × reach, a multiple of four
    int phases = 0;           // rows, one per fraction of an input sample in 1 / phases
    bool exact = false;       // every output falls on a row
    std::uint32_t step = 0;   // 44100 / phases when exact: the remainder of a row's place
    std::vector<float> rows;  // phases + 1 rows of taps, the last for the fraction 1

    const float *row(int p) const { return rows.data() + std::size_t(p) * std::size_t(taps); }
};

Kernel kernelFor(std::uint32_t rate) {
    Kernel k;
    const double band = std::min(1.0, double(kOutputRate) / rate);  // of the input's half that stays
    const double cutoff = kCutoff * band;
    const double halfWidth = kZeroCrossings / band;  // in input samples
    k.reach = 2 * int(std::ceil(halfWidth / 2));
    k.taps = 2 * k.reach;
    const std::uint32_t common = std::gcd(rate, kOutputRate);
    const int needed = int(kOutputRate / common);
    k.exact = needed <= kMostPhases;
    k.phases = k.exact ? needed : kMostPhases;
    k.step = common;
    k.rows.resize(std::size_t(k.phases + 1) * std::size_t(k.taps));
    const double windowScale = 1 / besselI0(kBeta);
    for (int p = 0; p <= k.phases; ++p) {
        float *row = k.rows.data() + std::size_t(p) * std::size_t(k.taps);
        const double fraction = double(p) / k.phases;
        double sum = 0;
        for (int i = 0; i < k.taps; ++i) {
            const double t = fraction + k.reach - 1 - i;  // from the tap's input to the output's place
            const double r = t / halfWidth;
            double h = 0;
            if (std::abs(r) < 1) {
                const double x = std::numbers::pi * cutoff * t;
                const double sinc = x == 0 ? 1 : std::sin(x) / x;
                h = cutoff * sinc * besselI0(kBeta * std::sqrt(1 - r * r)) * windowScale;
            }
            row[i] = float(h);
            sum += h;
        }
        // Every row passes a constant level unchanged, so no phase is louder than another.
        for (int i = 0; i < k.taps; ++i) row[i] = float(row[i] / sum);
    }
    return k;
}

float dot(const float *a, const float *b, int n) {
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int i = 0; i < n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    return (s0 + s1) + (s2 + s3);
}

std::int16_t rounded(float v) {
    return std::int16_t(std::clamp(std::lrint(v), -32768L, 32767L));
}

}  // namespace

std::int64_t framesAtOutputRate(std::int64_t frames, std::uint32_t rate) {
    return std::max<std::int64_t>(1, frames * kOutputRate / rate);
}

std::vector<std::int16_t> resampleToOutputRate(const std::vector<std::int16_t> &samples, int channels,
                                               std::uint32_t rate) {
    const Kernel kernel = kernelFor(rate);
    const std::int64_t frames = std::int64_t(samples.size()) / channels;
    const std::int64_t outFrames = framesAtOutputRate(frames, rate);
    std::vector<std::int16_t> out(std::size_t(outFrames * channels));
    // One channel at a time, with silence on either side so that every output reads whole rows.
    std::vector<float> input(std::size_t(frames + kernel.taps + 1));
    for (int c = 0; c < channels; ++c) {
        std::fill(input.begin(), input.end(), 0.0f);
        for (std::int64_t f = 0; f < frames; ++f)
            input[std::size_t(kernel.reach + f)] = samples[std::size_t(f * channels + c)];
        for (std::int64_t o = 0; o < outFrames; ++o) {
            const std::int64_t place = o * std::int64_t(rate);  // in 1 / 44100 of an input sample
            const std::int64_t whole = place / kOutputRate;
            const std::int64_t rest = place % kOutputRate;
            const float *in = input.data() + whole + 1;
            float v;
            if (kernel.exact) {
                v = dot(kernel.row(int(rest / kernel.step)), in, kernel.taps);
            } else {
                const std::int64_t scaled = rest * kernel.phases;
                const int p = int(scaled / kOutputRate);
                const float blend = float(scaled % kOutputRate) / float(kOutputRate);
                v = (1 - blend) * dot(kernel.row(p), in, kernel.taps) +
                    blend * dot(kernel.row(p + 1), in, kernel.taps);
            }
            out[std::size_t(o * channels + c)] = rounded(v);
        }
    }
    return out;
}

}  // namespace platform
