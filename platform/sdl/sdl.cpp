#include "platform/sdl/sdl.h"

#include "platform/core/log.h"

#include <QCoreApplication>

#include <dlfcn.h>

#include <string_view>
#include <thread>

namespace platform {

namespace {

template <typename Function>
bool resolve(void *library, const char *name, Function &to) {
    to = reinterpret_cast<Function>(::dlsym(library, name));
    return to != nullptr;
}

std::thread::id loadingThread;

// SDL's own messages (its disk driver announces itself, for one) go to the sound's category, below the
// warnings a player sees by default. Those of SDL's own threads are dropped: they touch nothing of Qt.
void SDLCALL sdlMessage(void *, int, SDL_LogPriority, const char *message) {
    if (std::this_thread::get_id() != loadingThread) return;
    qCInfo(logSound) << "SDL:" << message;
}

// Where SDL plays through ALSA and there is no card, ALSA itself writes a page of lines to standard error
// ("cannot find card '0'", ...); the game says what it means in one line of its own instead. ALSA is SDL's
// to load, so its handler is set only once SDL has taken ALSA, and nothing is loaded for it.
void ignoreAlsa(const char *, int, const char *, int, const char *, ...) {}

void quietAlsaUnderSdl(const SdlApi &api) {
    const char *driver = api.GetCurrentAudioDriver();
    if (!driver || std::string_view(driver) != "alsa") return;
    void *alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsa);
    ::dlclose(alsa);  // only the count taken here: SDL keeps it loaded
}

constexpr int index(Sdl::Part part) {
    return part == Sdl::Part::Audio ? 0 : 1;
}

constexpr Uint32 flags(Sdl::Part part) {
    return part == Sdl::Part::Audio ? SDL_INIT_AUDIO : SDL_INIT_GAMECONTROLLER;
}

}  // namespace

Sdl::Sdl(const char *name) : name_(name) {}

Sdl::~Sdl() {
    shutdown();
}

const SdlApi *Sdl::load() {
    if (state_ != State::Untried) return loaded();
    void *library = ::dlopen(name_, RTLD_NOW | RTLD_LOCAL);
    SdlApi a{};
#define ZINTRA_RESOLVE(f) resolve(library, "SDL_" #f, a.f)
    const bool found = library && ZINTRA_RESOLVE(SetHint) && ZINTRA_RESOLVE(SetHintWithPriority) &&
                       ZINTRA_RESOLVE(ResetHint) && ZINTRA_RESOLVE(GetError) &&
                       ZINTRA_RESOLVE(LogSetOutputFunction) && ZINTRA_RESOLVE(InitSubSystem) &&
                       ZINTRA_RESOLVE(QuitSubSystem) && ZINTRA_RESOLVE(WasInit) && ZINTRA_RESOLVE(Quit) &&
                       ZINTRA_RESOLVE(PumpEvents) && ZINTRA_RESOLVE(PeepEvents) &&
                       ZINTRA_RESOLVE(NumJoysticks) && ZINTRA_RESOLVE(IsGameController) &&
                       ZINTRA_RESOLVE(JoystickGetDeviceInstanceID) && ZINTRA_RESOLVE(GameControllerOpen) &&
                       ZINTRA_RESOLVE(GameControllerClose) && ZINTRA_RESOLVE(OpenAudioDevice) &&
                       ZINTRA_RESOLVE(CloseAudioDevice) && ZINTRA_RESOLVE(PauseAudioDevice) &&
                       ZINTRA_RESOLVE(GetCurrentAudioDriver) && ZINTRA_RESOLVE(SetThreadPriority) &&
                       ZINTRA_RESOLVE(LinuxSetThreadPriorityAndPolicy) && ZINTRA_RESOLVE(RWFromConstMem) &&
                       ZINTRA_RESOLVE(LoadWAV_RW) && ZINTRA_RESOLVE(FreeWAV) &&
                       ZINTRA_RESOLVE(NewAudioStream) && ZINTRA_RESOLVE(AudioStreamPut) &&
                       ZINTRA_RESOLVE(AudioStreamFlush) && ZINTRA_RESOLVE(AudioStreamAvailable) &&
                       ZINTRA_RESOLVE(AudioStreamGet) && ZINTRA_RESOLVE(FreeAudioStream);
#undef ZINTRA_RESOLVE
    if (!found) {
        // The library stays loaded where it was: some other part of the process may hold it too.
        state_ = State::Missing;
        const char *why = ::dlerror();
        qCWarning(logSound).noquote()
            << QStringLiteral(
                   "SDL's library could not be loaded (%1); the game goes on without "
                   "sound and without controllers.")
                   .arg(QString::fromLocal8Bit(why && *why ? why : name_));
        return nullptr;
    }
    api_ = a;
    state_ = State::Ready;
    loadingThread = std::this_thread::get_id();
    api_.LogSetOutputFunction(sdlMessage, nullptr);
    // Before any part starts: SIGINT and SIGTERM stay the process's, to end it as always.
    api_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL has no window of its own here, so it would otherwise take every controller event as one for a
    // window in the background and drop it.
    api_.SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // How the desktop's sound server shows the game's stream.
    api_.SetHint(SDL_HINT_APP_NAME, "Zintra");
    api_.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Zintra");
    api_.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    // A wave file plays every whole frame it holds, and a compressed one no more than its fact block counts.
    api_.SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
    api_.SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    // The end comes with the application object, while the windows' timers and threads are still known;
    // without one, with this object.
    if (this == &sdl() && QCoreApplication::instance()) qAddPostRoutine([] { sdl().shutdown(); });
    return &api_;
}

bool Sdl::start(Part part) {
    if (up_[index(part)]) return true;
    if (unavailable(part) || !load()) return false;
    up_[index(part)] = api_.InitSubSystem(flags(part)) == 0;
    failed_[index(part)] = !up_[index(part)];
    if (part == Part::Audio && up_[index(part)]) quietAlsaUnderSdl(api_);
    return up_[index(part)];
}

void Sdl::stop(Part part) {
    if (part != Part::Audio || !up_[index(part)]) return;
    api_.QuitSubSystem(flags(part));
    up_[index(part)] = false;
}

bool Sdl::isUp(Part part) const {
    return up_[index(part)];
}

bool Sdl::unavailable(Part part) const {
    return missing() || state_ == State::Ended || (part == Part::Controllers && failed_[index(part)]);
}

void Sdl::setCloser(Part part, void (*close)()) {
    closer_[index(part)] = close;
}

void Sdl::shutdown() {
    if (state_ != State::Ready) return;
    for (const Part part : {Part::Audio, Part::Controllers}) {
        if (!up_[index(part)]) continue;
        if (closer_[index(part)]) closer_[index(part)]();
        api_.QuitSubSystem(flags(part));
        up_[index(part)] = false;
    }
    if (api_.WasInit(SDL_INIT_EVERYTHING) == 0) api_.Quit();
    state_ = State::Ended;
}

Sdl &sdl() {
    static Sdl library("libSDL2-2.0.so.0");
    return library;
}

}  // namespace platform
