#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace platform {

// Makes the chunk sizes of a RIFF wave file agree with the bytes held, before a decoder trusts them: the
// RIFF size and every chunk that claims more than there is are cut to what there is, so no decoder reserves
// memory for bytes that do not exist. Nothing when no sound is left to play (no format block, or no whole
// block of samples in the first data block after the first format block: the ones the decoder plays), and
// nothing for a sample rate no sound card plays or a sound that would last longer than kLongestSoundSeconds
// when converted for the output.
std::optional<QByteArray> fitWaveChunks(QByteArray bytes);

// The longest sound the game plays.
inline constexpr int kLongestSoundSeconds = 10;

// Whether a sound of `frames` sample frames at `rate` can be converted for the output: a rate sound cards
// play, and no longer than the longest sound once converted. Asked again of the frames SDL really decodes,
// which for the block codings the size of the data only estimates.
bool convertsWithinLimits(std::uint32_t rate, qint64 frames);

// The blocks of a wave file that make its sound: the first format block, the first data block after it, and
// the first fact block before that data (empty when there is none): the blocks SDL plays. Nothing when the
// file is no RIFF wave file or lacks either block; a chunk that claims more than is held is taken as what is
// held.
struct WaveBlocks {
    QByteArrayView format;
    QByteArrayView data;
    QByteArrayView fact;
};
std::optional<WaveBlocks> findWaveBlocks(QByteArrayView bytes);

}  // namespace platform
