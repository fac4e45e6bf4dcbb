// Makes the game's sound effects: the racket swishes of a missed stroke (sound/beat2.wav ... beat6.wav) and
// the ball-on-strings pocks of a hit (sound/pl2.wav ... pl5.wav). Everything is synthesised from fixed seeds,
// so the same program always writes the same bytes.
//
//     make_sounds <repository root>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;
constexpr double kPeak = 0.8912509381337456;  // -1 dBFS

using Signal = std::vector<double>;

// A small generator of our own, so the noise does not depend on how a library implements its distributions.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    // Uniform in [-1, 1).
    double next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

  private:
    std::uint64_t state_;
};

// State-variable filter (trapezoidal form): stays well-behaved while its centre frequency moves every sample.
class SweptBandPass {
  public:
    // Band-pass output with unity gain at the centre frequency.
    double step(double in, double freq, double q) {
        const double g = std::tan(kPi * std::min(freq, 0.45 * kRate) / kRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return k * v1;
    }

  private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// A smooth bump on [0, 1]: 0 at both ends, 1 at `peakAt`, with a gentler rise than fall when peakAt < 0.5.
double bump(double x, double peakAt) {
    if (x <= 0.0 || x >= 1.0) return 0.0;
    const double a = 2.0 * peakAt / (1.0 - peakAt);
    const double b = 2.0;
    const double norm = std::pow(peakAt, a) * std::pow(1.0 - peakAt, b);
    return std::pow(x, a) * std::pow(1.0 - x, b) / norm;
}

struct Swish {
    std::uint64_t seed;
    double seconds;   // whole length
    double peakAt;    // where the racket passes closest, as a part of the length
    double lowHz;     // centre frequency at the start and end
    double highHz;    // centre frequency as the racket passes
    double q;         // narrower band = more of a whistle, wider = more of a rush
    double airLevel;  // the low rush under the swept band
};

// Air cut by a racket: noise through a band that sweeps up and back down as the frame rushes past, with the
// loudness following the same pass; a second, wider and lower band adds the body of moving air.
Signal makeSwish(const Swish &p) {
    const int n = static_cast<int>(p.seconds * kRate);
    Signal out(n);
    Noise noise(p.seed);
    SweptBandPass edge, edge2, air, air2;
    double rumble = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        const double pass = bump(x, p.peakAt);
        // The pitch runs slightly ahead of the loudness, as a passing sound does.
        const double pitch = bump(std::clamp(x + 0.04, 0.0, 1.0), p.peakAt);
        const double centre = p.lowHz * std::pow(p.highHz / p.lowHz, pitch);
        const double white = noise.next();
        rumble = 0.985 * rumble + 0.015 * white;
        const double e = 1.8 * edge2.step(edge.step(white, centre, p.q), centre, p.q);
        const double a = air2.step(air.step(white, 0.45 * centre, 0.9), 0.45 * centre, 0.9);
        out[i] = pass * (e + p.airLevel * a) + 0.6 * pass * pass * rumble;
    }
    return out;
}

struct Pock {
    std::uint64_t seed;
    double seconds;
    double stringHz;    // the string bed's main ring
    double ringTau;     // its decay time, s
    double bodyHz;      // the dull thump of ball and frame
    double clickLevel;  // the ball's contact transient
    double brightHz;    // centre of the short felt-and-rubber crack
};

// The ball meeting the strings: a click as it lands, a short crack of the ball itself, a dull body thump that
// falls in pitch as the ball flattens, and the string bed's ring, a few inharmonic partials that die fast.
Signal makePock(const Pock &p) {
    const int n = static_cast<int>(p.seconds * kRate);
    Signal out(n, 0.0);
    Noise noise(p.seed);
    SweptBandPass crack;
    // Ratios of a stretched membrane's modes, close to what a string bed rings with.
    constexpr std::array<double, 4> ratio{1.0, 1.59, 2.14, 2.65};
    constexpr std::array<double, 4> level{1.0, 0.45, 0.25, 0.12};
    std::array<double, 4> phase{};
    double bodyPhase = 0.0;
    double previous = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A raised-cosine onset of a fifth of a millisecond: sharp to the ear, no step in the wave.
        const double onset = t < 0.0002 ? 0.5 - 0.5 * std::cos(kPi * t / 0.0002) : 1.0;

        const double white = noise.next();
        const double hiss = white - previous;  // a first difference leaves the top of the noise
        previous = white;
        const double tick = std::sin(2.0 * kPi * 3800.0 * t) + 0.25 * hiss;
        const double click = p.clickLevel * tick * std::exp(-t / 0.0006);
        const double crackSound = 1.6 * crack.step(white, p.brightHz, 2.5) * std::exp(-t / 0.004);

        // The strings are stretched a little further while the ball sits on them: the ring starts sharp.
        const double tension = 1.0 + 0.05 * std::exp(-t / 0.004);
        double ring = 0.0;
        for (std::size_t m = 0; m < ratio.size(); ++m) {
            phase[m] += 2.0 * kPi * p.stringHz * ratio[m] * tension / kRate;
            ring += level[m] * std::sin(phase[m]) * std::exp(-t * (1.0 + 0.8 * m) / p.ringTau);
        }

        const double squash = 1.0 + 0.35 * std::exp(-t / 0.006);
        bodyPhase += 2.0 * kPi * p.bodyHz * squash / kRate;
        const double body = 0.7 * std::sin(bodyPhase) * std::exp(-t / 0.018);

        out[i] = onset * (click + crackSound + 0.8 * ring + body);
    }
    return out;
}

