#include "platform/sound/waveresample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
// Rates whose ratio to 44.1 kHz needs more phases than this share a table of fewer rows and blend two
// neighbouring rows; the usual rates (8, 11.025, 16, 22.05, 32, 48, 88.2, 96 kHz...) get a row for every
// phase they use.
constexpr int kMostPhases = 1024;
constexpr int kBlendedPhases = 256;

// Four sums of four lanes, which the compiler keeps in vector registers, so that no sum waits for the one
// before it; the taps come in multiples of sixteen.
using Lanes = float __attribute__((vector_size(16)));
constexpr int kLanes = 16;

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
    int taps = 0;             // 2 × reach, a multiple of sixteen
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
    k.reach = kLanes / 2 * int(std::ceil(halfWidth / (kLanes / 2)));
    k.taps = 2 * k.reach;
    const std::uint32_t common = std::gcd(rate, kOutputRate);
    const int needed = int(kOutputRate / common);
    k.exact = needed <= kMostPhases;
    k.phases = k.exact ? needed : kBlendedPhases;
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

Lanes lanesAt(const float *p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The filter is nearly all the work of a resampled sound: on machines that have them it runs with the wider
// vector instructions, chosen when the program starts.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
float dot(const float *a, const float *b, int n) {
    Lanes s0{}, s1{}, s2{}, s3{};
    for (int i = 0; i < n; i += kLanes) {
        s0 += lanesAt(a + i) * lanesAt(b + i);
        s1 += lanesAt(a + i + 4) * lanesAt(b + i + 4);
        s2 += lanesAt(a + i + 8) * lanesAt(b + i + 8);
        s3 += lanesAt(a + i + 12) * lanesAt(b + i + 12);
    }
    const Lanes sum = (s0 + s1) + (s2 + s3);
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

std::int16_t rounded(float v) {
    const float clamped = std::clamp(v, -32768.0f, 32767.0f);
    return std::int16_t(clamped + (clamped < 0 ? -0.5f : 0.5f));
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
    std::vector<std::int16_t> out(std::size_t(outFrames * 2));
    // One channel at a time, with silence on either side so that every output reads whole rows.
    std::vector<float> input(std::size_t(frames + kernel.taps + 1));
    for (int c = 0; c < channels; ++c) {
        std::fill(input.begin(), input.end(), 0.0f);
        for (std::int64_t f = 0; f < frames; ++f)
            input[std::size_t(kernel.reach + f)] = samples[std::size_t(f * channels + c)];
        // The output's place in the input, whole samples and the rest in 1 / 44100 of one, moved on by
        // adding: a division for every output would cost more than its filter.
        std::int64_t whole = 0;
        std::uint32_t rest = 0;
        const std::int64_t wholeStep = rate / kOutputRate;
        const std::uint32_t restStep = rate % kOutputRate;
        int phase = 0;  // rest / step, when every output falls on a row
        const int phaseStep = int(restStep / kernel.step);
        for (std::int64_t o = 0; o < outFrames; ++o) {
            const float *in = input.data() + whole + 1;
            float v;
            if (kernel.exact) {
                v = dot(kernel.row(phase), in, kernel.taps);
            } else {
                const double scaled = double(rest) * kernel.phases / kOutputRate;
                const int p = int(scaled);
                const float blend = float(scaled - p);
                v = (1 - blend) * dot(kernel.row(p), in, kernel.taps) +
                    blend * dot(kernel.row(p + 1), in, kernel.taps);
            }
            const std::int16_t sample = rounded(v);
            out[std::size_t(2 * o + c)] = sample;
            if (channels == 1) out[std::size_t(2 * o + 1)] = sample;
            whole += wholeStep;
            rest += restStep;
            phase += phaseStep;
            if (rest >= kOutputRate) {
                rest -= kOutputRate;
                phase -= kernel.phases;
                ++whole;
            }
        }
    }
    return out;
}

}  // namespace platform
