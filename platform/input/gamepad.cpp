#include "platform/input/gamepad.h"

#include "platform/core/log.h"
#include "platform/core/timer.h"
#include "platform/input/heldkeys.h"
#include "platform/sdl/sdl.h"

#include <algorithm>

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

// SDL's functions; asked for only once the controller support is up.
const SdlApi &api() {
    return *sdl().loaded();
}

bool supportUp() {
    return sdl().isUp(Sdl::Part::Controllers);
}

}  // namespace

Gamepads::Gamepads(KeyRepeat &keys, Bindings bindings) : keys_(keys), bindings_(std::move(bindings)) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
}

// Once SDL has ended (at exit), it has closed every controller itself.
Gamepads::~Gamepads() {
    if (!supportUp()) return;
    for (Pad &pad : pads_)
        if (pad.controller) api().GameControllerClose(pad.controller);
}

bool Gamepads::available() const {
    return supportUp();
}

void Gamepads::start() {
    shown_ = true;
    if (open()) takeAsTheyAre();
    reschedule();
}

bool Gamepads::open() {
    Sdl &s = sdl();
    if (s.isUp(Sdl::Part::Controllers)) return true;
    if (s.unavailable(Sdl::Part::Controllers)) return false;
    if (s.start(Sdl::Part::Controllers)) return true;
    if (const SdlApi *a = s.loaded())
        qCWarning(logInput).noquote()
            << QStringLiteral("the game controllers could not be started (%1); the keyboard plays alone.")
                   .arg(QString::fromUtf8(a->GetError()));
    return false;
}

// What the controllers did while the court was hidden is old news: they are taken as they are now.
void Gamepads::takeAsTheyAre() {
    inPoll_ = true;
    api().PumpEvents();
    SDL_Event event;
    while (api().PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event, true);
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
    if (inPoll_ || !supportUp()) return;
    inPoll_ = true;
    api().PumpEvents();
    SDL_Event event;
    // A character may hide the court (Start pauses): what follows it is then taken quietly.
    while (api().PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle(event, !shown_);
    inPoll_ = false;
}

int Gamepads::connected() const {
    int n = 0;
    for (const Pad &pad : pads_) n += pad.controller != nullptr;
    return n;
}

void Gamepads::handle(const SDL_Event &event, bool quiet) {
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
    if (!api().IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = api().JoystickGetDeviceInstanceID(deviceIndex);
    if (playerOf(id) >= 0) return;
    for (Pad &pad : pads_) {
        if (pad.controller) continue;
        SDL_GameController *controller = api().GameControllerOpen(deviceIndex);
        if (!controller) {
            // Tried again at every free place and every plug-in: said the first time.
            if (std::find(refused_.begin(), refused_.end(), id) == refused_.end()) {
                refused_.push_back(id);
                qCWarning(logInput).noquote() << QStringLiteral("a game controller could not be opened (%1).")
                                                     .arg(QString::fromUtf8(api().GetError()));
            }
            return;
        }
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
    api().GameControllerClose(pad.controller);
    pad = Pad{};
    keys_.release(heldkey::controllerAlong(player));
    // Its player stands still, whatever the controller last said; with the court hidden, once it shows.
    stopOwed_[std::size_t(player)] = true;
    if (shown_) payStops();
    fillFreeSlots();
    reschedule();
}

// A controller waiting beyond the first two takes the place that came free.
void Gamepads::fillFreeSlots() {
    for (int i = 0; i < api().NumJoysticks() && connected() < kPlayers; ++i) added(i);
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
        keys_.release(heldkey::controllerAlong(player));
        if (along) keys_.press(heldkey::controllerAlong(player), along < 0 ? b->up : b->down);
    }
    if (acrossChanged) keys_.type(across < 0 ? b->left : across > 0 ? b->right : b->stop);
}

int Gamepads::playerOf(std::int32_t id) const {
    for (int i = 0; i < kPlayers; ++i)
        if (pads_[std::size_t(i)].controller && pads_[std::size_t(i)].id == id) return i;
    return -1;
}

// Shown, the court reads its controllers, or looks for one plugged in; hidden, or with no controller support
// to be had, nothing wakes it.
void Gamepads::reschedule() {
    if (!shown_ || !supportUp()) {
        timer_.stop();
        return;
    }
    timer_.start(connected() ? kPollMs : kLookForPadsMs);
}

}  // namespace platform
