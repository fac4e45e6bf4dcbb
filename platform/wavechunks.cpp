#include "platform/wavechunks.h"

#include <cstdint>

namespace platform {
namespace {

constexpr qsizetype kHeader = 8;  // a chunk's four-letter name and its 32-bit little-endian size

// The decoder converts every sound to the output's 44.1 kHz 16-bit stereo when it loads it, so a tiny file
// that claims a tiny sample rate would grow without bound (a thousand bytes at 1 Hz make 176 MB). Rates are
// kept to what sound cards play, and no sound may grow past this when converted: six minutes of it.
constexpr std::uint32_t kLowestRate = 1000;
constexpr std::uint32_t kHighestRate = 384000;
constexpr qint64 kOutputRate = 44100;
constexpr qint64 kOutputFrameBytes = 4;
constexpr qint64 kMaxConvertedBytes = 64 << 20;

std::uint32_t le(const QByteArray &b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

void putLe32(QByteArray &b, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Cuts the size at `at` to `held` when it claims more; gives the size that stands.
qsizetype fitSize(QByteArray &b, qsizetype at, qsizetype held) {
    const qsizetype claimed = le(b, at, 4);
    if (claimed <= held) return claimed;
    putLe32(b, at, std::uint32_t(held));
    return held;
}

}  // namespace

std::optional<QByteArray> fitWaveChunks(QByteArray bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || QByteArrayView(bytes).sliced(8, 4) != "WAVE")
        return std::nullopt;
    fitSize(bytes, 4, bytes.size() - kHeader);
    qsizetype frameBytes = 0;  // one sample frame, known once the format block is seen
    std::uint32_t rate = 0;
    qint64 bitsPerFrame = 0;  // of the coded data; a compressed coding holds fewer bits than its frames
    qint64 dataBytes = 0;
    bool playable = false;
    for (qsizetype at = 12; at + kHeader <= bytes.size();) {
        const qsizetype body = at + kHeader;
        const qsizetype size = fitSize(bytes, at + 4, bytes.size() - body);
        const QByteArrayView name = QByteArrayView(bytes).sliced(at, 4);
        if (name == "fmt " && size >= 16) {
            frameBytes = qMax<qsizetype>(1, le(bytes, body + 12, 2));
            rate = le(bytes, body + 4, 4);
            bitsPerFrame = qMax<qint64>(1, le(bytes, body + 2, 2)) * qMax<qint64>(1, le(bytes, body + 14, 2));
        }
        // The decoder plays the first data block after the format and nothing after it.
        if (name == "data" && frameBytes > 0) {
            playable = size >= frameBytes;
            dataBytes = size;
            break;
        }
        at = body + size + (size & 1);
    }
    if (!playable || !convertsWithinLimits(rate, dataBytes * 8 / bitsPerFrame)) return std::nullopt;
    return bytes;
}

bool convertsWithinLimits(std::uint32_t rate, qint64 frames) {
    if (rate < kLowestRate || rate > kHighestRate) return false;
    return frames * kOutputRate / rate * kOutputFrameBytes <= kMaxConvertedBytes;
}

}  // namespace platform
