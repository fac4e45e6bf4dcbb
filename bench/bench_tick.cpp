// What a tick costs: the game step alone, the step with the repaint of what it changed, and a whole repaint.

#include "app/Titul.h"
#include "app/windows.h"
#include "bench/rally.h"
#include "bench/with_windows.h"
#include "match/Game.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A rally in full flight: the ball crossing the court, both figures walking, no point ever scored.
void keepRallyGoing(TForm2 &court) {
    if (court.ball.Top < 60 || court.ball.Top > 540) court.ballDY = -court.ballDY;
    if (court.p1.Left <= -24 || court.p1.Left >= 488) court.p1DX = -court.p1DX;
    if (court.p2.Left <= -24 || court.p2.Left >= 488) court.p2DX = -court.p2DX;
}

void BM_Tick(benchmark::State &state) {
    startRally(*Form2);
    for (auto _ : state) {
        Form2->Timer1Timer();
        keepRallyGoing(*Form2);
    }
}
BENCHMARK(BM_Tick);

// The tick and the repaint it asks for, painted by Qt into the window's offscreen backing store.
void BM_TickWithRepaint(benchmark::State &state) {
    Form2->show();
    startRally(*Form2);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Form2->Timer1Timer();
        keepRallyGoing(*Form2);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TickWithRepaint);

// The same at a larger court: painted at 2x, and full screen on a 1920 x 1080 screen. The match runs in its
// own pixels either way; only the painting and the rectangles it repaints grow.
void BM_TickWithRepaintScaled(benchmark::State &state) {
    const bool fullScreen = state.range(0) == 0;
    Form2->show();
    if (fullScreen)
        Form2->setFullScreen(true);
    else
        Form2->placeAt({2, QRect(court::kCourtPlace * 2, court::kCourtSize * 2)});
    startRally(*Form2);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Form2->Timer1Timer();
        keepRallyGoing(*Form2);
        QCoreApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("scale %1, court %2 x %3")
                       .arg(Form2->view().scale, 0, 'f', 3)
                       .arg(Form2->view().courtRect().width())
                       .arg(Form2->view().courtRect().height())
                       .toStdString());
    Form2->setFullScreen(false);
    Form2->placeAt({1, QRect(court::kCourtPlace, court::kCourtSize)});
    QCoreApplication::processEvents();
}
BENCHMARK(BM_TickWithRepaintScaled)->ArgName("fullscreen_1920x1080_or_2x")->Arg(2)->Arg(0);

// For comparison: the whole court painted again.
void BM_FullRepaint(benchmark::State &state) {
    Form2->show();
    startRally(*Form2);
    for (auto _ : state) Form2->repaint();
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
