// Any bytes as a sound file, straight through the chunk check and SDL's loader: a sound comes out in whole
// stereo frames and never longer than the longest sound, and the check never changes the file's length (it
// only cuts the sizes SDL would otherwise trust).

#include "fuzz/support.h"
#include "platform/sdl/sdl.h"
#include "platform/sound/outputformat.h"
#include "platform/sound/wavechunks.h"
#include "platform/sound/waveload.h"
#include "platform/text/filebytes.h"

#include <QByteArray>

namespace {

// The longest sound at the output's rate, and the frame the rounding up may add.
constexpr std::size_t kMostOutputSamples =
    (std::size_t(platform::kLongestSoundSeconds) * platform::kOutputRate + 1) * platform::kOutputChannels;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const platform::SdlApi *sdl = platform::sdl().load();
    fuzz::check(sdl != nullptr, "no SDL");
    if (size > std::size_t(platform::kMaxSoundFileBytes)) return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QByteArray> fitted = platform::fitWaveChunks(bytes);
    if (!fitted) return 0;
    fuzz::check(fitted->size() == bytes.size(), "the check changed the file's length");
    const std::optional<platform::OutputSamples> out = platform::loadWave(*sdl, *fitted);
    if (!out) return 0;
    fuzz::check(!out->empty() && out->size() % platform::kOutputChannels == 0,
                "a sound that is not whole stereo frames");
    fuzz::check(out->size() <= kMostOutputSamples, "a sound past the longest");
    return 0;
}
