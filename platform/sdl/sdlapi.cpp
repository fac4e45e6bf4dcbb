/*
 * Finds SDL's functions in the shared library with dlopen and dlsym and hands them out as one
 * table. Once the state is settled, inProcess() and load() answer from it alone; until then each
 * gets a handle its own way and passes it to take(), which settles the state for good. A library
 * that inProcess() does not find settles nothing, so load() can still bring it in.
 */
#include "platform/sdl/sdlapi.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform {

namespace {

template <typename Function>
bool resolve(void *library, const char *name, Function &to) {
    to = reinterpret_cast<Function>(::dlsym(library, name));
    return to != nullptr;
}

}  // namespace

// The name is kept as a pointer, not copied, so the string must outlive this object.
SdlLibrary::SdlLibrary(const char *name) : name_(name) {}

const SdlApi *SdlLibrary::inProcess() {
    if (state_ != State::Untried) return state_ == State::Ready ? &api_ : nullptr;
    void *library = ::dlopen(name_, RTLD_NOW | RTLD_NOLOAD);
    if (library) return take(library);
    ::dlerror();  // not there is no failure: nobody should read it as one
    return nullptr;
}

const SdlApi *SdlLibrary::load() {
    if (state_ != State::Untried) return state_ == State::Ready ? &api_ : nullptr;
    void *library = ::dlopen(name_, RTLD_NOW | RTLD_LOCAL);
    return take(library);
}

const SdlApi *SdlLibrary::take(void *library) {
    SdlApi api{};
    // The chain stops at the first name not found, so dlerror() below tells of that one, or of the
    // failed dlopen where load() passed a null handle.
    const bool found = library && resolve(library, "SDL_SetHint", api.SetHint) &&
                       resolve(library, "SDL_InitSubSystem", api.InitSubSystem) &&
                       resolve(library, "SDL_QuitSubSystem", api.QuitSubSystem) &&
                       resolve(library, "SDL_WasInit", api.WasInit) &&
                       resolve(library, "SDL_Quit", api.Quit) &&
                       resolve(library, "SDL_PumpEvents", api.PumpEvents) &&
                       resolve(library, "SDL_PeepEvents", api.PeepEvents) &&
                       resolve(library, "SDL_NumJoysticks", api.NumJoysticks) &&
                       resolve(library, "SDL_IsGameController", api.IsGameController) &&
                       resolve(library, "SDL_JoystickGetDeviceInstanceID", api.JoystickGetDeviceInstanceID) &&
                       resolve(library, "SDL_GameControllerOpen", api.GameControllerOpen) &&
                       resolve(library, "SDL_GameControllerClose", api.GameControllerClose);
    if (!found) {
        // The library stays loaded where it was: some other part of the process may hold it too.
        state_ = State::Missing;
        const char *why = ::dlerror();
        std::fprintf(stderr,
                     "Zintra: the game controllers' library could not be loaded (%s); the game goes on "
                     "without controllers.\n",
                     why && *why ? why : name_);
        return nullptr;
    }
    // Copied only when every function was found, so api_ never holds a half-filled table.
    api_ = api;
    state_ = State::Ready;
    return &api_;
}

SdlLibrary &sdlLibrary() {
    static SdlLibrary library("libSDL2-2.0.so.0");
    return library;
}

}  // namespace platform
