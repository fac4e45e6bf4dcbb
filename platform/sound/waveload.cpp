#include "platform/sound/waveload.h"

#include "platform/sound/outputformat.h"
#include "platform/sound/wavechunks.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace platform {

namespace {

constexpr SDL_AudioFormat kOutputFormat = AUDIO_S16SYS;

// SDL's stream converts through floats, which moves a 16-bit sample by one now and then; a sound already at
// the output's rate and width is only copied to both sides, so the game's own sounds play bit for bit.
OutputSamples copied(const std::int16_t *samples, std::size_t frames, int channels) {
    OutputSamples out(frames * kOutputChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = samples[i * std::size_t(channels)];
        out[2 * i + 1] = samples[i * std::size_t(channels) + std::size_t(channels - 1)];
    }
    return out;
}

std::optional<OutputSamples> converted(const SdlApi &sdl, const SDL_AudioSpec &wave, const Uint8 *buffer,
                                       Uint32 length) {
    const auto stream = std::unique_ptr<SDL_AudioStream, decltype(sdl.FreeAudioStream)>(
        sdl.NewAudioStream(wave.format, wave.channels, wave.freq, kOutputFormat, kOutputChannels,
                           int(kOutputRate)),
        sdl.FreeAudioStream);
    if (!stream) return std::nullopt;
    // The resampler keeps back the end of what it is given until more comes, and a flush after one large put
    // does not bring it out (SDL 2.26): silence after the sound pushes it through, and is cut off again
    // below.
    const int frameBytes = int(SDL_AUDIO_BITSIZE(wave.format)) / 8 * wave.channels;
    const std::vector<Uint8> tail(std::size_t(wave.freq / 10 + 1024) * std::size_t(frameBytes),
                                  wave.format == AUDIO_U8 ? 0x80 : 0);
    if (sdl.AudioStreamPut(stream.get(), buffer, int(length)) != 0 ||
        sdl.AudioStreamPut(stream.get(), tail.data(), int(tail.size())) != 0 ||
        sdl.AudioStreamFlush(stream.get()) != 0)
        return std::nullopt;
    OutputSamples out;
    for (int available; (available = sdl.AudioStreamAvailable(stream.get())) > 0;) {
        const std::size_t at = out.size();
        out.resize(at + std::size_t(available) / sizeof(std::int16_t));
        const int got = sdl.AudioStreamGet(stream.get(), out.data() + at, available);
        if (got < 0) return std::nullopt;
        out.resize(at + std::size_t(got) / sizeof(std::int16_t));
        if (got == 0) break;
    }
    // As long as the sound lasts at the output's rate, rounded up.
    const qint64 frames = length / Uint32(frameBytes);
    const std::size_t lasting =
        std::size_t((frames * kOutputRate + std::uint32_t(wave.freq) - 1) / std::uint32_t(wave.freq));
    out.resize(std::min(out.size() - out.size() % kOutputChannels, lasting * kOutputChannels));
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<OutputSamples> loadWave(const SdlApi &sdl, QByteArrayView bytes) {
    if (bytes.isEmpty() || bytes.size() > INT_MAX) return std::nullopt;
    SDL_RWops *source = sdl.RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return std::nullopt;
    SDL_AudioSpec wave{};
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!sdl.LoadWAV_RW(source, 1, &wave, &buffer, &length)) return std::nullopt;
    const auto held = std::unique_ptr<Uint8, decltype(sdl.FreeWAV)>(buffer, sdl.FreeWAV);
    const int frameBytes = int(SDL_AUDIO_BITSIZE(wave.format)) / 8 * wave.channels;
    if (frameBytes <= 0 || wave.freq <= 0) return std::nullopt;
    const qint64 frames = length / Uint32(frameBytes);
    if (frames < 1 || !convertsWithinLimits(std::uint32_t(wave.freq), frames)) return std::nullopt;
    if (wave.format == kOutputFormat && std::uint32_t(wave.freq) == kOutputRate && wave.channels <= 2)
        return copied(reinterpret_cast<const std::int16_t *>(buffer), std::size_t(frames), wave.channels);
    return converted(sdl, wave, buffer, Uint32(frames * frameBytes));
}

}  // namespace platform
