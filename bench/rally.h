#pragma once

// A rally under way for the tick benchmarks: the ball in flight, both figures walking, the timer stopped so
// that only the benchmark drives the tick.

#include "match/Game.h"

#include <QString>

inline void startRally(TForm2 &court) {
    court.ball.Left = 100;
    court.ball.Top = 300;
    court.ballDX = 5;
    court.ballDY = -10;
    court.p1DX = 10;
    court.p2DX = -10;
    court.anm.Caption = QStringLiteral("2");
    court.Timer1.setInterval(0);
    court.syncView();
}
