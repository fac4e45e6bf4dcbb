#pragma once

// The few SDL functions the game controllers use, taken from SDL's library at run time: the game links no
// SDL, so a player without a controller never loads it (nor the sound and display libraries it pulls in).

#include <SDL.h>

namespace platform {

struct SdlApi {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_WasInit) WasInit;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_PumpEvents) PumpEvents;
    decltype(&SDL_PeepEvents) PeepEvents;
    decltype(&SDL_NumJoysticks) NumJoysticks;
    decltype(&SDL_IsGameController) IsGameController;
    decltype(&SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID;
    decltype(&SDL_GameControllerOpen) GameControllerOpen;
    decltype(&SDL_GameControllerClose) GameControllerClose;
};

// SDL's library of one name, loaded at most once and never unloaded.
class SdlLibrary {
  public:
    explicit SdlLibrary(const char *name);
    SdlLibrary(const SdlLibrary &) = delete;
    SdlLibrary &operator=(const SdlLibrary &) = delete;

    // The functions where the library is in the process already (linked into the program, or loaded
    // before): nothing is loaded here.
    const SdlApi *inProcess();
    // The functions, loading the library where it is not there yet.
    const SdlApi *load();
    // The library or one of its functions was missing: said once on standard error, and both calls above
    // give nothing from then on.
    bool missing() const { return state_ == State::Missing; }

  private:
    enum class State { Untried, Ready, Missing };
    const SdlApi *take(void *library);

    const char *name_;
    State state_ = State::Untried;
    SdlApi api_{};
};

// The process's SDL 2.
SdlLibrary &sdlLibrary();

}  // namespace platform
