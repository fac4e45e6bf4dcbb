#pragma once

// The signals that ask the program to end (SIGTERM: a logout, a shutdown, kill; SIGINT: Ctrl+C; SIGHUP: the
// terminal or the session gone) are answered in the main thread's event loop. The handler only writes the
// signal's number into a pipe, which a socket notifier reads: nothing else runs inside the handler, so a
// signal never meets a save half done or a window half changed, and the program ends from its event loop
// as its own exit does. A signal ignored when the program started (nohup) stays ignored.

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace platform {

class EndSignals {
  public:
    // Takes the three signals for as long as the object lives; `onSignal` runs in the event loop for each
    // one that came. One such object in the process at a time.
    explicit EndSignals(std::function<void(int signal)> onSignal);
    ~EndSignals();
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

    // Whether one of the signals has been answered yet.
    bool came() const { return came_; }

  private:
    void read();

    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool came_ = false;
};

}  // namespace platform
