#include "platform/sound/wavechunks.h"

#include "platform/sound/outputformat.h"

#include <cstdint>

namespace platform {
namespace {

constexpr qsizetype kHeader = 8;  // a chunk's four-letter name and its 32-bit little-endian size

// Every sound is converted to the output's 44.1 kHz 16-bit stereo when it loads, on the UI thread at a
// stroke, so a tiny file that claims a tiny sample rate would grow without bound (a thousand bytes at 1 Hz
// make 176 MB), and a long one would hold up the match. Rates are kept to what sound cards play, and no sound
// may last longer than this once converted: far more than a stroke needs.
constexpr std::uint32_t kLowestRate = 1000;
constexpr std::uint32_t kHighestRate = 384000;
constexpr qint64 kLongestFrames = qint64(kLongestSoundSeconds) * kOutputRate;

void putLe32(QByteArray &b, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Cuts the size at `at` to `held` when it claims more; gives the size that stands.
qsizetype fitSize(QByteArray &b, qsizetype at, qsizetype held) {
    const qsizetype claimed = littleEndianAt(b, at, 4);
    if (claimed <= held) return claimed;
    putLe32(b, at, std::uint32_t(held));
    return held;
}

bool isRiffWave(QByteArrayView b) {
    return b.size() >= 12 && b.startsWith("RIFF") && b.sliced(8, 4) == "WAVE";
}

}  // namespace

std::optional<WaveBlocks> findWaveBlocks(QByteArrayView bytes) {
    if (!isRiffWave(bytes)) return std::nullopt;
    WaveBlocks blocks;
    bool format = false;
    bool fact = false;
    for (qsizetype at = 12; at + kHeader <= bytes.size();) {
        const qsizetype body = at + kHeader;
        const qsizetype size = qMin<qsizetype>(littleEndianAt(bytes, at + 4, 4), bytes.size() - body);
        const QByteArrayView name = bytes.sliced(at, 4);
        const QByteArrayView chunk = bytes.sliced(body, size);
        if (name == "fmt " && !format) {
            blocks.format = chunk;
            format = true;
        } else if (name == "fact" && !fact) {
            blocks.fact = chunk;
            fact = true;
        } else if (name == "data" && format) {
            blocks.data = chunk;
            return blocks;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<QByteArray> fitWaveChunks(QByteArray bytes) {
    if (!isRiffWave(bytes)) return std::nullopt;
    fitSize(bytes, 4, bytes.size() - kHeader);
    for (qsizetype at = 12; at + kHeader <= bytes.size();) {
        const qsizetype body = at + kHeader;
        const qsizetype size = fitSize(bytes, at + 4, bytes.size() - body);
        at = body + size + (size & 1);
    }
    const std::optional<WaveBlocks> blocks = findWaveBlocks(bytes);
    if (!blocks || blocks->format.size() < 16) return std::nullopt;
    const QByteArrayView format = blocks->format;
    const qsizetype frameBytes = qMax<qsizetype>(1, littleEndianAt(format, 12, 2));
    const std::uint32_t rate = littleEndianAt(format, 4, 4);
    // Of the coded data; a compressed coding holds fewer bits than its frames.
    const qint64 bitsPerFrame =
        qMax<qint64>(1, littleEndianAt(format, 2, 2)) * qMax<qint64>(1, littleEndianAt(format, 14, 2));
    const qint64 dataBytes = blocks->data.size();
    if (dataBytes < frameBytes || !convertsWithinLimits(rate, dataBytes * 8 / bitsPerFrame))
        return std::nullopt;
    return bytes;
}

bool convertsWithinLimits(std::uint32_t rate, qint64 frames) {
    if (rate < kLowestRate || rate > kHighestRate) return false;
    return frames >= 0 && frames * kOutputRate / rate <= kLongestFrames;
}

std::uint32_t littleEndianAt(QByteArrayView b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

}  // namespace platform
