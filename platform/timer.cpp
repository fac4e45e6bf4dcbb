#include "platform/timer.h"

#include <algorithm>

namespace platform {

Timer::Timer(std::function<void()> onTimer, int interval, QObject *parent)
    : QObject(parent), onTimer_(std::move(onTimer)) {
    qt_.setTimerType(Qt::PreciseTimer);
    connect(&qt_, &QTimer::timeout, this, [this] { onTimer_(); });
    setInterval(interval);
}

void Timer::setInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (ms <= 0)
        qt_.stop();
    else
        qt_.start(std::max(ms, kTickPeriodMs));
}

}  // namespace platform
