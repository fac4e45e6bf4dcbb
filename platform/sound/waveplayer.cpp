#include "platform/sound/waveplayer.h"

#include "platform/core/errors.h"
#include "platform/sound/soundoutput.h"
#include "platform/sound/soundsink.h"
#include "platform/sound/wavechunks.h"
#include "platform/sound/wavedecode.h"
#include "platform/text/filebytes.h"

#include <QByteArray>

#include <optional>
#include <utility>

namespace platform {

WavPlayer::WavPlayer() = default;

WavPlayer::~WavPlayer() {
    output::forget(samples_.data());
}

void WavPlayer::loadFromFile(const QString &path) {
    output::open();
    std::optional<QByteArray> bytes = readWholeFile(path, kMaxSoundFileBytes);
    // Only RIFF wave data counts, and the decoder sees its chunks only once they agree with the bytes held.
    if (bytes) bytes = fitWaveChunks(*std::move(bytes));
    std::optional<OutputSamples> decoded;
    if (bytes) decoded = decodeWave(*bytes);
    if (!decoded) {
        showErrorBox(QStringLiteral("File Storage"), QStringLiteral("This file can not be uploaded."));
        return;
    }
    output::forget(samples_.data());
    samples_ = *std::move(decoded);
}

void WavPlayer::play() {
    if (samples_.empty()) return;
    output::start(samples_.data(), samples_.size() / kOutputChannels);
}

bool WavPlayer::hasSound() const {
    return !samples_.empty();
}

}  // namespace platform
