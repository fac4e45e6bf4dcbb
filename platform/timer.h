#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// The game's tick period: any interval shorter than this runs at this period.
inline constexpr int kTickPeriodMs = 15;

// A timer with the old meaning of its interval: 0 stops it, anything else runs it, at no less than
// the tick period. Setting the interval it already has changes nothing, so a running period is not
// restarted; setting another one starts the new period from now.
//
// A running timer may also sleep: its owner knows that the coming ticks would change nothing that can be
// seen, so the clock stops while the timer still counts as running with its interval. Waking restarts the
// clock on the schedule it kept (the next tick comes when it would have come) and hands the owner the
// number of ticks that fell due meanwhile, so that it can account for them. Changing the interval wakes the
// timer first.
class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(std::function<void()> onTimer, int interval, QObject *parent = nullptr);

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool isRunning() const { return qt_.isActive() || sleeping_ || (holds_ > 0 && heldLeftMs_ >= 0); }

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
    qint64 periodMs() const;

    std::function<void()> onTimer_;
    std::function<void(qint64)> onMissed_;
    QTimer qt_;
    QElapsedTimer clock_;
    qint64 lastDueNs_ = 0;  // on clock_: the tick that last fell due, or the start of the period
    int interval_ = 0;
    bool sleeping_ = false;
    bool rephase_ = false;  // the clock runs a shortened first period after waking or a release
    int holds_ = 0;
    int heldLeftMs_ = -1;  // what was left of the period under way when held; -1 when it was stopped
};

}  // namespace platform
