#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

namespace platform {

// A failed step of a handler: thrown, never caught by game code, reported by the handler's guard.
class Failure : public std::runtime_error {
  public:
    explicit Failure(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

  private:
    QString text_;
};

[[noreturn]] void fail(const QString &text);

class Timer;

// Shows the default error box: error icon, the error's text with a full stop, the application's title.
void reportFailure(const QString &text);

// Shows an error box (the error icon, one OK button). Every error box goes through here: while it is open,
// the timers of the windows whose handlers are under way wait (see holdWhileReporting).
void showErrorBox(const QString &caption, const QString &text);

// While an error box opens inside a handler of `owner`, `timer` is held, and goes on where it was when the
// box closes: the owner's match does not run on behind the box.
void holdWhileReporting(const void *owner, Timer &timer);

namespace detail {
bool isReporting(const void *owner, const char *name);
void reportCurrent(const void *owner, const char *name);

// Marks a handler of `owner` as under way for as long as it lives.
class Running {
  public:
    explicit Running(const void *owner);
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};
}  // namespace detail

// Every event handler runs through this guard: a failed step skips the rest of that handler, the error box
// reports it and the program goes on. No exception leaves the guard, so none crosses the event loop.
// While its own error box is open the same handler does not run again, so a failing timer shows one box.
template <class Body>
void guarded(const void *owner, const char *name, Body &&body) {
    if (detail::isReporting(owner, name)) return;
    const detail::Running running(owner);
    try {
        std::forward<Body>(body)();
    } catch (...) {
        detail::reportCurrent(owner, name);
    }
}

}  // namespace platform
