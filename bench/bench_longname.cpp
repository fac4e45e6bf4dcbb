// What a tick costs when the names are ten million characters long (a 10 MB settings line each), beside the
// same with short names: the cost of a tick must not depend on the names' length.

#include "app/windows.h"
#include "bench/rally.h"
#include "bench/with_windows.h"
#include "match/Game.h"
#include "match/schet.h"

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
    Form2->ln1.Caption = name;
    Form2->ln2.Caption = name;
    Form5->Label1->setText(name);
    Form5->Label2->setText(name);
}

// A rally in full flight: the ball crossing the court, both figures walking, no point ever scored.
void keepRallyGoing(TForm2 &court) {
    if (court.ball.Top < 60 || court.ball.Top > 540) court.ballDY = -court.ballDY;
    if (court.p1.Left <= -24 || court.p1.Left >= 488) court.p1DX = -court.p1DX;
    if (court.p2.Left <= -24 || court.p2.Left >= 488) court.p2DX = -court.p2DX;
}

void startNamedRally(const benchmark::State &state) {
    Form5->show();
    setNames(state);
    startRally(*Form2);
    QCoreApplication::processEvents();
}

// The tick and the repaint it asks for, painted by Qt into the windows' offscreen backing stores.
void BM_TickWithRepaint(benchmark::State &state) {
    startNamedRally(state);
    for (auto _ : state) {
        Form2->Timer1Timer();
        keepRallyGoing(*Form2);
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
        Form2->points1 = n % 5;
        Form2->server = n++ % 2;
        Form2->pointsPlayed = 0;
        Form2->scorePoint(1);
        Form2->syncView();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PointWithRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The whole court and panel painted again, as when they are shown or exposed.
void BM_FullRepaint(benchmark::State &state) {
    startNamedRally(state);
    for (auto _ : state) {
        Form2->repaint();
        Form5->repaint();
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
        Form2->ln1.Caption = name;
        Form5->Label1->setText(name);
        Form2->syncView();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NewNames)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
