// What a tick costs when the names are ten million characters long (a 10 MB settings line each), beside the
// same with short names: the cost of a tick must not depend on the names' length.

#include "tests/fixture.h"
#include "app/windows.h"
#include "bench/rally.h"
#include "bench/with_windows.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

const QString &longName() {
    static const QString name(10'000'000, u'A');
    return name;
}

// Arg 0: short names; arg 1: names wider than the court, 600 letters; arg 2: names of 10 MB.
QString nameOf(const benchmark::State &state) {
    switch (state.range(0)) {
        case 1:
            return QString(600, u'A');
        case 2:
            return longName();
        default:
            return QStringLiteral("Игрок");
    }
}

void setNames(const benchmark::State &state) {
    const QString name = nameOf(state);
    courtWindow().player1Name.Caption = name;
    courtWindow().player2Name.Caption = name;
    panel().player1Name->setText(name);
    panel().player2Name->setText(name);
}

// A rally in full flight: the ball crossing the court, both figures walking, no point ever scored.
void keepRallyGoing(CourtWindow &court) {
    Match &m = court.local().value();
    if (m.ball.Top < 60 || m.ball.Top > 540) m.ballDY = -m.ballDY;
    for (Side &side : m.sides)
        if (side.racketRight.Left <= -24 || side.racketRight.Left >= 488) side.dx = -side.dx;
}

void startNamedRally(const benchmark::State &state) {
    panel().show();
    setNames(state);
    startRally(courtWindow());
    QCoreApplication::processEvents();
}

// The tick and the repaint it asks for, painted by Qt into the windows' offscreen backing stores.
void BM_TickWithRepaint(benchmark::State &state) {
    startNamedRally(state);
    for (auto _ : state) {
        courtWindow().timerTick();
        keepRallyGoing(courtWindow());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TickWithRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A point: the panel's cell and server mark change, and the court and the panel repaint.
void BM_PointWithRepaint(benchmark::State &state) {
    startNamedRally(state);
    int n = 0;
    for (auto _ : state) {
        // Another number in the cell and the other server each time, so the panel has something to repaint.
        played().sides[0].points = n % 5;
        played().server = n++ % 2;
        played().pointsPlayed = 0;
        courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, 1, out); });
        courtWindow().syncView();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PointWithRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The whole court and panel painted again, as when they are shown or exposed.
void BM_FullRepaint(benchmark::State &state) {
    startNamedRally(state);
    for (auto _ : state) {
        courtWindow().repaint();
        panel().repaint();
    }
}
BENCHMARK(BM_FullRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A new name on the court and the panel, as at a match start: measured and laid out once. The two names
// are made before, so only the game's work is timed.
void BM_NewNames(benchmark::State &state) {
    startNamedRally(state);
    const QString names[2] = {u'1' + nameOf(state), u'2' + nameOf(state)};
    int n = 0;
    for (auto _ : state) {
        const QString &name = names[n++ % 2];
        courtWindow().player1Name.Caption = name;
        panel().player1Name->setText(name);
        courtWindow().syncView();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NewNames)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
