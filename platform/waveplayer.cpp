#include "platform/waveplayer.h"

#include "platform/errors.h"
#include "platform/filebytes.h"
#include "platform/wavechunks.h"

#include <QByteArray>
#include <QTimer>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The one sound output of the process. Plain data, so that it is still valid while static objects are
// destroyed at exit, in whatever order.
struct AudioState {
    bool tried = false;            // the first opening has run
    bool silent = false;           // no sound device opened: the silent driver stands in
    SDL_AudioDeviceID device = 0;  // the open output, on a real device or the silent one; 0 when closed
    bool wanted = false;           // a match may sound: keep the output open
    bool exiting = false;          // the program is ending: close the output once the last sound is freed
    int liveSounds = 0;            // decoded sounds not yet freed
};
constinit AudioState audio{};

// The one channel: the sound it was last started with and how much of it has gone out. The audio thread
// reads and advances it while it fills a buffer, holding the device's lock; everyone else takes that lock.
struct Channel {
    const Uint8 *samples = nullptr;
    Uint32 bytes = 0;
    Uint32 played = 0;
};
constinit Channel channel{};

constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr Uint32 kFrameBytes = 2 * kChannels;
constexpr int kFramesPerBuffer = 512;  // about 12 ms, so a hit is heard within the tick that made it
constexpr int kQuietCheckMs = 100;     // how often a closing output looks whether the last sound has ended

// Runs on SDL's audio thread. The sounds are already in the output's format and play at full volume, so the
// samples go out as they are, and silence after the end of the sound.
void SDLCALL fillBuffer(void *, Uint8 *stream, int len) {
    const Uint32 count = std::min(channel.bytes - channel.played, Uint32(len));
    if (count > 0) std::memcpy(stream, channel.samples + channel.played, count);
    std::memset(stream + count, 0, std::size_t(len) - count);
    channel.played += count;
}

class AudioLock {
  public:
    AudioLock() { SDL_LockAudioDevice(audio.device); }
    ~AudioLock() { SDL_UnlockAudioDevice(audio.device); }
    AudioLock(const AudioLock &) = delete;
    AudioLock &operator=(const AudioLock &) = delete;
};

// Always the same format, converted by SDL where the device wants another: sounds decoded for one opening
// of the output stay right for the next.
bool openOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = kFramesPerBuffer;
    wanted.callback = fillBuffer;
    SDL_AudioSpec obtained{};
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channel = {};
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

void closeOutput() {
    if (audio.device == 0) return;
    SDL_CloseAudioDevice(audio.device);  // the audio thread has ended when this returns
    audio.device = 0;
    channel = {};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Closes the output at exit, or, while some player still holds a sound, as soon as the last one is freed.
struct OutputCloser {
    ~OutputCloser() {
        audio.exiting = true;
        if (audio.liveSounds == 0) closeOutput();
    }
};

void startAudio() {
    if (audio.device != 0) return;
    if (!audio.tried) {
        audio.tried = true;
        static OutputCloser closer;
    }
    // Set before every opening: closing the output may end SDL, which forgets its hints. Without this SDL
    // takes SIGINT and SIGTERM for its event queue, which nobody reads, and the game would no longer end
    // when the system asks it to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (audio.silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (openOutput() || audio.silent) return;
    audio.silent = true;
    const char *why = SDL_GetError();
    std::fprintf(stderr, "Zintra: no sound device could be opened (%s); the game goes on without sound.\n",
                 why && *why ? why : "unknown reason");
    // The silent driver keeps every player working the same way, so a missing sound card changes nothing
    // else.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    openOutput();
}

// The output closes once the sound still playing has ended, so nothing the player hears is cut short.
void closeWhenQuiet() {
    if (audio.wanted || audio.device == 0) return;
    if (!soundIsPlaying()) {
        closeOutput();
        return;
    }
    QTimer::singleShot(kQuietCheckMs, [] { closeWhenQuiet(); });
}

SDL_RWops *memoryOf(const QByteArray &bytes) {
    return SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
}

struct Decoded {
    Uint8 *samples = nullptr;
    Uint32 bytes = 0;
};

Uint32 frameBytesOf(const SDL_AudioSpec &format) {
    return std::max<Uint32>(1, SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels);
}

// Converts once, at load, with SDL's converter, so that playing converts nothing.
bool convertForOutput(const SDL_AudioSpec &format, Uint8 *data, Uint32 length, Decoded *out) {
    if (format.format == kFormat && format.channels == kChannels && format.freq == kRate) {
        *out = {data, length};
        return true;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, kFormat, kChannels, kRate) < 0) {
        SDL_FreeWAV(data);
        return false;
    }
    cvt.len = int(length - length % frameBytesOf(format));  // whole frames only
    cvt.buf = static_cast<Uint8 *>(
        SDL_calloc(1, std::max<std::size_t>(1, std::size_t(cvt.len) * std::size_t(cvt.len_mult))));
    if (cvt.buf && cvt.len > 0) std::memcpy(cvt.buf, data, std::size_t(cvt.len));
    SDL_FreeWAV(data);
    if (!cvt.buf || SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return false;
    }
    // The converter asks for room to spare; only what it wrote is kept.
    if (auto *fitted = static_cast<Uint8 *>(SDL_realloc(cvt.buf, std::max(cvt.len_cvt, 1)))) cvt.buf = fitted;
    *out = {cvt.buf, Uint32(cvt.len_cvt)};
    return true;
}

