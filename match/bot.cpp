// The bot: player 2 played by the program. It walks after the ball, steps forward and back, and returns
// every ball in its reach that lies in one of its zones; its returns make no sound and no swing. Below the
// exact strength it keeps these rules and plays them as a person would (see botlevels.h).

#include "match/Game.h"

namespace {

// One return zone: where the ball lies along the figure, and how the ball flies on. Some zones are
// bounded by the ball centre c, some by the ball's Left L; P is the figure's Left.
struct ReturnRule {
    bool (*holds)(int c, int L, int P);
    int dx;
    int dy;
};

// Tested in this order; where several hold, the last one decides. The left zones end at their upper
// half because their lower bounds use L, not c: that leaves gaps the bot does not return.
constexpr ReturnRule kReturnRules[] = {
    {[](int c, int, int P) { return c == P + 33; }, 0, 12},
    {[](int c, int L, int P) { return c > P + 33 && L < P + 45; }, 4, 10},
    {[](int c, int L, int P) { return c >= P + 45 && L < P + 55; }, 5, 10},
    {[](int c, int L, int P) { return c >= P + 55 && L < P + 65; }, 6, 9},
    {[](int c, int, int P) { return c == P + 65; }, 15, 8},
    {[](int c, int L, int P) { return c < P + 33 && L > P + 21; }, -4, 10},
    {[](int c, int L, int P) { return c <= P + 21 && L > P + 11; }, -5, 10},
    {[](int c, int L, int P) { return c <= P + 11 && L > P + 1; }, -6, 9},
    {[](int c, int, int P) { return c == P + 1; }, -15, 8},
};

}  // namespace

// Positions are read from the components at every test: a test after a step sees the figure moved.
void TForm2::botStep() {
    const BotLevel *level = botLevelOf(botMind.strength);
    // Sideways: walk on in the last direction until the ball leaves the figure's span or lines up
    // with its centre.
    const int walk = level ? level->walk : 10;
    int step = p2DX;
    if (ball.Left > p2.Left + 65) step = walk;
    if (ball.Left < p2.Left) step = -walk;
    if (ball.Left + 6 == p2.Left + 33) step = 0;
    p2DX = level ? botMind.react(step, p2DX, *level) : step;

    // Forward, towards the net, only for an angled ball coming up that is still well below the figure.
    if (ballDY < 0 && p2.Top < 280 && (ballDX > 4 || ballDX < -4) && p2.Top + 10 < ball.Top)
        p2.Top = p2.Top + 10;
    // Back while the ball goes away, and once more to keep behind the ball.
    if (ballDY > 0 && p2.Top > 24) p2.Top = p2.Top - 10;
    if (p2.Top > ball.Top - 10 && p2.Top > 24) p2.Top = p2.Top - 10;

    const bool inReach = ball.Top >= p2.Top - 17 && ball.Top <= p2.Top + 17;
    if (level) {
        // Whether it misjudges a ball is settled when the ball turns towards it; that ball it does not touch.
        const bool coming = ballDY < 0;
        if (coming && !botMind.ballComing) botMind.misjudging = botMind.dice.chance(level->misjudgePercent);
        botMind.ballComing = coming;
        if (coming && botMind.misjudging) return;
        // The ball waits before it to serve: it serves when the wait is over.
        const bool resting = ballDX == 0 && ballDY == 0 && spin == 0;
        if (!resting) botMind.serveWaited = 0;
        if (resting && inReach) {
            if (botMind.serveWaited < level->serveWait) {
                botMind.serveWaited = botMind.serveWaited + 1;
                return;
            }
            botMind.serveWaited = 0;
        }
    }

    // The return: at every tick the ball is in reach, so the last return before it leaves decides.
    if (inReach) {
        spin = 0;
        for (const ReturnRule &rule : kReturnRules) {
            if (rule.holds(ball.Left + 6, ball.Left, p2.Left)) {
                ballDX = rule.dx;
                ballDY = rule.dy;
            }
        }
    }
}
