#pragma once

// One auto-repeat per held key. The X server repeats only the last key pressed, so two players holding
// keys at once would stop each other; here every held key repeats on its own, with the desktop's delay
// and interval, and a key released, or the focus lost, stops at once.

#include "platform/text/cp1251.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// How the desktop repeats a held key.
struct RepeatFigures {
    int delayMs = 660;    // from the press to the first repeat
    int intervalMs = 40;  // between repeats
    bool on = true;       // repeating at all
    // One bit per X keycode: whether that key repeats.
    std::array<std::uint8_t, 32> perKey = filledPerKey();

    bool repeats(unsigned keycode) const {
        return on && (keycode >= 256 || (perKey[keycode / 8] >> (keycode % 8) & 1));
    }
    static constexpr std::array<std::uint8_t, 32> filledPerKey() {
        std::array<std::uint8_t, 32> all{};
        for (auto &b : all) b = 0xff;
        return all;
    }
};

class KeyRepeat {
  public:
    using Deliver = std::function<void(AnsiChar)>;
    using Clock = std::function<std::int64_t()>;  // milliseconds, never going back

    explicit KeyRepeat(Deliver deliver, Clock clock = {});

    // The figures to repeat with. None: the system's keyboard repeats by itself (the last key only) and
    // only what is pressed here (a controller's stick) repeats with the usual figures.
    void setFigures(std::optional<RepeatFigures> figures);
    const std::optional<RepeatFigures> &figures() const { return figures_; }
    bool repeatsItself() const { return figures_.has_value(); }
    void setClock(Clock clock);

    // A key goes down: its character goes out at once and, while it is held, again after the delay and then
    // at every interval (unless it does not repeat). A key already held is not pressed again.
    void press(std::uint32_t key, AnsiChar c, bool repeats = true);
    void release(std::uint32_t key);
    // Every key up, as when the focus goes.
    void releaseAll();
    // One character that does not repeat.
    void type(AnsiChar c);

    // Delivers the repeats due by the clock, in the order the keys were pressed; the timer calls it.
    void fire();
    bool isHeld(std::uint32_t key) const;
    bool timerRunning() const { return timer_.isActive(); }

  private:
    struct Held {
        std::uint32_t key;
        AnsiChar c;
        bool repeats;
        std::int64_t due;  // the next repeat
    };
    void schedule();

    Deliver deliver_;
    Clock clock_;
    std::optional<RepeatFigures> figures_;
    std::vector<Held> held_;
    QTimer timer_;
};

}  // namespace platform
