// The court window's keys: the pause, the movements and the strokes.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/schet.h"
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
void stroke(TForm2 &f, int player, Stroke kind) {
    f.StartSwing(player);
    const FigurePicture &striker = player == 1 ? f.p1 : f.p2;
    const int L = striker.Left;
    const int T = striker.Top;
    if (!(T - 17 <= f.ball.Top && f.ball.Top <= T + 17)) {
        f.PlayMissSound();
        return;
    }
    f.spin = spinOf(kind);
    const int c = f.ball.Left + 6;
    if (L + 1 <= c && c <= L + 65) f.PlayHitSound();
    if (kind == Stroke::Mirror) {
        if (L + 2 <= c && c <= L + 64) {
            f.ballDX = -f.ballDX;
            f.ballDY = -f.ballDY;
        }
        return;
    }
    if (const HitZone *zone = zoneAt(c - L)) {
        f.ballDX = zone->ballDX;
        f.ballDY = player == 1 ? zone->ballDY : -zone->ballDY;
    }
}

}  // namespace

// Every binding is tested, so a character bound several times does all of it, in this order.
void TForm2::FormKeyPress(AnsiChar &Key) {
    platform::guarded(this, __func__, [this, &Key] {
        platform::Randomize();
        if (Key == 27) {
            Timer1.setInterval(0);
            Form1->show();
            hide();
            Form5->hide();
        }
        if (Key == keyRight1) p1DX = 10;
        if (Key == keyLeft1) p1DX = -10;
        if (Key == keyStop1) p1DX = 0;
        if (Key == keyUp1 && p1.Top > 328) p1.Top = p1.Top - 17;
        if (Key == keyDown1 && p1.Top < 584) p1.Top = p1.Top + 17;
        if (Key == keyHit1) stroke(*this, 1, Stroke::Normal);
        if (Key == keySpinLeft1) stroke(*this, 1, Stroke::SpinLeft);
        if (Key == keySpinRight1) stroke(*this, 1, Stroke::SpinRight);
        if (Key == keyMirror1) stroke(*this, 1, Stroke::Mirror);
        // Against the bot, player 2's keys are dead.
        if (Form1->CheckBox1.Checked) return;
        if (Key == keyRight2) p2DX = 10;
        if (Key == keyLeft2) p2DX = -10;
        if (Key == keyStop2) p2DX = 0;
        if (Key == keyUp2 && p2.Top > 24) p2.Top = p2.Top - 17;
        if (Key == keyDown2 && p2.Top < 280) p2.Top = p2.Top + 17;
        if (Key == keyHit2) stroke(*this, 2, Stroke::Normal);
        if (Key == keySpinLeft2) stroke(*this, 2, Stroke::SpinLeft);
        if (Key == keySpinRight2) stroke(*this, 2, Stroke::SpinRight);
        if (Key == keyMirror2) stroke(*this, 2, Stroke::Mirror);
    });
    syncView();
}
