#include "platform/input/gamepad.h"

#include "platform/core/timer.h"
#include "platform/input/joystickdevices.h"
#include "platform/sdl/sdlapi.h"

#include <utility>

namespace platform {

namespace {

// With a controller playing it is read at the match's own pace; without one only for a controller
// plugged in, which may wait a little.
constexpr int kPollMs = kTickPeriodMs;
constexpr int kLookForPadsMs = 500;

// A stick counts as pushed past half way and as back in the middle inside a quarter, so that a stick
// resting near the edge does not flicker between the two.
constexpr int kStickOn = 16384;
constexpr int kStickOff = 8192;

int stickDirection(int previous, int value) {
    if (value <= -kStickOn) return -1;
    if (value >= kStickOn) return 1;
    if (-kStickOff < value && value < kStickOff) return 0;
    return previous;
}

enum Dpad { Up, Down, Left, Right };

const SdlApi *sdl = nullptr;  // SDL's functions, from the opening of the controller support on

// SDL's controller support, opened once for the whole run and closed at exit. (Opened again after a close
// while SDL's joystick part stays up, SDL would report every button twice.)
struct ControllerSupport {
    bool tried = false;
    bool opened = false;
    ~ControllerSupport() {
        if (!opened) return;
        sdl->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (sdl->WasInit(SDL_INIT_EVERYTHING) == 0) sdl->Quit();
    }
};

// SDL where a controller may be there: in the process already (whoever brought it may have made
// controllers of its own), or loaded once the system shows a joystick. Nothing while neither.
const SdlApi *findSdl() {
    static JoystickLookout lookout;
    SdlLibrary &library = sdlLibrary();
    if (const SdlApi *api = library.inProcess()) return api;
    if (library.missing() || !lookout.shown()) return nullptr;
    return library.load();
}

enum class Support { NotYet, Open, Unavailable };

Support openSupport() {
    static ControllerSupport support;
    if (support.tried) return support.opened ? Support::Open : Support::Unavailable;
    const SdlApi *api = findSdl();
    if (!api) return sdlLibrary().missing() ? Support::Unavailable : Support::NotYet;
    support.tried = true;
    sdl = api;
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL has no window of its own here, so it would otherwise take every controller event as one for a
    // window in the background and drop it.
    sdl->SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    support.opened = sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return support.opened ? Support::Open : Support::Unavailable;
}

}  // namespace

Gamepads::Gamepads(KeyRepeat &keys, Bindings bindings) : keys_(keys), bindings_(std::move(bindings)) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
}

Gamepads::~Gamepads() {
    for (Pad &pad : pads_)
        if (pad.controller) sdl->GameControllerClose(pad.controller);
}

void Gamepads::start() {
    shown_ = true;
    open();
    if (opened_) takeAsTheyAre();
    reschedule();
}

void Gamepads::open() {
    if (opened_ || unavailable_) return;
    const Support support = openSupport();
    opened_ = support == Support::Open;
    unavailable_ = support == Support::Unavailable;
}

