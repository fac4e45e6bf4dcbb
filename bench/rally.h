#pragma once

// A rally under way for the tick benchmarks: the ball in flight, both figures walking, the timer stopped so
// that only the benchmark drives the tick.

#include "match/courtwindow.h"

inline void startRally(CourtWindow &court) {
    Match &m = court.local().value();
    m.ball.Left = 100;
    m.ball.Top = 300;
    m.ballDX = 5;
    m.ballDY = -10;
    m.sides[0].dx = 10;
    m.sides[1].dx = -10;
    m.animDelay = 2;
    court.local().setInterval(0);
    court.syncView();
}