// Takes out any slow offset so that the sound starts and ends on the zero line.
void removeOffset(Signal &s) {
    double lowPass = 0.0;
    for (double &v : s) {
        lowPass += (v - lowPass) * (2.0 * kPi * 20.0 / kRate);
        v -= lowPass;
    }
}

// A raised-cosine fade over the first and last few milliseconds, ending on exact zero.
void fadeEnds(Signal &s, double fadeInSeconds, double fadeOutSeconds) {
    const int n = static_cast<int>(s.size());
    const int in = std::max(1, static_cast<int>(fadeInSeconds * kRate));
    const int out = std::max(1, static_cast<int>(fadeOutSeconds * kRate));
    for (int i = 0; i < in && i < n; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    for (int i = 0; i < out && i < n; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
    s.front() = 0.0;
    s.back() = 0.0;
}

double peakOf(const Signal &s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

// A sound's level: its RMS over the whole sound.
double rmsOf(const Signal &s) {
    double sum = 0.0;
    for (double v : s) sum += v * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Brings every sound to one RMS, set so that the one with the highest peak for its RMS reaches -1 dBFS and
// none goes above. The hits and the misses are levelled together: a player who strikes at air again and
// again must hear his misses no louder than his hits. The hits have the higher peaks for their RMS, so they
// keep about their level and the misses come down to it.
void levelTogether(std::vector<Signal *> sounds) {
    double target = 1e9;
    for (const Signal *s : sounds) target = std::min(target, rmsOf(*s) * kPeak / peakOf(*s));
    for (Signal *s : sounds) {
        const double gain = target / rmsOf(*s);
        for (double &v : *s) v *= gain;
    }
}

void putLe(std::ofstream &f, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWave(const std::filesystem::path &path, const Signal &s) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    putLe(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    putLe(f, 16, 4);         // size of the format block
    putLe(f, 1, 2);          // PCM
    putLe(f, 1, 2);          // mono
    putLe(f, kRate, 4);      // frames per second
    putLe(f, kRate * 2, 4);  // bytes per second
    putLe(f, 2, 2);          // bytes per frame
    putLe(f, 16, 2);         // bits per sample
    f.write("data", 4);
    putLe(f, dataBytes, 4);
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        putLe(f, static_cast<std::uint32_t>(static_cast<std::int16_t>(q)) & 0xFFFF, 2);
    }
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <repository root>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "data" / "sound";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    // Misses: from a short, high flick to a long, low sweep of a full swing.
    const std::array<Swish, 5> swishes{{
        {0x5EED0002, 0.24, 0.38, 380.0, 2300.0, 2.2, 0.55},
        {0x5EED0003, 0.30, 0.42, 320.0, 1800.0, 1.8, 0.70},
        {0x5EED0004, 0.20, 0.35, 450.0, 2900.0, 2.6, 0.45},
        {0x5EED0005, 0.34, 0.45, 280.0, 1500.0, 1.6, 0.80},
        {0x5EED0006, 0.27, 0.40, 400.0, 2500.0, 3.0, 0.60},
    }};
    // Hits: the ring and body shift a little from one to the next, as a ball meets the bed at different
    // spots.
    const std::array<Pock, 4> pocks{{
        {0xB0A10002, 0.18, 560.0, 0.024, 190.0, 0.9, 2300.0},
        {0xB0A10003, 0.16, 640.0, 0.020, 210.0, 1.0, 2700.0},
        {0xB0A10004, 0.20, 480.0, 0.028, 175.0, 0.8, 2000.0},
        {0xB0A10005, 0.16, 720.0, 0.018, 230.0, 1.1, 3000.0},
    }};

    std::vector<Signal> misses;
    for (const Swish &p : swishes) {
        Signal s = makeSwish(p);
        removeOffset(s);
        fadeEnds(s, 0.004, 0.012);
        misses.push_back(std::move(s));
    }
    std::vector<Signal> hits;
    for (const Pock &p : pocks) {
        Signal s = makePock(p);
        removeOffset(s);
        fadeEnds(s, 0.0001, 0.020);
        hits.push_back(std::move(s));
    }
    std::vector<Signal *> all;
    for (Signal &s : misses) all.push_back(&s);
    for (Signal &s : hits) all.push_back(&s);
    levelTogether(all);

    bool ok = true;
    for (std::size_t i = 0; i < misses.size(); ++i)
        ok = writeWave(dir / ("beat" + std::to_string(i + 2) + ".wav"), misses[i]) && ok;
    for (std::size_t i = 0; i < hits.size(); ++i)
        ok = writeWave(dir / ("pl" + std::to_string(i + 2) + ".wav"), hits[i]) && ok;
    if (!ok) {
        std::fprintf(stderr, "cannot write the sounds into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