// Decodes into the output's own format. Where even the silent output could not start, the data is only
// checked, and the player holds a sound that never sounds.
bool decode(const QByteArray &bytes, Decoded *out) {
    *out = {};
    SDL_AudioSpec format;
    Uint8 *data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(memoryOf(bytes), 1, &format, &data, &length)) return false;
    // The rate and length the decoder really took, which may come from another format block than the one
    // the file was checked by.
    if (!convertsWithinLimits(std::uint32_t(format.freq), length / frameBytesOf(format))) {
        SDL_FreeWAV(data);
        return false;
    }
    if (audio.device == 0) {
        SDL_FreeWAV(data);
        return true;
    }
    if (!convertForOutput(format, data, length, out)) return false;
    out->bytes -= out->bytes % kFrameBytes;  // only whole frames play
    return true;
}

void freeSamples(std::uint8_t *samples) {
    if (!samples) return;
    // The audio thread may be mixing it right now: take it off the channel first.
    if (audio.device != 0) {
        AudioLock lock;
        if (channel.samples == samples) channel = {};
    }
    SDL_free(samples);
    --audio.liveSounds;
    if (audio.exiting && audio.liveSounds == 0) closeOutput();
}

}  // namespace

void openSoundOutput() {
    audio.wanted = true;
    startAudio();
}

void closeSoundOutput() {
    audio.wanted = false;
    closeWhenQuiet();
}

bool soundOutputIsOpen() {
    return audio.device != 0;
}

bool soundIsPlaying() {
    if (audio.device == 0) return false;
    AudioLock lock;
    return channel.played < channel.bytes;
}

std::span<const std::int16_t> soundLastStarted() {
    if (audio.device == 0) return {};
    AudioLock lock;
    return {reinterpret_cast<const std::int16_t *>(channel.samples), channel.bytes / sizeof(std::int16_t)};
}

WavPlayer::WavPlayer() = default;

WavPlayer::~WavPlayer() {
    freeSamples(samples_);
}

void WavPlayer::loadFromFile(const QString &path) {
    startAudio();
    std::optional<QByteArray> bytes = readWholeFile(path, kMaxSoundFileBytes);
    // Only RIFF wave data counts, and the decoder sees its chunks only once they agree with the bytes held:
    // it would reserve whatever a chunk claims.
    if (bytes) bytes = fitWaveChunks(*std::move(bytes));
    Decoded decoded;
    if (!bytes || !decode(*bytes, &decoded)) {
        showErrorBox(QStringLiteral("File Storage"), QStringLiteral("This file can not be uploaded."));
        return;
    }
    freeSamples(samples_);
    samples_ = decoded.samples;
    bytes_ = decoded.bytes;
    if (samples_) ++audio.liveSounds;
    held_ = true;
}

void WavPlayer::play() {
    if (!samples_ || bytes_ == 0 || audio.device == 0) return;
    AudioLock lock;
    channel = {samples_, bytes_, 0};
}

bool WavPlayer::hasSound() const {
    return held_;
}

}  // namespace platform
