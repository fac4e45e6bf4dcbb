// Any bytes as a sound file, straight through the chunk check and the decoder: a sound comes out in whole
// stereo frames, never past what the output may hold, and the decoder gives the same for the file as it was
// and as the check fitted it, so it never trusts a size the check would have cut.

#include "fuzz/support.h"
#include "platform/sound/wavechunks.h"
#include "platform/sound/wavedecode.h"
#include "platform/text/filebytes.h"

#include <QByteArray>

namespace {

constexpr std::size_t kMostOutputSamples = (64 << 20) / 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > std::size_t(platform::kMaxSoundFileBytes)) return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<platform::OutputSamples> raw = platform::decodeWave(bytes);
    if (raw) {
        fuzz::check(!raw->empty() && raw->size() % 2 == 0, "a sound that is not whole stereo frames");
        fuzz::check(raw->size() <= kMostOutputSamples, "a sound past 64 MB");
    }
    const std::optional<QByteArray> fitted = platform::fitWaveChunks(bytes);
    if (!fitted) return 0;
    fuzz::check(fitted->size() == bytes.size(), "the check changed the file's length");
    const std::optional<platform::OutputSamples> out = platform::decodeWave(*fitted);
    fuzz::check(out.has_value() == raw.has_value() && (!out || *out == *raw),
                "the decoder reads the fitted file otherwise");
    return 0;
}
