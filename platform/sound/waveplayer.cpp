#include "platform/sound/waveplayer.h"

#include "platform/core/errors.h"
#include "platform/sdl/sdl.h"
#include "platform/sound/outputchannel.h"
#include "platform/sound/outputformat.h"
#include "platform/sound/wavechunks.h"
#include "platform/sound/waveload.h"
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
    const SdlApi *sdlApi = sdl().load();
    if (!sdlApi) return;  // no SDL: the game is silent, and said so once
    std::optional<QByteArray> bytes = readWholeFile(path, kMaxSoundFileBytes);
    // Only RIFF wave data counts, and SDL sees its chunks only once they agree with the bytes held.
    if (bytes) bytes = fitWaveChunks(*std::move(bytes));
    std::optional<OutputSamples> loaded;
    if (bytes) loaded = loadWave(*sdlApi, *bytes);
    if (!loaded) {
        showErrorBox(QStringLiteral("File Storage"), QStringLiteral("This file can not be uploaded."));
        return;
    }
    output::forget(samples_.data());
    samples_ = *std::move(loaded);
}

void WavPlayer::play() {
    if (samples_.empty()) return;
    output::start(samples_.data(), samples_.size() / kOutputChannels);
}

bool WavPlayer::hasSound() const {
    return !samples_.empty();
}

}  // namespace platform
