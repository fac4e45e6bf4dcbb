#include "platform/sound/wavedecode.h"

#include "platform/sound/waveadpcm.h"
#include "platform/sound/wavechunks.h"
#include "platform/sound/wavemix.h"
#include "platform/sound/waveresample.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

enum Coding : std::uint16_t {
    kPcm = 0x0001,
    kMsAdpcm = 0x0002,
    kFloat = 0x0003,
    kALaw = 0x0006,
    kMuLaw = 0x0007,
    kImaAdpcm = 0x0011,
    kExtensible = 0xFFFE,
};

constexpr int kMostChannels = 8;
constexpr int kMostMsPredictors = 256;

// The extensible format names its coding by a GUID whose first two bytes are the coding's number and whose
// rest is always this.
constexpr char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

// What the format block says, once it is known to make sense.
struct Format {
    std::uint16_t coding = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
    int perBlock = 0;  // sample frames in a block of the ADPCM codings
    std::uint32_t speakerMask = 0;
    std::vector<adpcm::MsCoefficients> predictors;  // Microsoft ADPCM's
};

// The bytes one sample takes in a coding that stores samples whole; 0 for bits the coding does not use.
int sampleBytes(std::uint16_t coding, int bits) {
    switch (coding) {
        case kPcm:
            return bits == 8 || bits == 16 || bits == 24 || bits == 32 ? bits / 8 : 0;
        case kFloat:
            return bits == 32 || bits == 64 ? bits / 8 : 0;
        case kALaw:
        case kMuLaw:
            return bits == 8 ? 1 : 0;
        default:
            return 0;
    }
}

// The Microsoft ADPCM extension: samples per block, the number of predictors, then their coefficients.
bool readMsPredictors(QByteArrayView extension, Format &f) {
    if (extension.size() < 4) return false;
    f.perBlock = int(littleEndianAt(extension, 0, 2));
    // A block names its predictor in one byte: a longer table holds nothing a block can use.
    const int count = std::min(int(littleEndianAt(extension, 2, 2)), kMostMsPredictors);
    if (count < 1 || extension.size() < 4 + 4 * qsizetype(count)) return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 4 + 4 * qsizetype(i);
        f.predictors.push_back({std::int16_t(littleEndianAt(extension, at, 2)),
                                std::int16_t(littleEndianAt(extension, at + 2, 2))});
    }
    return true;
}

// Checks the block layout of the ADPCM codings and settles how many frames a block holds: what the format
// says, but never more than the block has room for.
bool settleBlocks(Format &f) {
    if (f.bits != 4) return false;
    const int most = f.coding == kImaAdpcm ? adpcm::imaMostPerBlock(f.blockAlign, f.channels)
                                           : adpcm::msMostPerBlock(f.blockAlign, f.channels);
    if (most < 1) return false;
    if (f.perBlock == 0 || f.perBlock > most) f.perBlock = most;
    return true;
}

std::optional<Format> readFormat(QByteArrayView block) {
    if (block.size() < 16) return std::nullopt;
    Format f;
    f.coding = std::uint16_t(littleEndianAt(block, 0, 2));
    f.channels = int(littleEndianAt(block, 2, 2));
    f.rate = littleEndianAt(block, 4, 4);
    f.blockAlign = int(littleEndianAt(block, 12, 2));
    f.bits = int(littleEndianAt(block, 14, 2));
    if (f.channels < 1 || f.channels > kMostChannels || f.blockAlign == 0) return std::nullopt;
    const qsizetype extensionSize = block.size() >= 18 ? littleEndianAt(block, 16, 2) : 0;
    const QByteArrayView extension =
        block.sliced(qMin<qsizetype>(18, block.size()))
            .first(qMin<qsizetype>(extensionSize, qMax<qsizetype>(0, block.size() - 18)));
    bool extensible = false;
    if (f.coding == kExtensible) {
        if (extension.size() < 22 || extension.sliced(8, 14) != QByteArrayView(kGuidTail, 14))
            return std::nullopt;
        extensible = true;
        f.coding = std::uint16_t(littleEndianAt(extension, 6, 2));
        f.speakerMask = littleEndianAt(extension, 2, 4);
        if (f.coding == kImaAdpcm || f.coding == kMsAdpcm) f.perBlock = int(littleEndianAt(extension, 0, 2));
    }
    switch (f.coding) {
        case kImaAdpcm:
            if (!extensible && extension.size() >= 2) f.perBlock = int(littleEndianAt(extension, 0, 2));
            return settleBlocks(f) ? std::optional(f) : std::nullopt;
        case kMsAdpcm:
            if (extensible)
                f.predictors.assign(adpcm::kMsStandardCoefficients.begin(),
                                    adpcm::kMsStandardCoefficients.end());
            else if (!readMsPredictors(extension, f))
                return std::nullopt;
            return settleBlocks(f) ? std::optional(f) : std::nullopt;
        default: {
            const int bytes = sampleBytes(f.coding, f.bits);
            if (bytes == 0 || f.blockAlign < bytes * f.channels) return std::nullopt;
            return f;
        }
    }
}

