#include "platform/core/timer.h"

#include "platform/core/log.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

namespace platform {

namespace {

constexpr qint64 kNsPerMs = 1'000'000;
constexpr qint64 kNsPerS = 1'000'000'000;

timespec toTimespec(qint64 ns) {
    return timespec{time_t(ns / kNsPerS), long(ns % kNsPerS)};
}

}  // namespace

qint64 monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * kNsPerS + ts.tv_nsec;
}

Timer::Timer(std::function<void()> onTimer, int interval, QObject *parent)
    : QObject(parent), onTimer_(std::move(onTimer)) {
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { fired(); });
    } else {
        // Few descriptors left (ulimit -n) is no reason to leave the player without a game.
        static bool told = false;
        if (!std::exchange(told, true))
            qCWarning(
                logFiles,
                "timerfd_create: %s: the game's clock runs on the event loop's timers, a tick now and then "
                "up to a millisecond late",
                std::strerror(errno));
        fallback_ = new QTimer(this);
        fallback_->setSingleShot(true);
        fallback_->setTimerType(Qt::PreciseTimer);
        connect(fallback_, &QTimer::timeout, this, [this] { fallbackFired(); });
    }
    setInterval(interval);
}

Timer::~Timer() {
    delete notifier_;
    delete fallback_;
    if (fd_ >= 0) close(fd_);
}

qint64 Timer::periodNs() const {
    return std::max(interval_, kTickPeriodMs) * kNsPerMs;
}

void Timer::fired() {
    std::uint64_t expirations = 0;
    if (read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0 || !armed_)
        return;
    ticked(qint64(expirations));
}

void Timer::fallbackFired() {
    if (!armed_) return;
    const qint64 now = monotonicNs();
    // The event loop may wake a little before the tick is due on the finer clock.
    if (now < nextDueNs_) return startFallback(nextDueNs_);
    const qint64 expirations = (now - nextDueNs_) / periodNs() + 1;
    startFallback(nextDueNs_ + expirations * periodNs());
    ticked(expirations);
}

void Timer::ticked(qint64 expirations) {
    // Late by more than a period, the timer still fires once, and the schedule stays on its grid.
    lastDueNs_ = nextDueNs_ + (expirations - 1) * periodNs();
    nextDueNs_ = lastDueNs_ + periodNs();
    onTimer_();
}

void Timer::startFallback(qint64 dueNs) {
    const qint64 leftNs = std::max<qint64>(dueNs - monotonicNs(), 0);
    fallback_->start(int((leftNs + kNsPerMs - 1) / kNsPerMs));
}

void Timer::arm(qint64 dueNs) {
    nextDueNs_ = dueNs;
    armed_ = true;
    if (fallback_) return startFallback(dueNs);
    itimerspec when{};
    when.it_value = toTimespec(std::max<qint64>(dueNs, 1));
    when.it_interval = toTimespec(periodNs());
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void Timer::disarm() {
    armed_ = false;
    if (fallback_) return fallback_->stop();
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
    // A tick that fell due but was not yet read is dropped with the rest.
    std::uint64_t pending = 0;
    [[maybe_unused]] const ssize_t n = read(fd_, &pending, sizeof pending);
}

void Timer::setInterval(int ms) {
    if (ms == interval_) return;
    // The ticks slept through must be counted with the old period, so waking comes before the new
    // interval.
    wake();
    interval_ = ms;
    if (holds_ > 0) {
        heldLeftNs_ = ms > 0 ? periodNs() : -1;
        return;
    }
    if (ms <= 0) {
        disarm();
        return;
    }
    lastDueNs_ = monotonicNs();
    arm(lastDueNs_ + periodNs());
}

void Timer::sleep(std::function<void(qint64)> onMissed) {
    if (sleeping_ || !armed_) return;
    disarm();
    sleeping_ = true;
    onMissed_ = std::move(onMissed);
}

void Timer::wake() {
    if (!sleeping_) return;
    sleeping_ = false;
    const qint64 period = periodNs();
    // Last due at 100 ms, period 15, now 148: three ticks missed, last due 145, next at 160.
    const qint64 missed = (monotonicNs() - lastDueNs_) / period;
    // The schedule goes on from the last tick that fell due while asleep.
    lastDueNs_ += missed * period;
    arm(lastDueNs_ + period);
    auto onMissed = std::move(onMissed_);
    onMissed_ = nullptr;
    if (onMissed && missed > 0) onMissed(missed);
}

void Timer::hold() {
    if (holds_++ > 0) return;
    wake();
    heldLeftNs_ = armed_ ? std::max<qint64>(nextDueNs_ - monotonicNs(), 0) : -1;
    disarm();
}

void Timer::release() {
    if (holds_ == 0 || --holds_ > 0 || heldLeftNs_ < 0) return;
    // The rest of the held period first, then the interval as always.
    const qint64 now = monotonicNs();
    // With 4 ms left of a 15 ms period at 200, the next tick is at 204 and the last counts as 189.
    lastDueNs_ = now + heldLeftNs_ - periodNs();
    arm(now + heldLeftNs_);
}

}  // namespace platform
