// The court timer's sleep: while the court is hidden and nothing can move, a tick would only count the
// swing pacing on, so the timer sleeps and waking makes up for the ticks it skipped.

#include "match/courtwindow.h"
#include "match/scorepanel.h"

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

bool CourtWindow::nothingCanMove() const {
    const Match &m = match();
    const int ballCentre = m.ball.Left + 6;
    const auto sideAtRest = [&m, ballCentre](int i) {
        const Side &side = m.sides[std::size_t(i)];
        return side.dx == 0 && side.swing <= 0 &&
               figureAtRest(side.racketRight, side.racketLeft, ballCentre, kSideGeometry[i].topMin,
                            kSideGeometry[i].topMax);
    };
    return !isVisible() && !panel_.isVisible() && timer.Interval() == 1 && !m.serviceChange &&
           m.ballDX == 0 && m.ballDY == 0 && m.spin == 0 && m.ball.Left >= 0 && m.ball.Left <= 513 &&
           m.ball.Top >= 0 && m.ball.Top <= 600 && !m.bot && m.animDelayValid && sideAtRest(0) &&
           sideAtRest(1);
}

void CourtWindow::sleepWhileIdle() {
    if (nothingCanMove())
        timer.sleep([this](qint64 missed) { catchUpTicks(missed); });
    else
        timer.wake();
}

// What the skipped ticks did: step 14 alone, `ticks` times, on the delay as it stands.
void CourtWindow::catchUpTicks(qint64 ticks) {
    if (ticks <= 0) return;
    // Only the court's own match sleeps.
    Match &m = local().value();
    const int delay = m.animDelayValid ? m.animDelay : 0;
    m.animTick = m.animTick + 1 >= delay ? 0 : m.animTick + 1;
    if (delay > 1) m.animTick = int((m.animTick + (ticks - 1)) % delay);
}
