/*
 * Expands 4-bit ADPCM steps into 16-bit samples, one per channel in turn. Both decoders go through
 * eachBlock(), which cuts the data into blocks, asks the coding's frame counter how many frames
 * each one holds and hands that number to the block decoder. The block decoders check no sizes
 * themselves, so the counters must never promise more than the bytes hold. Channel state is
 * rebuilt from every block's header and nothing carries over between blocks. The caller provides
 * room for frames * channels samples, a positive blockAlign and at least one channel.
 */
#include "platform/sound/waveadpcm.h"

#include <algorithm>

namespace platform::adpcm {
namespace {

constexpr std::array<int, 89> kImaSteps{
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the low three bits of a step, as the sign bit does not matter: small steps shrink the
// step size slowly, large ones raise it fast.
constexpr std::array<int, 8> kImaIndexMoves{-1, -1, -1, -1, 2, 4, 6, 8};

// Factors in 256ths, indexed by the raw nibble: 230 shrinks the step size to about nine tenths,
// 768 (nibble 8, which means -8) triples it.
constexpr std::array<int, 16> kMsAdaptation{230, 230, 230, 230, 307, 409, 512, 614,
                                            768, 614, 512, 409, 307, 230, 230, 230};
// Without this floor the step size could shrink to 0, and multiplying would never bring it back.
constexpr int kMsSmallestDelta = 16;
// Keeps the step size and the prediction in range, whatever a broken file's steps do to them.
constexpr qint64 kMsLargestDelta = 1 << 24;

std::int16_t clampSample(qint64 v) {
    return std::int16_t(std::clamp<qint64>(v, -32768, 32767));
}

// The cast keeps bytes from 0x80 up positive; a signed char would spread its sign over the high
// bits when s16() joins two bytes.
int u8(QByteArrayView b, qsizetype at) {
    return std::uint8_t(b[at]);
}

int s16(QByteArrayView b, qsizetype at) {
    return std::int16_t(std::uint16_t(u8(b, at) | (u8(b, at + 1) << 8)));
}

// IMA: a 4-byte header per channel (the first sample, the step index, a spare byte), then groups of four
// bytes per channel in turn, eight steps each, the low nibble first.
constexpr int kImaHeader = 4;
constexpr int kImaGroup = 4;
constexpr int kImaStepsPerGroup = 2 * kImaGroup;

struct ImaChannel {
    int sample;
    int index;

    // Adds an eighth of the step size plus the parts picked by bits 4, 2 and 1; bit 8 subtracts
    // instead. At index 8 the size is 16, so nibble 5 moves the sample by 2 + 16 + 4 = 22 and the
    // index to 12.
    std::int16_t step(int nibble) {
        const int size = kImaSteps[std::size_t(index)];
        int diff = size >> 3;
        if (nibble & 4) diff += size;
        if (nibble & 2) diff += size >> 1;
        if (nibble & 1) diff += size >> 2;
        sample = std::clamp(nibble & 8 ? sample - diff : sample + diff, -32768, 32767);
        index = std::clamp(index + kImaIndexMoves[std::size_t(nibble & 7)], 0, 88);
        return std::int16_t(sample);
    }
};

void decodeImaBlock(QByteArrayView block, int channels, qint64 frames, std::int16_t *out) {
    for (int c = 0; c < channels; ++c) {
        // The index byte can hold up to 255, so it is cut to the last entry of the step table.
        ImaChannel state{s16(block, kImaHeader * c), std::min(u8(block, kImaHeader * c + 2), 88)};
        out[c] = std::int16_t(state.sample);
        std::int16_t *to = out + channels + c;
        qint64 left = frames - 1;
        // Each channel is decoded to its end before the next one. In stereo the first channel's
        // groups start at bytes 8, 16, 24 and the second's at 12, 20, 28.
        for (qsizetype group = kImaHeader * (channels + c); left > 0; group += kImaGroup * channels) {
            for (int i = 0; i < kImaGroup && left > 0; ++i) {
                const int byte = u8(block, group + i);
                *to = state.step(byte & 15);
                to += channels;
                // A frame count may end on a low nibble; the high one is then dropped, so nothing
                // is written past the last frame.
                if (--left == 0) break;
                *to = state.step(byte >> 4);
                to += channels;
                --left;
            }
        }
    }
}

// Microsoft: per channel in turn a predictor number, then per channel the step size, then the second
// sample, then the first; after the header the steps of every channel in turn, the high nibble first.
constexpr int kMsHeader = 7;

struct MsChannel {
    MsCoefficients predictor;
    qint64 delta;
    int newer;  // the last sample
    int older;  // the one before it

    std::int16_t step(int nibble) {
        // 64 bits, because two products of 16-bit values can exceed an int when summed. With
        // samples 100 and 50 and coefficients 512 and -256 this predicts 150; nibble 15 (-1) at
        // step size 16 then gives 134.
        const qint64 predicted = (qint64(newer) * predictor[0] + qint64(older) * predictor[1]) / 256;
        const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
        const std::int16_t sample = clampSample(predicted + signedNibble * delta);
        // Uses the step size that this sample was decoded with, so it must follow the line above.
        delta = std::clamp<qint64>(kMsAdaptation[std::size_t(nibble)] * delta / 256, kMsSmallestDelta,
                                   kMsLargestDelta);
        older = newer;
        newer = sample;
        return sample;
    }
};

bool decodeMsBlock(QByteArrayView block, int channels, std::span<const MsCoefficients> coefficients,
                   qint64 frames, std::int16_t *out) {
    // Room for eight channels, the most a caller may pass.
    std::array<MsChannel, 8> state{};
    for (int c = 0; c < channels; ++c) {
        const int predictor = u8(block, c);
        if (predictor >= int(coefficients.size())) return false;
        state[std::size_t(c)] = {coefficients[std::size_t(predictor)], s16(block, channels + 2 * c),
                                 s16(block, 3 * channels + 2 * c), s16(block, 5 * channels + 2 * c)};
        // The older sample plays first, though the header stores it last.
        out[c] = std::int16_t(state[std::size_t(c)].older);
        if (frames > 1) out[channels + c] = std::int16_t(state[std::size_t(c)].newer);
    }
    // Negative when only one frame is wanted, and the loop then does nothing.
    const qint64 steps = (frames - 2) * channels;
    for (qint64 i = 0; i < steps; ++i) {
        // Nibbles run on across channels: in stereo each byte holds one frame, in mono two.
        const int byte = u8(block, kMsHeader * channels + i / 2);
        const int c = int(i % channels);
        out[2 * channels + i] = state[std::size_t(c)].step(i % 2 ? byte & 15 : byte >> 4);
    }
    return true;
}

// Calls `decodeBlock(block, frames, out)` for every block, until `frames` have been decoded.
template <typename Framing, typename Decode>
bool eachBlock(QByteArrayView data, int blockAlign, int perBlock, qint64 frames, std::int16_t *out,
               int channels, Framing framesIn, Decode decodeBlock) {
    for (qsizetype at = 0; at < data.size() && frames > 0; at += blockAlign) {
        const QByteArrayView block = data.sliced(at, std::min<qsizetype>(blockAlign, data.size() - at));
        // The last block may be short, or hold more frames than are still wanted.
        const qint64 n = std::min(frames, framesIn(block.size(), channels, perBlock));
        // A remainder too short for a header ends the decoding without an error, leaving the rest
        // of `out` untouched.
        if (n <= 0) break;
        if (!decodeBlock(block, n, out)) return false;
        out += n * channels;
        frames -= n;
    }
    return true;
}

}  // namespace

// A stereo block of 1024 bytes has 8 header bytes and 127 whole groups per channel, so 1 + 127 * 8
// = 1017 frames.
qint64 imaFramesIn(qint64 bytes, int channels, int perBlock) {
    const qint64 header = qint64(kImaHeader) * channels;
    if (bytes < header) return 0;
    const qint64 groups = (bytes - header) / (qint64(kImaGroup) * channels);
    return std::min<qint64>(perBlock, 1 + groups * kImaStepsPerGroup);
}

qint64 msFramesIn(qint64 bytes, int channels, int perBlock) {
    const qint64 header = qint64(kMsHeader) * channels;
    if (bytes < header) return 0;
    // The division drops a last frame that lacks steps for some channel.
    return std::min<qint64>(perBlock, 2 + (bytes - header) * 2 / channels);
}

// The limit passed is above what the bytes can give, so only the size counts; 0 when the block
// cannot hold its headers.
int imaMostPerBlock(int blockAlign, int channels) {
    return int(imaFramesIn(blockAlign, channels, blockAlign * 2 + 1));
}

int msMostPerBlock(int blockAlign, int channels) {
    return int(msFramesIn(blockAlign, channels, blockAlign * 2 + 2));
}

void decodeIma(QByteArrayView data, int channels, int blockAlign, int perBlock, qint64 frames,
               std::int16_t *out) {
    // The result is ignored because the IMA block decoder cannot fail.
    eachBlock(data, blockAlign, perBlock, frames, out, channels, imaFramesIn,
              [channels](QByteArrayView block, qint64 n, std::int16_t *to) {
                  decodeImaBlock(block, channels, n, to);
                  return true;
              });
}

bool decodeMs(QByteArrayView data, int channels, int blockAlign, int perBlock,
              std::span<const MsCoefficients> coefficients, qint64 frames, std::int16_t *out) {
    return eachBlock(data, blockAlign, perBlock, frames, out, channels, msFramesIn,
                     [channels, coefficients](QByteArrayView block, qint64 n, std::int16_t *to) {
                         return decodeMsBlock(block, channels, coefficients, n, to);
                     });
}

}  // namespace platform::adpcm
