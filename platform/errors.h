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

// Shows the default error box: error icon, the error's text with a full stop, the application's title.
void reportFailure(const QString &text);

namespace detail {
bool isReporting(const void *owner, const char *name);
void reportCurrent(const void *owner, const char *name);
}  // namespace detail

// Every event handler runs through this guard: a failed step skips the rest of that handler, the error box
// reports it and the program goes on. No exception leaves the guard, so none crosses the event loop.
// While its own error box is open the same handler does not run again, so a failing timer shows one box.
template <class Body>
void guarded(const void *owner, const char *name, Body &&body) {
    if (detail::isReporting(owner, name)) return;
    try {
        std::forward<Body>(body)();
    } catch (...) {
        detail::reportCurrent(owner, name);
    }
}

}  // namespace platform
