// The match tick: the game loop, run each time the court window's timer fires.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/schet.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"

namespace {

// Turns a figure towards the ball: the racket goes to the side the ball centre is on; level, it stays.
void face(FigurePicture &main, FigurePicture &twin, int ballCentre) {
    const int figureCentre = main.Left + 33;
    if (ballCentre < figureCentre && main.Visible) {
        main.Visible = false;
        twin.Visible = true;
    }
    if (ballCentre > figureCentre && !main.Visible) {
        twin.Visible = false;
        main.Visible = true;
    }
}

}  // namespace

void TForm2::Timer1Timer() {
    platform::guarded(this, __func__, [this] {
        // 1. The score panel follows the court window's visibility.
        Form5->setVisible(isVisible());
        // 2. Running pace; this ends a two-second pause.
        Timer1.setInterval(1);
        // 3. A message lasts until the next tick.
        Label1.Caption = QString();
        // 4. The twins stand where the figures stood at the start of the tick.
        pp1.Left = p1.Left;
        pp1.Top = p1.Top;
        pp2.Left = p2.Left;
        pp2.Top = p2.Top;
        // 5. Spin.
        ball.Left = ball.Left + spin;
        // 6. Facing, on the ball centre after the spin.
        face(p1, pp1, ball.Left + 6);
        face(p2, pp2, ball.Left + 6);
        // 7. The ball.
        ball.Top = ball.Top + ballDY;
        ball.Left = ball.Left + ballDX;
        // 8. The figures, sideways.
        p1.Left = p1.Left + p1DX;
        p2.Left = p2.Left + p2DX;
        // 9. Each figure stays in its half and at most 24 px beyond a side.
        if (p1.Top < 328) p1.Top = 328;
        if (p1.Top > 584) p1.Top = 584;
        if (p1.Left < -24) p1.Left = -24;
        if (p1.Left > 488) p1.Left = 488;
        if (p2.Top > 280) p2.Top = 280;
        if (p2.Top < 24) p2.Top = 24;
        if (p2.Left < -24) p2.Left = -24;
        if (p2.Left > 488) p2.Left = 488;
        // 10. Side lines.
        if (ball.Left < 0) {
            ball.Left = 0;
            ballDX = -ballDX;
        }
        if (ball.Left > 513) {
            ball.Left = 513;
            ballDX = -ballDX;
        }
        // 11, 12. End lines.
        if (ball.Top < 0) scorePoint(1);
        if (ball.Top > 600) scorePoint(2);
        // 13. The bot.
        if (Form1->CheckBox1.Checked) botStep();
        // 14. Animation pacing.
        animTick = animTick + 1;
        if (animTick >= platform::StrToInt(anm.Caption)) {
            animTick = 0;
            AdvanceSwings();
        }
    });
    syncView(Paint::Now);
    sleepWhileIdle();
}
