/*
 * Runs a callback periodically on a QTimer, while a separate clock records when the last tick fell
 * due. That record lets wake count the ticks missed in sleep, whereas hold keeps the time left and
 * release resumes with it. Both restart with a partial period, which the next timeout turns back
 * into the full one.
 */
#include "platform/timer.h"

#include <algorithm>

namespace platform {

Timer::Timer(std::function<void()> onTimer, int interval, QObject *parent)
    : QObject(parent), onTimer_(std::move(onTimer)) {
    clock_.start();
    qt_.setTimerType(Qt::PreciseTimer);
    connect(&qt_, &QTimer::timeout, this, [this] {
        lastDueNs_ = clock_.nsecsElapsed();
        if (rephase_) {
            rephase_ = false;
            qt_.setInterval(int(periodMs()));
        }
        onTimer_();
    });
    setInterval(interval);
}

qint64 Timer::periodMs() const {
    return std::max(interval_, kTickPeriodMs);
}

void Timer::setInterval(int ms) {
    if (ms == interval_) return;
    // Must precede the change of interval_, since wake counts missed ticks by the old period.
    wake();
    interval_ = ms;
    rephase_ = false;
    if (holds_ > 0) {
        heldLeftMs_ = ms > 0 ? int(periodMs()) : -1;
        return;
    }
    if (ms <= 0) {
        qt_.stop();
        return;
    }
    qt_.start(int(periodMs()));
    lastDueNs_ = clock_.nsecsElapsed();
}

void Timer::sleep(std::function<void(qint64)> onMissed) {
    if (sleeping_ || !qt_.isActive()) return;
    qt_.stop();
    sleeping_ = true;
    onMissed_ = std::move(onMissed);
}

void Timer::wake() {
    if (!sleeping_) return;
    sleeping_ = false;
    const qint64 period = periodMs() * 1000000;
    const qint64 now = clock_.nsecsElapsed();
    const qint64 missed = (now - lastDueNs_) / period;
    // The schedule goes on from the last tick that fell due while asleep.
    lastDueNs_ += missed * period;
    // Rounded up to whole milliseconds, so the tick never aims before its due time. With a 15 ms
    // period, waking 47 ms after the last tick gives 3 missed and 13 ms to go.
    const qint64 toNextMs = (lastDueNs_ + period - now + 999999) / 1000000;
    rephase_ = toNextMs != periodMs();
    qt_.start(int(toNextMs));
    // Moved out before the call, so the callback can put the timer to sleep again with a new
    // handler.
    auto onMissed = std::move(onMissed_);
    onMissed_ = nullptr;
    if (onMissed && missed > 0) onMissed(missed);
}

void Timer::hold() {
    if (holds_++ > 0) return;
    wake();
    heldLeftMs_ = qt_.isActive() ? qt_.remainingTime() : -1;
    qt_.stop();
}

void Timer::release() {
    // Only the release matching the first hold restarts the clock, and a timer that was stopped
    // stays stopped.
    if (holds_ == 0 || --holds_ > 0 || heldLeftMs_ < 0) return;
    // The rest of the held period first, then the interval as always.
    qt_.start(std::max(heldLeftMs_, 0));
    rephase_ = true;
}

}  // namespace platform
