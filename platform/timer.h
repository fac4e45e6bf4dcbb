#pragma once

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
    bool isRunning() const { return qt_.isActive(); }

  private:
    std::function<void()> onTimer_;
    QTimer qt_;
    int interval_ = 0;
};

}  // namespace platform
