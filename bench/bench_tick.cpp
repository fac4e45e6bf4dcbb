// What a tick costs: the game step alone, the step with the repaint of what it changed, and a whole repaint.

#include "tests/fixture.h"
#include "app/titlewindow.h"
#include "app/windows.h"
#include "bench/rally.h"
#include "bench/with_windows.h"
#include "match/courtwindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A rally in full flight: the ball crossing the court, both figures walking, no point ever scored.
void keepRallyGoing(CourtWindow &court) {
    Match &m = court.local().value();
    if (m.ball.Top < 60 || m.ball.Top > 540) m.ballDY = -m.ballDY;
    for (Side &side : m.sides)
        if (side.racketRight.Left <= -24 || side.racketRight.Left >= 488) side.dx = -side.dx;
}

void BM_Tick(benchmark::State &state) {
    startRally(courtWindow());
    for (auto _ : state) {
        courtWindow().timerTick();
        keepRallyGoing(courtWindow());
    }
}
BENCHMARK(BM_Tick);

// The tick and the repaint it asks for, painted by Qt into the window's offscreen backing store.
void BM_TickWithRepaint(benchmark::State &state) {
    courtWindow().show();
    startRally(courtWindow());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        courtWindow().timerTick();
        keepRallyGoing(courtWindow());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TickWithRepaint);

// The same at a larger court: painted at 2x, and full screen on a 1920 x 1080 screen. The match runs in its
// own pixels either way; only the painting and the rectangles it repaints grow.
void BM_TickWithRepaintScaled(benchmark::State &state) {
    const bool fullScreen = state.range(0) == 0;
    courtWindow().show();
    if (fullScreen)
        courtWindow().setFullScreen(true);
    else
        courtWindow().placeAt({2, QRect(court::kCourtPlace * 2, court::kCourtSize * 2)});
    startRally(courtWindow());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        courtWindow().timerTick();
        keepRallyGoing(courtWindow());
        QCoreApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("scale %1, court %2 x %3")
                       .arg(courtWindow().view().scale, 0, 'f', 3)
                       .arg(courtWindow().view().courtRect().width())
                       .arg(courtWindow().view().courtRect().height())
                       .toStdString());
    courtWindow().setFullScreen(false);
    courtWindow().placeAt({1, QRect(court::kCourtPlace, court::kCourtSize)});
    QCoreApplication::processEvents();
}
BENCHMARK(BM_TickWithRepaintScaled)->ArgName("fullscreen_1920x1080_or_2x")->Arg(2)->Arg(0);

// For comparison: the whole court painted again.
void BM_FullRepaint(benchmark::State &state) {
    courtWindow().show();
    startRally(courtWindow());
    for (auto _ : state) courtWindow().repaint();
}
BENCHMARK(BM_FullRepaint);

}  // namespace

int main(int argc, char **argv) {
    // A screen of 1920 x 1080 for the full-screen court.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    return runWithWindows(argc, argv, "offscreen:configfile=" + config.toUtf8());
}
