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
void rules::botStep(Match &m) {
    const BotLevel *level = botLevelOf(m.botMind.strength);
    // Sideways: walk on in the last direction until the ball leaves the figure's span or lines up
    // with its centre.
    const int walk = level ? level->walk : 10;
    int step = m.p2DX;
    if (m.ball.Left > m.p2.Left + 65) step = walk;
    if (m.ball.Left < m.p2.Left) step = -walk;
    if (m.ball.Left + 6 == m.p2.Left + 33) step = 0;
    m.p2DX = level ? m.botMind.react(step, m.p2DX, *level) : step;

    // Forward, towards the net, only for an angled ball coming up that is still well below the figure.
    if (m.ballDY < 0 && m.p2.Top < 280 && (m.ballDX > 4 || m.ballDX < -4) && m.p2.Top + 10 < m.ball.Top)
        m.p2.Top = m.p2.Top + 10;
    // Back while the ball goes away, and once more to keep behind the ball.
    if (m.ballDY > 0 && m.p2.Top > 24) m.p2.Top = m.p2.Top - 10;
    if (m.p2.Top > m.ball.Top - 10 && m.p2.Top > 24) m.p2.Top = m.p2.Top - 10;

    const bool inReach = m.ball.Top >= m.p2.Top - 17 && m.ball.Top <= m.p2.Top + 17;
    if (level) {
        // Whether it misjudges a ball is settled when the ball turns towards it; that ball it does not touch.
        const bool coming = m.ballDY < 0;
        if (coming && !m.botMind.ballComing)
            m.botMind.misjudging = m.botMind.dice.chance(level->misjudgePercent);
        m.botMind.ballComing = coming;
        if (coming && m.botMind.misjudging) return;
        // The ball waits before it to serve: it serves when the wait is over.
        const bool resting = m.ballDX == 0 && m.ballDY == 0 && m.spin == 0;
        if (!resting) m.botMind.serveWaited = 0;
        if (resting && inReach) {
            if (m.botMind.serveWaited < level->serveWait) {
                m.botMind.serveWaited = m.botMind.serveWaited + 1;
                return;
            }
            m.botMind.serveWaited = 0;
        }
    }

    // The return: at every tick the ball is in reach, so the last return before it leaves decides.
    if (inReach) {
        m.spin = 0;
        for (const ReturnRule &rule : kReturnRules) {
            if (rule.holds(m.ball.Left + 6, m.ball.Left, m.p2.Left)) {
                m.ballDX = rule.dx;
                m.ballDY = rule.dy;
            }
        }
    }
}

void TForm2::botStep() {
    runLocal([this] { rules::botStep(*this); });
}
