// The keys of a match: the pause, the movements and the strokes.

#include "rules/match.h"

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
    const FigurePicture &striker = m.sides[std::size_t(player - 1)].racketRight;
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

// A player's bindings, tested in this order: a character bound several times does all of it. The player
// is known when compiling, so that each side's fields are at fixed places in the value: every key a
// network match runs again in a rollback comes through here for both sides.
template <int player>
void sideKey(Match &m, platform::AnsiChar key, MatchOutside &out) {
    Side &side = m.sides[std::size_t(player - 1)];
    const SideGeometry &g = kSideGeometry[player - 1];
    FigurePicture &figure = side.racketRight;
    const SideKeys &k = side.keys;
    if (key == k.right) side.dx = 10;
    if (key == k.left) side.dx = -10;
    if (key == k.stop) side.dx = 0;
    if (key == k.up && figure.Top > g.topMin) figure.Top = figure.Top - 17;
    if (key == k.down && figure.Top < g.topMax) figure.Top = figure.Top + 17;
    if (key == k.hit) stroke(m, player, Stroke::Normal, out);
    if (key == k.spinLeft) stroke(m, player, Stroke::SpinLeft, out);
    if (key == k.spinRight) stroke(m, player, Stroke::SpinRight, out);
    if (key == k.mirror) stroke(m, player, Stroke::Mirror, out);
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
    sideKey<1>(m, Key, out);
    // Against the bot, player 2's keys are dead.
    if (m.bot) return;
    sideKey<2>(m, Key, out);
}
