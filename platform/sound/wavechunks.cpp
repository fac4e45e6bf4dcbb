#include "platform/sound/wavechunks.h"

#include "platform/sound/outputformat.h"
#include "platform/text/bytes.h"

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

// Cuts the size at `at` to `held` when it claims more; gives the size that stands.
qsizetype fitSize(QByteArray &b, qsizetype at, qsizetype held) {
    ByteReader r(b);
    r.skip(at);
    const qsizetype claimed = r.u32();
    if (claimed <= held) return claimed;
    QByteArray size;
    ByteWriter(size).u32(std::uint32_t(held));
    b.replace(at, size.size(), size);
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
    ByteReader r(bytes);
    r.skip(12);
    while (r.remaining() >= kHeader) {
        const QByteArrayView name = r.bytes(4);
        const std::uint32_t claimed = r.u32();
        const qsizetype size = qMin<qsizetype>(claimed, r.remaining());
        const QByteArrayView chunk = r.bytes(size);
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
        r.skip(size & 1);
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
    ByteReader format(blocks->format);
    format.skip(2);  // the coding
    const qint64 channels = qMax<qint64>(1, format.u16());
    const std::uint32_t rate = format.u32();
    format.skip(4);  // bytes a second
    const qsizetype frameBytes = qMax<qsizetype>(1, format.u16());
    // Of the coded data; a compressed coding holds fewer bits than its frames.
    const qint64 bitsPerFrame = channels * qMax<qint64>(1, format.u16());
    const qint64 dataBytes = blocks->data.size();
    if (dataBytes < frameBytes || !convertsWithinLimits(rate, dataBytes * 8 / bitsPerFrame))
        return std::nullopt;
    return bytes;
}

bool convertsWithinLimits(std::uint32_t rate, qint64 frames) {
    if (rate < kLowestRate || rate > kHighestRate) return false;
    return frames >= 0 && frames * kOutputRate / rate <= kLongestFrames;
}

}  // namespace platform
