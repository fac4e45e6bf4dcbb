// The court window's keys: the pause, the movements and the strokes.

#include "match/Game.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"

namespace {

enum class Stroke { Normal, Mirror, SpinLeft, SpinRight };

// Where the ball centre meets the striking figure, counted from the figure's left edge, and how the ball
// flies off. ballDY is player 1's, towards player 2; player 2 sends the ball the other way.
struct HitZone {
    int from, to;
    int ballDX, ballDY;
};
// clang-format off
constexpr HitZone kHitZones[] = {
    {1, 1, -15, -8},    // the outermost pixel: the flattest, fastest return
    {2, 11, -6, -9},
    {12, 21, -5, -10},
    {22, 32, -4, -10},
    {33, 33, 0, -12},   // the centre pixel: straight on
    {34, 44, 4, -10},
    {45, 54, 5, -10},
    {55, 64, 6, -9},
    {65, 65, 15, -8},
};
// clang-format on

// The zone at d; none beside the figure.
const HitZone *zoneAt(int d) {
    for (const HitZone &zone : kHitZones)
        if (zone.from <= d && d <= zone.to) return &zone;
    return nullptr;
}

int spinOf(Stroke kind) {
    switch (kind) {
        case Stroke::SpinLeft:
            return -3;
        case Stroke::SpinRight:
            return 3;
        default:
            return 0;
    }
}

// One stroke of a player: the racket swings at every stroke key; only a ball in reach is played.
void stroke(Match &m, int player, Stroke kind, MatchOutside &out) {
    rules::startSwing(m, player, out);
    const FigurePicture &striker = player == 1 ? m.p1 : m.p2;
    const int L = striker.Left;
    const int T = striker.Top;
    if (!(T - 17 <= m.ball.Top && m.ball.Top <= T + 17)) {
        rules::playMissSound(m, player, out);
        return;
    }
    m.spin = spinOf(kind);
    const int c = m.ball.Left + 6;
    if (L + 1 <= c && c <= L + 65) rules::playHitSound(m, player, out);
    if (kind == Stroke::Mirror) {
        if (L + 2 <= c && c <= L + 64) {
            m.ballDX = -m.ballDX;
            m.ballDY = -m.ballDY;
        }
        return;
    }
    if (const HitZone *zone = zoneAt(c - L)) {
        m.ballDX = zone->ballDX;
        m.ballDY = player == 1 ? zone->ballDY : -zone->ballDY;
    }
}

}  // namespace

// Every binding is tested, so a character bound several times does all of it, in this order.
void rules::key(Match &m, platform::AnsiChar Key, MatchOutside &out) {
    if (Key == 27) {
        setInterval(m, 0, out);
        out.happen(m, {MatchEventKind::TitleShown});
        out.happen(m, {MatchEventKind::CourtHidden});
        out.happen(m, {MatchEventKind::PanelHidden});
    }
    if (Key == m.keyRight1) m.p1DX = 10;
    if (Key == m.keyLeft1) m.p1DX = -10;
    if (Key == m.keyStop1) m.p1DX = 0;
    if (Key == m.keyUp1 && m.p1.Top > 328) m.p1.Top = m.p1.Top - 17;
    if (Key == m.keyDown1 && m.p1.Top < 584) m.p1.Top = m.p1.Top + 17;
    if (Key == m.keyHit1) stroke(m, 1, Stroke::Normal, out);
    if (Key == m.keySpinLeft1) stroke(m, 1, Stroke::SpinLeft, out);
    if (Key == m.keySpinRight1) stroke(m, 1, Stroke::SpinRight, out);
    if (Key == m.keyMirror1) stroke(m, 1, Stroke::Mirror, out);
    // Against the bot, player 2's keys are dead.
    if (m.bot) return;
    if (Key == m.keyRight2) m.p2DX = 10;
    if (Key == m.keyLeft2) m.p2DX = -10;
    if (Key == m.keyStop2) m.p2DX = 0;
    if (Key == m.keyUp2 && m.p2.Top > 24) m.p2.Top = m.p2.Top - 17;
    if (Key == m.keyDown2 && m.p2.Top < 280) m.p2.Top = m.p2.Top + 17;
    if (Key == m.keyHit2) stroke(m, 2, Stroke::Normal, out);
    if (Key == m.keySpinLeft2) stroke(m, 2, Stroke::SpinLeft, out);
    if (Key == m.keySpinRight2) stroke(m, 2, Stroke::SpinRight, out);
    if (Key == m.keyMirror2) stroke(m, 2, Stroke::Mirror, out);
}

void TForm2::FormKeyPress(AnsiChar &Key) {
    if (replaying()) return;
    platform::guarded(this, __func__, [this, &Key] {
        platform::Randomize();
        runLocal([this, &Key] { rules::key(*this, Key, *this); }, Step::Key, Key);
    });
    syncView();
}
