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
    ++resumes_;
    resumePending_ = false;
    if (holds_ > 0) {
        heldLeftMs_ = ms > 0 ? std::max(ms, kTickPeriodMs) : -1;
        return;
    }
    if (ms <= 0)
        qt_.stop();
    else
        qt_.start(std::max(ms, kTickPeriodMs));
}

void Timer::hold() {
    if (holds_++ > 0) return;
    heldLeftMs_ = -1;
    if (resumePending_) {
        heldLeftMs_ = int(resumeAt_.remainingTime());
        resumePending_ = false;
        ++resumes_;
    } else if (qt_.isActive()) {
        heldLeftMs_ = qt_.remainingTime();
        qt_.stop();
    }
}

void Timer::release() {
    if (holds_ == 0 || --holds_ > 0 || heldLeftMs_ < 0) return;
    // The rest of the held period first, then the interval as always.
    const int resume = ++resumes_;
    resumePending_ = true;
    resumeAt_ = QDeadlineTimer(std::max(heldLeftMs_, 0), Qt::PreciseTimer);
    QTimer::singleShot(std::max(heldLeftMs_, 0), Qt::PreciseTimer, this, [this, resume] {
        if (resume != resumes_) return;
        resumePending_ = false;
        qt_.start(std::max(interval_, kTickPeriodMs));
        onTimer_();
    });
}

}  // namespace platform
