// What a tick costs: the game step alone, the step with the repaint of what it changed, and a whole repaint.

#include "app/Titul.h"
#include "app/windows.h"
#include "bench/rally.h"
#include "bench/with_windows.h"
#include "match/Game.h"

#include <QApplication>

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

// For comparison: the whole court painted again.
void BM_FullRepaint(benchmark::State &state) {
    Form2->show();
    startRally(*Form2);
    for (auto _ : state) Form2->repaint();
}
BENCHMARK(BM_FullRepaint);

}  // namespace

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
