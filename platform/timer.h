#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// The game's tick period: any interval shorter than this runs at this period.
inline constexpr int kTickPeriodMs = 15;

// A timer with the old meaning of its interval: 0 stops it, anything else runs it, at no less than
// the tick period. Setting the interval it already has changes nothing, so a running period is not
// restarted; setting another one starts the new period from now.
class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(std::function<void()> onTimer, int interval, QObject *parent = nullptr);

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool isRunning() const { return qt_.isActive() || resumePending_ || (holds_ > 0 && heldLeftMs_ >= 0); }

    // Holding stops the clock while the program waits on the user (an error box): at the release the period
    // under way goes on from where it was held. Holds nest. An interval set while held starts its period
    // at the release.
    void hold();
    void release();
    bool isHeld() const { return holds_ > 0; }

  private:
    std::function<void()> onTimer_;
    QTimer qt_;
    int interval_ = 0;

    int holds_ = 0;
    int heldLeftMs_ = -1;  // what was left of the period under way when held; -1 when it was stopped
    bool resumePending_ = false;
    QDeadlineTimer resumeAt_;
    int resumes_ = 0;  // counts resumptions, so a void one does nothing when it comes
};

}  // namespace platform
