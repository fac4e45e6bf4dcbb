#include "platform/input/keyrepeat.h"

#include "platform/core/timer.h"

#include <algorithm>

namespace platform {

namespace {

// Where the system does not say how it repeats (a controller's stick off X): the X server's own defaults.
constexpr RepeatFigures kUsualFigures{};

}  // namespace

KeyRepeat::KeyRepeat(Deliver deliver, Clock clock) : deliver_(std::move(deliver)) {
    setClock(std::move(clock));
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

void KeyRepeat::setFigures(std::optional<RepeatFigures> figures) {
    figures_ = figures;
}

void KeyRepeat::setClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock(monotonicMs);
}

void KeyRepeat::press(std::uint32_t key, AnsiChar c, bool repeats) {
    if (isHeld(key)) return;
    const RepeatFigures &f = figures_ ? *figures_ : kUsualFigures;
    // Held before it is delivered: the character may end the match's focus, which lets every key go.
    held_.push_back(Held{key, c, repeats && f.on, clock_() + f.delayMs});
    schedule();
    deliver_(c);
}

void KeyRepeat::release(std::uint32_t key) {
    const auto it = std::find_if(held_.begin(), held_.end(), [key](const Held &h) { return h.key == key; });
    if (it == held_.end()) return;
    held_.erase(it);
    schedule();
}

void KeyRepeat::releaseAll() {
    held_.clear();
    timer_.stop();
}

void KeyRepeat::type(AnsiChar c) {
    deliver_(c);
}

bool KeyRepeat::isHeld(std::uint32_t key) const {
    return std::any_of(held_.begin(), held_.end(), [key](const Held &h) { return h.key == key; });
}

void KeyRepeat::fire() {
    const std::int64_t now = clock_();
    const std::int64_t interval = std::max(1, (figures_ ? *figures_ : kUsualFigures).intervalMs);
    // A delivery may release keys or all of them, so the list is searched anew after each one.
    for (;;) {
        const auto it = std::find_if(held_.begin(), held_.end(),
                                     [now](const Held &h) { return h.repeats && h.due <= now; });
        if (it == held_.end()) break;
        // Late by more than an interval (a busy moment): repeats are dropped, never sent in a burst.
        it->due += interval;
        if (it->due <= now) it->due = now + interval;
        const AnsiChar c = it->c;
        deliver_(c);
    }
    schedule();
}

void KeyRepeat::schedule() {
    std::optional<std::int64_t> next;
    for (const Held &h : held_)
        if (h.repeats) next = next ? std::min(*next, h.due) : h.due;
    if (!next) {
        timer_.stop();
        return;
    }
    timer_.start(int(std::clamp<std::int64_t>(*next - clock_(), 0, 60'000)));
}

}  // namespace platform