// What the controllers did while the court was hidden is old news: they are taken as they are now.
void Gamepads::takeAsTheyAre() {
    inPoll_ = true;
    sdl->PumpEvents();
    SDL_Event event;
    while (sdl->PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(&event, true);
    fillFreeSlots();
    inPoll_ = false;
    payStops();
}

void Gamepads::payStops() {
    for (int player = 0; player < kPlayers; ++player) {
        if (!std::exchange(stopOwed_[std::size_t(player)], false)) continue;
        if (const auto b = bindings_(player + 1)) keys_.type(b->stop);
    }
}

void Gamepads::stop() {
    shown_ = false;
    timer_.stop();
}

void Gamepads::poll() {
    if (inPoll_) return;
    if (!opened_) {
        lookForSupport();
        return;
    }
    inPoll_ = true;
    sdl->PumpEvents();
    SDL_Event event;
    // A character may hide the court (Start pauses): what follows it is then taken quietly.
    while (sdl->PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle(&event, !shown_);
    inPoll_ = false;
}

// Without SDL each reading on the court looks for a controller that the system shows, and one that shows is
// taken at once.
void Gamepads::lookForSupport() {
    if (!shown_) return;
    open();
    if (opened_) takeAsTheyAre();
    if (opened_ || unavailable_) reschedule();
}

int Gamepads::connected() const {
    int n = 0;
    for (const Pad &pad : pads_) n += pad.controller != nullptr;
    return n;
}

void Gamepads::handle(const void *raw, bool quiet) {
    const SDL_Event &event = *static_cast<const SDL_Event *>(raw);
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            added(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int player = playerOf(event.cbutton.which);
            if (player < 0) return;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            Pad &pad = pads_[std::size_t(player)];
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    pad.dpad[Up] = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    pad.dpad[Down] = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    pad.dpad[Left] = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    pad.dpad[Right] = down;
                    break;
                default:
                    if (down && !quiet) pressed(player, event.cbutton.button);
                    return;
            }
            moved(player, quiet);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int player = playerOf(event.caxis.which);
            if (player < 0) return;
            Pad &pad = pads_[std::size_t(player)];
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad.stickX = stickDirection(pad.stickX, event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad.stickY = stickDirection(pad.stickY, event.caxis.value);
            else
                return;
            moved(player, quiet);
            return;
        }
        default:
            return;  // nothing else is ours to read
    }
}

void Gamepads::added(int deviceIndex) {
    if (!sdl->IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = sdl->JoystickGetDeviceInstanceID(deviceIndex);
    if (playerOf(id) >= 0) return;
    for (Pad &pad : pads_) {
        if (pad.controller) continue;
        SDL_GameController *controller = sdl->GameControllerOpen(deviceIndex);
        if (!controller) return;
        pad = Pad{};
        pad.controller = controller;
        pad.id = id;
        reschedule();
        return;
    }
}

void Gamepads::removed(std::int32_t id) {
    const int player = playerOf(id);
    if (player < 0) return;
    Pad &pad = pads_[std::size_t(player)];
    sdl->GameControllerClose(pad.controller);
    pad = Pad{};
    keys_.release(alongKey(player));
    // Its player stands still, whatever the controller last said; with the court hidden, once it shows.
    stopOwed_[std::size_t(player)] = true;
    if (shown_) payStops();
    fillFreeSlots();
    reschedule();
}

// A controller waiting beyond the first two takes the place that came free.
void Gamepads::fillFreeSlots() {
    for (int i = 0; i < sdl->NumJoysticks() && connected() < kPlayers; ++i) added(i);
}

void Gamepads::pressed(int player, int button) {
    const auto b = bindings_(player + 1);
    if (!b) return;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            keys_.type(b->hit);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            keys_.type(b->mirror);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            keys_.type(b->spinLeft);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            keys_.type(b->spinRight);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            keys_.type(27);  // the pause, as Escape
            break;
        default:
            break;
    }
}

// The D-pad wins over the stick; left and right together, or up and down, cancel out.
void Gamepads::moved(int player, bool quiet) {
    Pad &pad = pads_[std::size_t(player)];
    int across = int(pad.dpad[Right]) - int(pad.dpad[Left]);
    if (!across) across = pad.stickX;
    int along = int(pad.dpad[Down]) - int(pad.dpad[Up]);
    if (!along) along = pad.stickY;
    const auto b = quiet ? std::nullopt : bindings_(player + 1);
    const bool acrossChanged = across != pad.across;
    const bool alongChanged = along != pad.along;
    pad.across = across;
    pad.along = along;
    if (!b) return;
    // Up and down go through the key repeat, so a held direction steps on like a held key.
    if (alongChanged) {
        keys_.release(alongKey(player));
        if (along) keys_.press(alongKey(player), along < 0 ? b->up : b->down);
    }
    if (acrossChanged) keys_.type(across < 0 ? b->left : across > 0 ? b->right : b->stop);
}

int Gamepads::playerOf(std::int32_t id) const {
    for (int i = 0; i < kPlayers; ++i)
        if (pads_[std::size_t(i)].controller && pads_[std::size_t(i)].id == id) return i;
    return -1;
}

std::uint32_t Gamepads::alongKey(int player) const {
    return 0x4000'0000u + std::uint32_t(player);
}

// Shown, the court reads its controllers, or looks for one (through SDL once it is there, before that in
// what the system shows); hidden, or with no controller support to be had, nothing wakes it.
void Gamepads::reschedule() {
    if (!shown_ || unavailable_) {
        timer_.stop();
        return;
    }
    timer_.start(opened_ && connected() ? kPollMs : kLookForPadsMs);
}

}  // namespace platform
