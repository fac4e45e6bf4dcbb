#pragma once

// What the floors "with audio" open: SDL's sound output in the game's format, 512 frames a buffer, playing
// silence.

#include <SDL.h>

#include <cstring>

namespace floor_audio {

inline void SDLCALL silence(void *, Uint8 *stream, int len) {
    std::memset(stream, 0, std::size_t(len));
}

inline bool openOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// Like the game: where no sound device opens, the silent driver.
inline void openSilentOutput() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (openOutput()) return;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    openOutput();
}

}  // namespace floor_audio
