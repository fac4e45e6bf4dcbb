// The match as a value: what a copy costs (a rollback keeps one per tick), one step run from a value, and
// the checksum network play compares.

#include "bench/rally.h"
#include "bench/with_windows.h"
#include "match/courtwindow.h"
#include "rules/match.h"
#include "tests/fixture.h"

#include <benchmark/benchmark.h>

namespace {

Match rallyValue() {
    startRally(courtWindow());
    Match m = played();
    m.waitsInTicks = true;
    // The court's stopped timer is the value's own now, and with waits counted in ticks a stopped timer
    // holds every tick: the value's timer runs, so that each step plays a whole tick.
    m.interval = 1;
    return m;
}

void keepRallyGoing(Match &m) {
    if (m.ball.Top < 60 || m.ball.Top > 540) m.ballDY = -m.ballDY;
    if (m.sides[0].racketRight.Left <= -24 || m.sides[0].racketRight.Left >= 488)
        m.sides[0].dx = -m.sides[0].dx;
    if (m.sides[1].racketRight.Left <= -24 || m.sides[1].racketRight.Left >= 488)
        m.sides[1].dx = -m.sides[1].dx;
}

void BM_CopyMatch(benchmark::State &state) {
    const Match from = rallyValue();
    Match to;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&from);
        to = from;
        benchmark::DoNotOptimize(&to);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(sizeof(Match));
}
BENCHMARK(BM_CopyMatch);

void BM_StepMatch(benchmark::State &state) {
    Match m = rallyValue();
    const net::TickInput none;
    for (auto _ : state) {
        stepMatch(m, none);
        keepRallyGoing(m);
        benchmark::DoNotOptimize(m.ball.Top);
    }
}
BENCHMARK(BM_StepMatch);

void BM_MatchChecksum(benchmark::State &state) {
    const Match m = rallyValue();
    for (auto _ : state) benchmark::DoNotOptimize(matchChecksum(m));
}
BENCHMARK(BM_MatchChecksum);

}  // namespace

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
