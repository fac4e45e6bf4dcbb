// The tick's steadiness and cost in a running rally, on the real timer and the real event loop: the court
// shown, the ball crossing it and both figures walking. The times are those at which the court's timer
// fires, seen as the event that wakes it. Prints the period's percentiles over 1,000 ticks and the main
// thread's CPU from one tick to the next: the tick, its repaint and whatever else the event loop did. Run
// from the build directory; under Xvfb it paints through the X server, otherwise offscreen. With "2" the
// court is painted at 2x, with "full" full screen (run it on a 1920 x 1080 screen); without, at 1x.

#include "tests/fixture.h"
#include "app/titlewindow.h"
#include "app/windows.h"
#include "bench/rally.h"
#include "match/courtwindow.h"
#include "platform/ui/display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <future>
#include <vector>

namespace {

constexpr int kTicks = 1000;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The floor: a thread that does nothing but sleep to the same 15 ms grid, beside the game, so that both
// meet the same load. What it misses by is the machine's, not the game's.
std::vector<qint64> sleepToTheGrid(int ticks) {
    std::vector<qint64> at;
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    for (int i = 0; i <= ticks; ++i) {
        due.tv_nsec += platform::kTickPeriodMs * 1'000'000L;
        if (due.tv_nsec >= 1'000'000'000L) {
            due.tv_nsec -= 1'000'000'000L;
            ++due.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        at.push_back(qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
    }
    return at;
}

std::vector<double> sortedPeriods(const std::vector<qint64> &at) {
    std::vector<double> periods;
    for (std::size_t i = 1; i < at.size(); ++i) periods.push_back(double(at[i] - at[i - 1]) / 1e6);
    std::sort(periods.begin(), periods.end());
    return periods;
}

double percentile(const std::vector<double> &sorted, double p) {
    return sorted[std::size_t(p * double(sorted.size() - 1))];
}

class TickWatch : public QObject {
  public:
    std::vector<qint64> at;  // ns since start
    QElapsedTimer clock;
    std::vector<double> cpu;      // the main thread's CPU time at each tick, ms
    std::vector<double> tickCpu;  // the CPU time of each tick with its repaint, ms
    QObject *tick = nullptr;

  protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == tick && e->type() == QEvent::SockAct) {
            at.push_back(clock.nsecsElapsed());
            cpu.push_back(threadCpuMs());
            if (int(at.size()) == kTicks + 1) QCoreApplication::quit();
            // Keep the rally going: the ball turns before an end line, the figures at the sides.
            Match &c = played();
            if (c.ball.Top < 60 || c.ball.Top > 540) c.ballDY = -c.ballDY;
            if (c.sides[0].racketRight.Left <= -24 || c.sides[0].racketRight.Left >= 488) c.sides[0].dx = -c.sides[0].dx;
            if (c.sides[1].racketRight.Left <= -24 || c.sides[1].racketRight.Left >= 488) c.sides[1].dx = -c.sides[1].dx;
            // The tick itself, which paints its frame and sends it before it returns.
            const double before = threadCpuMs();
            o->event(e);
            tickCpu.push_back(threadCpuMs() - before);
            return true;
        }
        return false;
    }
};

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::paintOverTheConnection();  // as the game does
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    createWindows();
    played().bot = false;
    courtWindow().show();
    const QByteArray size = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (size == "2") courtWindow().placeAt({2, QRect(court::kCourtPlace * 2, court::kCourtSize * 2)});
    if (size == "full") courtWindow().setFullScreen(true);
    CourtWindow &c = courtWindow();
    startRally(c);
    c.local().setInterval(1);  // and now on the real timer
    TickWatch watch;
    watch.clock.start();
    watch.tick = c.timer.findChild<QSocketNotifier *>();
    watch.tick->installEventFilter(&watch);
    auto floor = std::async(std::launch::async, sleepToTheGrid, kTicks);
    QApplication::exec();
    const std::vector<double> periods = sortedPeriods(watch.at);
    const std::vector<double> floorPeriods = sortedPeriods(floor.get());
    std::printf("scale %.3f court %d x %d\n", c.view().scale, c.view().courtRect().width(),
                c.view().courtRect().height());
    std::printf("ticks %zu\n", periods.size());
    std::printf("period_ms_p1 %.3f\nperiod_ms_p50 %.3f\nperiod_ms_p99 %.3f\nperiod_ms_max %.3f\n",
                percentile(periods, 0.01), percentile(periods, 0.5), percentile(periods, 0.99),
                periods.back());
    std::printf("floor_period_ms_p50 %.3f\nfloor_period_ms_p99 %.3f\nfloor_period_ms_max %.3f\n",
                percentile(floorPeriods, 0.5), percentile(floorPeriods, 0.99), floorPeriods.back());
    // From one tick to the next: the tick, its repaint and everything the event loop did between.
    std::vector<double> cost;
    for (std::size_t i = 1; i < watch.cpu.size(); ++i) cost.push_back(watch.cpu[i] - watch.cpu[i - 1]);
    std::sort(cost.begin(), cost.end());
    std::sort(watch.tickCpu.begin(), watch.tickCpu.end());
    std::printf("cpu_ms_tick_and_its_repaint_median %.4f\n", percentile(watch.tickCpu, 0.5));
    std::printf("cpu_ms_tick_and_its_repaint_p99 %.4f\n", percentile(watch.tickCpu, 0.99));
    std::printf("cpu_ms_per_tick_with_repaint_median %.4f\n", percentile(cost, 0.5));
    std::printf("cpu_ms_per_tick_with_repaint_p99 %.4f\n", percentile(cost, 0.99));
    destroyWindows();
    return 0;
}
