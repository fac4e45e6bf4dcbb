#pragma once

#include "platform/core/tickperiod.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>

namespace platform {

// The system's monotonic clock (CLOCK_MONOTONIC), which never goes back nor jumps with the wall clock: the
// one clock of the game's timings.
qint64 monotonicNs();
inline qint64 monotonicMs() {
    return monotonicNs() / 1'000'000;
}

// A timer with the old meaning of its interval: 0 stops it, anything else runs it, at no less than
// the tick period. Setting the interval it already has changes nothing, so a running period is not
// restarted; setting another one starts the new period from now.
//
// A running timer may also sleep: its owner knows that the coming ticks would change nothing that can be
// seen, so the clock stops while the timer still counts as running with its interval. Waking restarts the
// clock on the schedule it kept (the next tick comes when it would have come) and hands the owner the
// number of ticks that fell due meanwhile, so that it can account for them. Changing the interval wakes the
// timer first.
//
// The clock is the kernel's own periodic timer, read through the event loop: its ticks fall on a fixed
// grid to the nanosecond, where the event loop's timers wake on whole milliseconds and so come up to one
// late, which the next tick then makes up. Where the system has no file descriptor left for it, the timer
// keeps the same grid on the event loop's timers, and says so once on standard error: the game plays on,
// a tick now and then up to a millisecond late.
class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(std::function<void()> onTimer, int interval, QObject *parent = nullptr);
    ~Timer() override;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool isRunning() const { return armed_ || sleeping_ || (holds_ > 0 && heldLeftNs_ >= 0); }

    // Stops the clock of a running timer until wake(); `onMissed` gets the ticks that fell due meanwhile.
    void sleep(std::function<void(qint64 missedTicks)> onMissed);
    void wake();
    bool isSleeping() const { return sleeping_; }

    // Holding stops the clock while the program waits on the user (an error box): at the release the period
    // under way goes on from where it was held. Holds nest. An interval set while held starts its period
    // at the release.
    void hold();
    void release();
    bool isHeld() const { return holds_ > 0; }

  private:
    qint64 periodNs() const;
    void fired();
    void fallbackFired();
    void ticked(qint64 expirations);
    void startFallback(qint64 dueNs);
    void arm(qint64 dueNs);  // the next tick at dueNs on the monotonic clock, then one every period
    void disarm();

    std::function<void()> onTimer_;
    std::function<void(qint64)> onMissed_;
    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *fallback_ = nullptr;  // in place of the kernel's timer where none could be had
    bool armed_ = false;
    qint64 lastDueNs_ = 0;  // the tick that last fell due, or the start of the period
    qint64 nextDueNs_ = 0;  // while armed: the tick to come
    int interval_ = 0;
    bool sleeping_ = false;
    int holds_ = 0;
    qint64 heldLeftNs_ = -1;  // what was left of the period under way when held; -1 when it was stopped
};

}  // namespace platform
