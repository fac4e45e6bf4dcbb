#pragma once

// SDL 2, taken from its library at run time, and the one owner of it in the process: whether the library is
// there, which of its parts are up (the audio and the game controllers), and their end at exit in a fixed
// order. The game links no SDL, so the title never loads it (nor the sound and display libraries it pulls
// in); the first match does.

#include <SDL.h>

namespace platform {

// The SDL functions the game uses.
struct SdlApi {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_SetHintWithPriority) SetHintWithPriority;
    decltype(&SDL_ResetHint) ResetHint;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_WasInit) WasInit;
    decltype(&SDL_Quit) Quit;
    // Events and game controllers.
    decltype(&SDL_PumpEvents) PumpEvents;
    decltype(&SDL_PeepEvents) PeepEvents;
    decltype(&SDL_NumJoysticks) NumJoysticks;
    decltype(&SDL_IsGameController) IsGameController;
    decltype(&SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID;
    decltype(&SDL_GameControllerOpen) GameControllerOpen;
    decltype(&SDL_GameControllerClose) GameControllerClose;
    // The audio device.
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
    // Of the thread that fills the device.
    decltype(&SDL_SetThreadPriority) SetThreadPriority;
    decltype(&SDL_LinuxSetThreadPriorityAndPolicy) LinuxSetThreadPriorityAndPolicy;
    // Wave files and their conversion.
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_NewAudioStream) NewAudioStream;
    decltype(&SDL_AudioStreamPut) AudioStreamPut;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
    decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable;
    decltype(&SDL_AudioStreamGet) AudioStreamGet;
    decltype(&SDL_FreeAudioStream) FreeAudioStream;
};

class Sdl {
  public:
    // The parts of SDL the game starts.
    enum class Part { Audio, Controllers };

    // SDL's library of this name (the process's one is libSDL2-2.0.so.0; tests try others).
    explicit Sdl(const char *name);
    ~Sdl();
    Sdl(const Sdl &) = delete;
    Sdl &operator=(const Sdl &) = delete;

    // The functions, loading the library where it is not loaded yet. Nothing where the library or one of its
    // functions is missing: said once on standard error, and not tried again.
    const SdlApi *load();
    // The functions where the library is loaded already; nothing is loaded here.
    const SdlApi *loaded() const { return state_ == State::Ready ? &api_ : nullptr; }
    bool missing() const { return state_ == State::Missing; }

    // Starts a part of SDL (loading the library first): false where it does not start, with SDL's reason in
    // SDL_GetError(). The audio can be stopped and started again; the controllers, once up, stay up for the
    // run (started again, SDL would report every button twice).
    bool start(Part part);
    void stop(Part part);
    bool isUp(Part part) const;
    // The part cannot be had this run: the library is missing, or the controllers failed to start (they are
    // tried once; the audio is tried again at every start).
    bool unavailable(Part part) const;

    // What closes the open devices of a part (the audio device, the controllers) before the part stops at
    // exit. One for each part.
    void setCloser(Part part, void (*close)());

    // The end: the audio device and the audio, then the controllers and their part, then SDL itself. Run
    // when the application object goes, or at the latest when this object does; once.
    void shutdown();

  private:
    enum class State { Untried, Ready, Missing, Ended };
    static constexpr int kParts = 2;

    const char *name_;
    State state_ = State::Untried;
    SdlApi api_{};
    bool up_[kParts] = {};
    bool failed_[kParts] = {};
    void (*closer_[kParts])() = {};
};

// The process's SDL.
Sdl &sdl();

}  // namespace platform
