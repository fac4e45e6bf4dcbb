// The match tick: the game loop, run each time the court's timer fires.

#include "rules/match.h"

namespace {

// Turns a figure towards the ball: the racket goes to the side the ball centre is on; level, it stays.
// Whether the racket-right picture shows decides; the other follows it.
void face(Side &side, int ballCentre) {
    FigurePicture &right = side.racketRight;
    FigurePicture &left = side.racketLeft;
    const int figureCentre = right.Left + 33;
    if (ballCentre < figureCentre && right.Visible) {
        right.Visible = false;
        left.Visible = true;
    }
    if (ballCentre > figureCentre && !right.Visible) {
        left.Visible = false;
        right.Visible = true;
    }
}

// Each figure stays in its half and at most 24 px beyond a side.
void keepInHalf(Side &side, const SideGeometry &g) {
    FigurePicture &f = side.racketRight;
    if (f.Top < g.topMin) f.Top = g.topMin;
    if (f.Top > g.topMax) f.Top = g.topMax;
    if (f.Left < -24) f.Left = -24;
    if (f.Left > 488) f.Left = 488;
}

}  // namespace

void rules::tick(Match &m, MatchOutside &out) {
    if (m.waitsInTicks) {
        // Stopped, or still waiting before a serve: the keys have had their turn, the tick waits.
        if (m.interval == 0) return;
        if (m.waitTicks > 0 && --m.waitTicks > 0) return;
    }
    // 1. The score panel follows the court window's visibility.
    out.happen(m, {MatchEventKind::FollowCourt});
    // 2. Running pace; this ends a two-second pause.
    setInterval(m, 1, out);
    // 3. A message lasts until the next tick.
    if (m.serviceChange) {
        out.happen(m, {MatchEventKind::ServiceChange, 0});
        m.serviceChange = false;
    }
    // 4. The racket-left pictures stand where the figures stood at the start of the tick.
    for (Side &side : m.sides) {
        side.racketLeft.Left = side.racketRight.Left;
        side.racketLeft.Top = side.racketRight.Top;
    }
    // 5. Spin.
    m.ball.Left = m.ball.Left + m.spin;
    // 6. Facing, on the ball centre after the spin.
    for (Side &side : m.sides) face(side, m.ball.Left + 6);
    // 7. The ball.
    m.ball.Top = m.ball.Top + m.ballDY;
    m.ball.Left = m.ball.Left + m.ballDX;
    // 8. The figures, sideways.
    for (Side &side : m.sides) side.racketRight.Left = side.racketRight.Left + side.dx;
    // 9. Each figure stays in its half.
    keepInHalf(m.sides[0], kSideGeometry[0]);
    keepInHalf(m.sides[1], kSideGeometry[1]);
    // 10. Side lines.
    if (m.ball.Left < 0) {
        m.ball.Left = 0;
        m.ballDX = -m.ballDX;
    }
    if (m.ball.Left > 513) {
        m.ball.Left = 513;
        m.ballDX = -m.ballDX;
    }
    // 11, 12. End lines.
    if (m.ball.Top < 0) scorePoint(m, 1, out);
    if (m.ball.Top > 600) scorePoint(m, 2, out);
    // 13. The bot.
    if (m.bot) botStep(m, 1);
    // 14. Animation pacing.
    m.animTick = m.animTick + 1;
    if (!m.animDelayValid) {
        out.happen(m, {MatchEventKind::Failed, std::uint8_t(MatchFailure::Delay)});
        return;
    }
    if (m.animTick >= m.animDelay) {
        m.animTick = 0;
        advanceSwings(m, out);
    }
}
