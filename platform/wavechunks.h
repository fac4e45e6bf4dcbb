#pragma once

#include <QByteArray>

#include <optional>

namespace platform {

// Makes the chunk sizes of a RIFF wave file agree with the bytes held, before a decoder trusts them: the
// RIFF size and every chunk that claims more than there is are cut to what there is, so no decoder reserves
// memory for bytes that do not exist. Nothing when no sound is left to play: no format block, or no whole
// sample frame of data after it.
std::optional<QByteArray> fitWaveChunks(QByteArray bytes);

}  // namespace platform
