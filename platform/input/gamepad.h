#pragma once

// Game controllers as a second keyboard: a controller delivers the characters of its player's bindings
// into the same path as the keys. The first controller belongs to player 1, the second to player 2.

#include "platform/input/keyrepeat.h"
#include "platform/text/cp1251.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct _SDL_GameController;
union SDL_Event;

namespace platform {

// The bindings a controller plays with.
struct PadBindings {
    AnsiChar up, down, left, right, stop, hit, mirror, spinLeft, spinRight;
};

class Gamepads {
  public:
    // bindings(player) gives that player's bindings, or nothing while the player is not one of the
    // people at the controls (player 2 against the bot): that controller is then ignored.
    using Bindings = std::function<std::optional<PadBindings>(int player)>;

    Gamepads(KeyRepeat &keys, Bindings bindings);
    ~Gamepads();
    Gamepads(const Gamepads &) = delete;
    Gamepads &operator=(const Gamepads &) = delete;

    // The court is shown: controllers are read from now on. SDL's controller support starts the first time
    // (loading SDL, where the match has not loaded it yet for its sound).
    void start();
    // The court is hidden: no more reading, so nothing wakes the program.
    void stop();
    // Reads what the controllers did since the last time and delivers it.
    void poll();

    // SDL's controller support is up.
    bool available() const;
    // The controllers playing, at most one per player.
    int connected() const;
    bool polling() const { return timer_.isActive(); }

  private:
    struct Pad {
        _SDL_GameController *controller = nullptr;
        std::int32_t id = -1;  // SDL's instance id
        bool dpad[4] = {};     // up, down, left, right
        int stickX = 0;        // the left stick's direction, with hysteresis
        int stickY = 0;
        int across = 0;  // the direction delivered: -1 left, 0 stopped, 1 right
        int along = 0;   // -1 up, 0 still, 1 down
    };
    static constexpr int kPlayers = 2;

    bool open();
    void takeAsTheyAre();
    void handle(const SDL_Event &event, bool quiet);
    void added(int deviceIndex);
    void removed(std::int32_t id);
    void pressed(int player, int button);
    void moved(int player, bool quiet);
    void fillFreeSlots();
    void payStops();
    int playerOf(std::int32_t id) const;
    void reschedule();

    KeyRepeat &keys_;
    Bindings bindings_;
    std::array<Pad, kPlayers> pads_{};
    std::array<bool, kPlayers> stopOwed_{};  // a controller pulled out while the court was hidden
    std::vector<std::int32_t> refused_;      // controllers SDL could not open, said once each
    bool shown_ = false;
    bool inPoll_ = false;
    QTimer timer_;
};

}  // namespace platform
