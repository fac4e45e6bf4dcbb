// The match tick: the game loop, run each time the court window's timer fires.

#include "match/Game.h"
#include "match/netplay.h"
#include "platform/core/errors.h"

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
    // 4. The twins stand where the figures stood at the start of the tick.
    m.pp1.Left = m.p1.Left;
    m.pp1.Top = m.p1.Top;
    m.pp2.Left = m.p2.Left;
    m.pp2.Top = m.p2.Top;
    // 5. Spin.
    m.ball.Left = m.ball.Left + m.spin;
    // 6. Facing, on the ball centre after the spin.
    face(m.p1, m.pp1, m.ball.Left + 6);
    face(m.p2, m.pp2, m.ball.Left + 6);
    // 7. The ball.
    m.ball.Top = m.ball.Top + m.ballDY;
    m.ball.Left = m.ball.Left + m.ballDX;
    // 8. The figures, sideways.
    m.p1.Left = m.p1.Left + m.p1DX;
    m.p2.Left = m.p2.Left + m.p2DX;
    // 9. Each figure stays in its half and at most 24 px beyond a side.
    if (m.p1.Top < 328) m.p1.Top = 328;
    if (m.p1.Top > 584) m.p1.Top = 584;
    if (m.p1.Left < -24) m.p1.Left = -24;
    if (m.p1.Left > 488) m.p1.Left = 488;
    if (m.p2.Top > 280) m.p2.Top = 280;
    if (m.p2.Top < 24) m.p2.Top = 24;
    if (m.p2.Left < -24) m.p2.Left = -24;
    if (m.p2.Left > 488) m.p2.Left = 488;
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
    if (m.bot) botStep(m);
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

void TForm2::Timer1Timer() {
    // Over the network the rollback engine runs the match, and the court shows what it ran.
    if (netplay::NetMatch *n = netplay::NetMatch::current()) {
        platform::guarded(this, __func__, [n] { n->timerTick(); });
        return;
    }
    if (replaying()) {
        replayTick();
        return;
    }
    platform::guarded(this, __func__,
                      [this] { runLocal([this] { rules::tick(*this, *this); }, Step::Tick); });
    syncView(Paint::Now);
    sleepWhileIdle();
}