qint64 framesHeld(const Format &f, qint64 dataBytes) {
    if (f.coding != kImaAdpcm && f.coding != kMsAdpcm) return dataBytes / f.blockAlign;
    const auto framesIn = f.coding == kImaAdpcm ? adpcm::imaFramesIn : adpcm::msFramesIn;
    return dataBytes / f.blockAlign * f.perBlock + framesIn(dataBytes % f.blockAlign, f.channels, f.perBlock);
}

// The fact block counts the frames a compressed sound really has: its last block may be padded out.
qint64 framesCounted(const Format &f, QByteArrayView fact, qint64 held) {
    if (f.coding != kImaAdpcm && f.coding != kMsAdpcm) return held;
    if (fact.size() < 4) return held;
    const qint64 counted = littleEndianAt(fact, 0, 4);
    return counted > 0 ? std::min(counted, held) : held;
}

std::int16_t fromALaw(std::uint8_t code) {
    const int a = code ^ 0x55;
    const int exponent = (a >> 4) & 7;
    const int mantissa = a & 15;
    const int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return std::int16_t(a & 0x80 ? magnitude : -magnitude);
}

std::int16_t fromMuLaw(std::uint8_t code) {
    const int u = ~code & 0xFF;
    const int exponent = (u >> 4) & 7;
    const int magnitude = (((u & 15) << 3) + 0x84) << exponent;
    return std::int16_t(u & 0x80 ? 0x84 - magnitude : magnitude - 0x84);
}

std::int16_t clamped(qint64 v) {
    return std::int16_t(std::clamp<qint64>(v, -32768, 32767));
}

std::int16_t fromFloat(double x) {
    if (std::isnan(x)) return 0;
    return std::int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767));
}

// One sample stored whole, as the output's 16 bits: 8-bit samples are unsigned, wider ones rounded.
std::int16_t sampleAt(const Format &f, const char *p) {
    const auto byte = [p](int i) { return std::uint32_t(std::uint8_t(p[i])); };
    switch (f.coding) {
        case kALaw:
            return fromALaw(std::uint8_t(p[0]));
        case kMuLaw:
            return fromMuLaw(std::uint8_t(p[0]));
        case kFloat:
            if (f.bits == 32) {
                float x;
                std::memcpy(&x, p, 4);
                return fromFloat(x);
            } else {
                double x;
                std::memcpy(&x, p, 8);
                return fromFloat(x);
            }
        default:
            break;
    }
    switch (f.bits) {
        case 8:
            return std::int16_t((int(byte(0)) - 128) * 256);
        case 16:
            return std::int16_t(std::uint16_t(byte(0) | byte(1) << 8));
        case 24: {
            const std::int32_t v = std::int32_t((byte(0) << 8 | byte(1) << 16 | byte(2) << 24)) >> 8;
            return clamped((qint64(v) + 128) >> 8);
        }
        default: {
            const std::int32_t v = std::int32_t(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
            return clamped((qint64(v) + 32768) >> 16);
        }
    }
}

// The sound's samples, every channel in turn, as 16 bits at the file's own rate; nothing for a corrupt block.
std::optional<std::vector<std::int16_t>> decodeSamples(const Format &f, QByteArrayView data, qint64 frames) {
    std::vector<std::int16_t> samples(std::size_t(frames * f.channels));
    if (f.coding == kImaAdpcm) {
        adpcm::decodeIma(data, f.channels, f.blockAlign, f.perBlock, frames, samples.data());
    } else if (f.coding == kMsAdpcm) {
        if (!adpcm::decodeMs(data, f.channels, f.blockAlign, f.perBlock, f.predictors, frames,
                             samples.data()))
            return std::nullopt;
    } else if (f.coding == kPcm && f.bits == 16 && f.blockAlign == 2 * f.channels) {
        qFromLittleEndian<std::int16_t>(data.data(), qsizetype(samples.size()), samples.data());
    } else {
        const int bytes = sampleBytes(f.coding, f.bits);
        std::int16_t *out = samples.data();
        for (qint64 frame = 0; frame < frames; ++frame) {
            const char *p = data.data() + frame * f.blockAlign;
            for (int c = 0; c < f.channels; ++c) *out++ = sampleAt(f, p + c * bytes);
        }
    }
    return samples;
}

}  // namespace

std::optional<OutputSamples> decodeWave(QByteArrayView bytes) {
    const std::optional<WaveBlocks> blocks = findWaveBlocks(bytes);
    if (!blocks) return std::nullopt;
    const std::optional<Format> format = readFormat(blocks->format);
    if (!format) return std::nullopt;
    const qint64 frames = framesCounted(*format, blocks->fact, framesHeld(*format, blocks->data.size()));
    if (frames < 1 || !convertsWithinLimits(format->rate, frames)) return std::nullopt;
    std::optional<std::vector<std::int16_t>> samples = decodeSamples(*format, blocks->data, frames);
    if (!samples) return std::nullopt;
    int channels = format->channels;
    if (channels > 2) {
        *samples = mixDownToStereo(*samples, channels, format->speakerMask);
        channels = 2;
    }
    if (format->rate != kOutputRate)
        *samples = resampleToOutputRate(*samples, channels, format->rate);
    else if (channels == 1)
        *samples = monoToStereo(*samples);
    return std::move(*samples);
}

}  // namespace platform
