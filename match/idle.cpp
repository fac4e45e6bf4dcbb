// The court timer's sleep: while the court is hidden and nothing can move, a tick would only count the
// swing pacing on, so the timer sleeps and waking makes up for the ticks it skipped.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/schet.h"
#include "platform/core/integers.h"

namespace {

// A figure that the next tick would not turn, standing where the clamps leave it, its twin beside it.
bool figureAtRest(const FigurePicture &main, const FigurePicture &twin, int ballCentre, int topMin,
                  int topMax) {
    const int centre = main.Left + 33;
    const bool turns = (ballCentre < centre && main.Visible) || (ballCentre > centre && !main.Visible);
    return !turns && twin.Left == main.Left && twin.Top == main.Top && main.Top >= topMin &&
           main.Top <= topMax && main.Left >= -24 && main.Left <= 488;
}

}  // namespace

bool TForm2::nothingCanMove() const {
    const int ballCentre = ball.Left + 6;
    return !isVisible() && !Form5->isVisible() && Timer1.Interval() == 1 && Label1.Caption.isEmpty() &&
           ballDX == 0 && ballDY == 0 && spin == 0 && p1DX == 0 && p2DX == 0 && ball.Left >= 0 &&
           ball.Left <= 513 && ball.Top >= 0 && ball.Top <= 600 && !Form1->CheckBox1.Checked && swing1 <= 0 &&
           swing2 <= 0 && platform::parseInt(anm.Caption).has_value() &&
           figureAtRest(p1, pp1, ballCentre, 328, 584) && figureAtRest(p2, pp2, ballCentre, 24, 280);
}

void TForm2::sleepWhileIdle() {
    if (nothingCanMove())
        Timer1.sleep([this](qint64 missed) { catchUpTicks(missed); });
    else
        Timer1.wake();
}

// What the skipped ticks did: step 14 alone, `ticks` times, on the delay as it stands.
void TForm2::catchUpTicks(qint64 ticks) {
    if (ticks <= 0) return;
    const int delay = platform::parseInt(anm.Caption).value_or(0);
    animTick = animTick + 1 >= delay ? 0 : animTick + 1;
    if (delay > 1) animTick = int((animTick + (ticks - 1)) % delay);
}
