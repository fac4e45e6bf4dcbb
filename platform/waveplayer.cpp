#include "platform/waveplayer.h"

#include "platform/errors.h"
#include "platform/filebytes.h"
#include "platform/wavechunks.h"

#include <QByteArray>
#include <QTimer>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace platform {

namespace {

// The one sound output of the process. Plain data, so that it is still valid while static objects are
// destroyed at exit, in whatever order.
struct AudioState {
    bool tried = false;    // the first opening has run
    bool silent = false;   // no sound device opened: the silent driver stands in
    bool mixer = false;    // the mixer is open, on a real device or the silent one
    bool wanted = false;   // a match may sound: keep the output open
    bool exiting = false;  // the program is ending: close the output once the last sound is freed
    int liveChunks = 0;    // decoded sounds not yet freed
};
constinit AudioState audio{};

constexpr int kChannel = 0;
constexpr int kRate = 44100;
constexpr int kFramesPerBuffer = 512;  // about 12 ms, so a hit is heard within the tick that made it
constexpr int kQuietCheckMs = 100;     // how often a closing output looks whether the last sound has ended

// Always the same format, converted by SDL where the device wants another: sounds decoded for one opening
// of the output stay right for the next.
bool openOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kFramesPerBuffer, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    return true;
}

void closeOutput() {
    if (!audio.mixer) return;
    audio.mixer = false;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Closes the output at exit, or, while some player still holds a sound, as soon as the last one is freed.
struct OutputCloser {
    ~OutputCloser() {
        audio.exiting = true;
        if (audio.liveChunks == 0) closeOutput();
    }
};

void startAudio() {
    if (audio.mixer) return;
    if (!audio.tried) {
        audio.tried = true;
        static OutputCloser closer;
    }
    // Set before every opening: closing the output may end SDL, which forgets its hints. Without this SDL
    // takes SIGINT and SIGTERM for its event queue, which nobody reads, and the game would no longer end
    // when the system asks it to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (audio.silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (openOutput()) {
        audio.mixer = true;
        return;
    }
    if (audio.silent) return;
    audio.silent = true;
    const char *why = SDL_GetError();
    std::fprintf(stderr, "Zintra: no sound device could be opened (%s); the game goes on without sound.\n",
                 why && *why ? why : "unknown reason");
    // The silent driver keeps every player working the same way, so a missing sound card changes nothing
    // else.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    audio.mixer = openOutput();
}

// The output closes once the sound still playing has ended, so nothing the player hears is cut short.
void closeWhenQuiet() {
    if (audio.wanted || !audio.mixer) return;
    if (Mix_Playing(kChannel) == 0) {
        closeOutput();
        return;
    }
    QTimer::singleShot(kQuietCheckMs, [] { closeWhenQuiet(); });
}

SDL_RWops *memoryOf(const QByteArray &bytes) {
    return SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
}

// Decodes into the output's own format, so that playing converts nothing. Where even the silent output could
// not start, the data is only checked, and the player holds a sound that never sounds.
bool decode(const QByteArray &bytes, Mix_Chunk **chunk) {
    *chunk = nullptr;
    if (audio.mixer) {
        *chunk = Mix_LoadWAV_RW(memoryOf(bytes), 1);
        return *chunk != nullptr;
    }
    SDL_AudioSpec format;
    Uint8 *data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(memoryOf(bytes), 1, &format, &data, &length)) return false;
    SDL_FreeWAV(data);
    return true;
}

void freeChunk(Mix_Chunk *chunk) {
    if (!chunk) return;
    // The audio thread may be mixing it right now: take it off the channel first.
    if (audio.mixer && Mix_GetChunk(kChannel) == chunk) Mix_HaltChannel(kChannel);
    Mix_FreeChunk(chunk);
    --audio.liveChunks;
    if (audio.exiting && audio.liveChunks == 0) closeOutput();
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
    return audio.mixer;
}

WavPlayer::WavPlayer() = default;

WavPlayer::~WavPlayer() {
    freeChunk(chunk_);
}

void WavPlayer::loadFromFile(const QString &path) {
    startAudio();
    std::optional<QByteArray> bytes = readWholeFile(path, kMaxSoundFileBytes);
    // Only RIFF wave data counts (the mixer would take other formats too), and the decoder sees its chunks
    // only once they agree with the bytes held: it would reserve whatever a chunk claims.
    if (bytes) bytes = fitWaveChunks(*std::move(bytes));
    Mix_Chunk *decoded = nullptr;
    if (!bytes || !decode(*bytes, &decoded)) {
        showErrorBox(QStringLiteral("File Storage"), QStringLiteral("This file can not be uploaded."));
        return;
    }
    freeChunk(chunk_);
    chunk_ = decoded;
    if (chunk_) ++audio.liveChunks;
    held_ = true;
}

void WavPlayer::play() {
    if (!chunk_ || !audio.mixer) return;
    Mix_PlayChannel(kChannel, chunk_, 0);
}

bool WavPlayer::hasSound() const {
    return held_;
}

}  // namespace platform
