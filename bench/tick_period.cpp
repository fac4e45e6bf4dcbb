// The tick's steadiness and cost in a running rally, on the real timer and the real event loop: the court
// shown, the ball crossing it and both figures walking. The times are those at which the court's timer (the
// one timer of the tick period) fires. Prints the period's percentiles over 1,000 ticks and the main
// thread's CPU from one tick to the next: the tick, its repaint and whatever else the event loop did. Run
// from the build directory; under Xvfb it paints through the X server, otherwise offscreen.

#include "app/Titul.h"
#include "app/windows.h"
#include "match/Game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kTicks = 1000;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

class TickWatch : public QObject {
  public:
    std::vector<qint64> at;  // ns since start
    QElapsedTimer clock;
    std::vector<double> cpu;  // the main thread's CPU time at each tick, ms

  protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        const auto *timer = qobject_cast<QTimer *>(o);
        if (e->type() == QEvent::Timer && timer && timer->interval() == platform::kTickPeriodMs) {
            at.push_back(clock.nsecsElapsed());
            cpu.push_back(threadCpuMs());
            if (int(at.size()) == kTicks + 1) QCoreApplication::quit();
            // Keep the rally going: the ball turns before an end line, the figures at the sides.
            TForm2 &c = *Form2;
            if (c.ball.Top < 60 || c.ball.Top > 540) c.ballDY = -c.ballDY;
            if (c.p1.Left <= -24 || c.p1.Left >= 488) c.p1DX = -c.p1DX;
            if (c.p2.Left <= -24 || c.p2.Left >= 488) c.p2DX = -c.p2DX;
        }
        return false;
    }
};

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    createWindows();
    Form1->CheckBox1.Checked = false;
    Form2->show();
    TForm2 &c = *Form2;
    c.ball.Left = 100;
    c.ball.Top = 300;
    c.ballDX = 5;
    c.ballDY = -10;
    c.p1DX = 10;
    c.p2DX = -10;
    c.anm.Caption = QStringLiteral("2");
    c.Timer1.setInterval(0);
    c.Timer1.setInterval(1);
    TickWatch watch;
    watch.clock.start();
    app.installEventFilter(&watch);
    QApplication::exec();
    std::vector<double> periods;
    for (std::size_t i = 1; i < watch.at.size(); ++i)
        periods.push_back((watch.at[i] - watch.at[i - 1]) / 1e6);
    std::sort(periods.begin(), periods.end());
    const auto pct = [&](double p) { return periods[std::size_t(p * double(periods.size() - 1))]; };
    std::printf("ticks %zu\n", periods.size());
    std::printf("period_ms_p1 %.3f\nperiod_ms_p50 %.3f\nperiod_ms_p99 %.3f\nperiod_ms_max %.3f\n", pct(0.01),
                pct(0.5), pct(0.99), periods.back());
    // From one tick to the next: the tick, its repaint and everything the event loop did between.
    std::vector<double> cost;
    for (std::size_t i = 1; i < watch.cpu.size(); ++i) cost.push_back(watch.cpu[i] - watch.cpu[i - 1]);
    std::sort(cost.begin(), cost.end());
    std::printf("cpu_ms_per_tick_with_repaint_median %.4f\n", cost[cost.size() / 2]);
    std::printf("cpu_ms_per_tick_with_repaint_p99 %.4f\n", cost[std::size_t(0.99 * double(cost.size() - 1))]);
    destroyWindows();
    return 0;
}
