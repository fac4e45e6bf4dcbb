// The bot: a player played by the program, player 2 in a match against it. It walks after the ball, steps
// forward and back, and returns every ball in its reach that lies in one of its zones; its returns make no
// sound and no swing. Below the exact strength it keeps these rules and plays them as a person would (see
// botlevels.h).

#include "rules/match.h"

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

// Positions are read from the value at every test: a test after a step sees the figure moved. Written for
// player 2 at the top; for player 1 every depth is turned round (`toward` is the way to the net).
void rules::botStep(Match &m, int sideIndex) {
    if (sideIndex == 1) return botStep(m, 1, m.botMind);
    BotMind exact;
    botStep(m, sideIndex, exact);
}

void rules::botStep(Match &m, int sideIndex, BotMind &mind) {
    Side &side = m.sides[std::size_t(sideIndex)];
    FigurePicture &figure = side.racketRight;
    const SideGeometry &g = kSideGeometry[sideIndex];
    const int toward = g.towardNet;
    const bool canGoForward = toward > 0 ? figure.Top < g.topMax : figure.Top > g.topMin;
    const auto canGoBack = [&] { return toward > 0 ? figure.Top > g.topMin : figure.Top < g.topMax; };
    const BotLevel *level = botLevelOf(mind.strength);
    // Sideways: walk on in the last direction until the ball leaves the figure's span or lines up
    // with its centre.
    const int walk = level ? level->walk : 10;
    int step = side.dx;
    if (m.ball.Left > figure.Left + 65) step = walk;
    if (m.ball.Left < figure.Left) step = -walk;
    if (m.ball.Left + 6 == figure.Left + 33) step = 0;
    side.dx = level ? mind.react(step, side.dx, *level) : step;

    // Forward, towards the net, only for an angled ball coming that is still well beyond the figure.
    const bool coming = m.ballDY * toward < 0;
    if (coming && canGoForward && (m.ballDX > 4 || m.ballDX < -4) && toward * (m.ball.Top - figure.Top) > 10)
        figure.Top = figure.Top + 10 * toward;
    // Back while the ball goes away, and once more to keep behind the ball.
    if (m.ballDY * toward > 0 && canGoBack()) figure.Top = figure.Top - 10 * toward;
    if (toward * (figure.Top - m.ball.Top) > -10 && canGoBack()) figure.Top = figure.Top - 10 * toward;

    const bool inReach = m.ball.Top >= figure.Top - 17 && m.ball.Top <= figure.Top + 17;
    if (level) {
        // Whether it misjudges a ball is settled when the ball turns towards it; that ball it does not touch.
        if (coming && !mind.ballComing) mind.misjudging = mind.dice.chance(level->misjudgePercent);
        mind.ballComing = coming;
        if (coming && mind.misjudging) return;
        // The ball waits before it to serve: it serves when the wait is over.
        const bool resting = m.ballDX == 0 && m.ballDY == 0 && m.spin == 0;
        if (!resting) mind.serveWaited = 0;
        if (resting && inReach) {
            if (mind.serveWaited < level->serveWait) {
                mind.serveWaited = mind.serveWaited + 1;
                return;
            }
            mind.serveWaited = 0;
        }
    }

    // The return: at every tick the ball is in reach, so the last return before it leaves decides.
    if (inReach) {
        m.spin = 0;
        for (const ReturnRule &rule : kReturnRules) {
            if (rule.holds(m.ball.Left + 6, m.ball.Left, figure.Left)) {
                m.ballDX = rule.dx;
                m.ballDY = rule.dy * toward;
            }
        }
    }
}
