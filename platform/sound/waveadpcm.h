#pragma once

// The two block codings of wave files that pack a sample into four bits: IMA ADPCM and Microsoft ADPCM. A
// block starts with a header per channel that holds the first samples whole; the rest of it are 4-bit steps.

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <span>

namespace platform::adpcm {

// The sample frames one block of `bytes` holds, at most `perBlock`: a block cut short by the end of the data
// still gives its header's frames and every whole group of steps after it.
qint64 imaFramesIn(qint64 bytes, int channels, int perBlock);
qint64 msFramesIn(qint64 bytes, int channels, int perBlock);

// The most sample frames a block of `blockAlign` bytes can hold.
int imaMostPerBlock(int blockAlign, int channels);
int msMostPerBlock(int blockAlign, int channels);

// Decodes the first `frames` sample frames of `data` (no more than it holds) into `out`, channels in turn.
void decodeIma(QByteArrayView data, int channels, int blockAlign, int perBlock, qint64 frames,
               std::int16_t *out);

// A predictor's two coefficients, in 256ths.
using MsCoefficients = std::array<int, 2>;
// The seven predictors every Microsoft ADPCM coder knows.
inline constexpr std::array<MsCoefficients, 7> kMsStandardCoefficients{
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

// As decodeIma(); false when a block names a predictor that the table does not hold.
bool decodeMs(QByteArrayView data, int channels, int blockAlign, int perBlock,
              std::span<const MsCoefficients> coefficients, qint64 frames, std::int16_t *out);

}  // namespace platform::adpcm
