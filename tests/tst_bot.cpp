// The bot on a value: its returns by where the ball meets the figure, its reach, its sideways walk, its
// steps forward and back, its serve in the tick that gives it the service, the same bot steering player 1,
// a whole match against it, and whole matches of the bot against itself.

#include "rules/start.h"
#include "tests/rulesfixture.h"

#include <QTest>

#include <optional>

namespace {

struct Flight {
    int dx;
    int dy;
};

// The bot's returns by the offset d of the ball centre from the figure's Left; offsets outside every
// row are not returned.
struct OffsetRow {
    int from;
    int to;
    Flight flight;
};
constexpr OffsetRow kOffsetTable[] = {
    {1, 1, {-15, 8}},  {8, 11, {-6, 9}},  {18, 21, {-5, 10}}, {28, 32, {-4, 10}}, {33, 33, {0, 12}},
    {34, 44, {4, 10}}, {45, 54, {5, 10}}, {55, 64, {6, 9}},   {65, 65, {15, 8}},  {66, 70, {6, 9}},
};

std::optional<Flight> tableReturn(int d) {
    for (const OffsetRow &row : kOffsetTable)
        if (d >= row.from && d <= row.to) return row.flight;
    return std::nullopt;
}

// Steps that no return gives and that make the bot step neither forward nor back.
constexpr int kIdleDX = 2;
constexpr int kIdleDY = -7;
constexpr int kIdleSpin = 3;

// A bot match with the ball and the bot where given, the bot standing, and the idle steps on the ball.
Match placeForBot(int ballLeft, int ballTop, int botLeft, int botTop) {
    Match m;
    m.bot = true;
    m.ball.Left = ballLeft;
    m.ball.Top = ballTop;
    m.sides[1].racketRight.Left = botLeft;
    m.sides[1].racketRight.Top = botTop;
    setFlight(m, kIdleDX, kIdleDY, kIdleSpin);
    m.sides[1].dx = 0;
    return m;
}

}  // namespace

class TestBot : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void returnByOffset_data();
    void returnByOffset();
    void reach_data();
    void reach();
    void tracking_data();
    void tracking();
    void walk_data();
    void walk();
    void forwardMove_data();
    void forwardMove();
    void forwardStepPastTheLimit();
    void doubleStepBack();
    void serveAfterPoint_data();
    void serveAfterPoint();
    void mirroredForPlayer1_data();
    void mirroredForPlayer1();
    void wholeMatch_data();
    void wholeMatch();
    void botAgainstBot_data();
    void botAgainstBot();
};

void TestBot::returnByOffset_data() {
    QTest::addColumn<int>("d");
    for (int d = -10; d <= 75; ++d) QTest::addRow("d=%d", d) << d;
}

// The ball in reach at offset d: the flight from the table, or the old steps; spin is gone either way,
// and the bot neither swings nor sounds.
void TestBot::returnByOffset() {
    QFETCH(int, d);
    const int botLeft = 200;
    Match m = placeForBot(botLeft + d - 6, 110, botLeft, 100);
    m.soundOn = true;
    const int p2Pictures = m.sides[1].racketRight.Picture.generation();
    const int pp2Pictures = m.sides[1].racketLeft.Picture.generation();
    const int soundNo = m.soundNo;
    const std::uint32_t seed = m.randSeed;

    rules::botStep(m);

    const Flight expected = tableReturn(d).value_or(Flight{kIdleDX, kIdleDY});
    QCOMPARE(m.ballDX, expected.dx);
    QCOMPARE(m.ballDY, expected.dy);
    QCOMPARE(m.spin, 0);
    QCOMPARE(m.sides[1].racketRight.Top, 100);
    QCOMPARE(m.sides[1].swing, 0);
    QCOMPARE(m.sides[1].racketRight.Picture.generation(), p2Pictures);
    QCOMPARE(m.sides[1].racketLeft.Picture.generation(), pp2Pictures);
    QCOMPARE(m.soundNo, soundNo);
    QCOMPARE(m.randSeed, seed);
}

void TestBot::reach_data() {
    QTest::addColumn<int>("botTop");
    QTest::addColumn<int>("ballTop");
    QTest::addColumn<int>("ballDX");
    QTest::addColumn<int>("botTopAfter");
    QTest::addColumn<bool>("returned");
    // At Top 24 the bot cannot step back, so the bounds are its own.
    QTest::newRow("17 above") << 24 << 7 << kIdleDX << 24 << true;
    QTest::newRow("18 above") << 24 << 6 << kIdleDX << 24 << false;
    QTest::newRow("17 below") << 24 << 41 << kIdleDX << 24 << true;
    QTest::newRow("18 below") << 24 << 42 << kIdleDX << 24 << false;
    QTest::newRow("far below") << 200 << 218 << kIdleDX << 200 << false;
    // The reach is tested after the steps of the same call.
    QTest::newRow("in reach after keeping behind") << 100 << 82 << kIdleDX << 90 << true;
    QTest::newRow("in reach after the forward step") << 100 << 125 << 5 << 110 << true;
    QTest::newRow("out of reach after keeping behind") << 100 << 108 << kIdleDX << 90 << false;
}

void TestBot::reach() {
    QFETCH(int, botTop);
    QFETCH(int, ballTop);
    QFETCH(int, ballDX);
    QFETCH(int, botTopAfter);
    QFETCH(bool, returned);
    Match m = placeForBot(227, ballTop, 200, botTop);  // d = 33: straight down when returned
    m.ballDX = ballDX;

    rules::botStep(m);

    QCOMPARE(m.sides[1].racketRight.Top, botTopAfter);
    if (returned) {
        QCOMPARE(m.ballDX, 0);
        QCOMPARE(m.ballDY, 12);
        QCOMPARE(m.spin, 0);
    } else {
        QCOMPARE(m.ballDX, ballDX);
        QCOMPARE(m.ballDY, kIdleDY);
        QCOMPARE(m.spin, kIdleSpin);
    }
}

void TestBot::tracking_data() {
    QTest::addColumn<int>("offset");  // the ball's Left less the figure's Left
    QTest::addColumn<int>("stepBefore");
    QTest::addColumn<int>("stepAfter");
    QTest::newRow("66, standing") << 66 << 0 << 10;
    QTest::newRow("66, walking left") << 66 << -10 << 10;
    QTest::newRow("65, walking left") << 65 << -10 << -10;
    QTest::newRow("65, standing") << 65 << 0 << 0;
    QTest::newRow("0, walking right") << 0 << 10 << 10;
    QTest::newRow("-1, walking right") << -1 << 10 << -10;
    QTest::newRow("-1, standing") << -1 << 0 << -10;
    QTest::newRow("27, walking right") << 27 << 10 << 0;
    QTest::newRow("27, walking left") << 27 << -10 << 0;
    QTest::newRow("26, walking right") << 26 << 10 << 10;
    QTest::newRow("28, walking left") << 28 << -10 << -10;
    QTest::newRow("28, standing") << 28 << 0 << 0;
}

void TestBot::tracking() {
    QFETCH(int, offset);
    QFETCH(int, stepBefore);
    QFETCH(int, stepAfter);
    Match m = placeForBot(200 + offset, 300, 200, 24);
    m.sides[1].dx = stepBefore;

    rules::botStep(m);

    QCOMPARE(m.sides[1].dx, stepAfter);
    QCOMPARE(m.sides[1].racketRight.Left, 200);  // the tick moves the figure, not the bot
}

void TestBot::walk_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<int>>("offsets");  // after each tick
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("back and forth between -10 and 70")
        << 30 << QList<int>{20, 10, 0, -10, 0, 10, 20, 30, 40, 50, 60, 70, 60, 50}
        << QList<int>{10, 10, 10, -10, -10, -10, -10, -10, -10, -10, -10, 10, 10, 10};
    QTest::newRow("stops where the centres meet")
        << 47 << QList<int>{37, 27, 27, 27} << QList<int>{10, 0, 0, 0};
}

// The ball stands still out of reach while the bot walks right; the tick moves it, the bot turns.
void TestBot::walk() {
    QFETCH(int, offset);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, steps);
    Match m = placeForBot(200 + offset, 300, 200, 24);
    setFlight(m, 0, 0, 0);
    m.sides[1].dx = 10;
    RecordingOutside out;

    for (qsizetype i = 0; i < offsets.size(); ++i) {
        rules::tick(m, out);
        QCOMPARE(m.ball.Left, 200 + offset);
        QCOMPARE(m.ball.Left - m.sides[1].racketRight.Left, offsets[i]);
        QCOMPARE(m.sides[1].dx, steps[i]);
    }
}

void TestBot::forwardMove_data() {
    QTest::addColumn<int>("ballDX");
    QTest::addColumn<int>("ballDY");
    QTest::addColumn<int>("botTop");
    QTest::addColumn<int>("botTopAfter");
    for (int dx : {4, 0, -4}) QTest::addRow("ballDX %d stays", dx) << dx << -10 << 100 << 100;
    for (int dx : {5, 6, 15, -5, -6, -15})
        QTest::addRow("ballDX %d steps forward", dx) << dx << -10 << 100 << 110;
    QTest::newRow("from 279 to 289") << 5 << -10 << 279 << 289;
    QTest::newRow("not from 280") << 5 << -10 << 280 << 280;
    QTest::newRow("ball at rest") << 6 << 0 << 100 << 100;
    QTest::newRow("ball going away steps back") << 6 << 10 << 100 << 90;
}

// The ball far below and far to the side: only the forward and back steps act.
void TestBot::forwardMove() {
    QFETCH(int, ballDX);
    QFETCH(int, ballDY);
    QFETCH(int, botTop);
    QFETCH(int, botTopAfter);
    Match m = placeForBot(400, 300, 100, botTop);
    m.ballDX = ballDX;
    m.ballDY = ballDY;

    rules::botStep(m);

    QCOMPARE(m.sides[1].racketRight.Top, botTopAfter);
}

// The forward step may leave the figure 9 px past its limit; the next tick puts it back and the bot then
// stays there.
void TestBot::forwardStepPastTheLimit() {
    Match m = placeForBot(300, 310, 200, 279);
    m.ballDX = 5;
    m.ballDY = -10;
    RecordingOutside out;

    rules::tick(m, out);
    QCOMPARE(m.ball.Top, 300);
    QCOMPARE(m.sides[1].racketRight.Top, 289);

    rules::tick(m, out);
    QCOMPARE(m.ball.Top, 290);
    QCOMPARE(m.sides[1].racketRight.Top, 280);
}

// A ball going away behind the bot: back and keeping behind in one tick, from 35 to 15; the next tick puts
// the figure back at 24, from where it steps back no more.
void TestBot::doubleStepBack() {
    Match m = placeForBot(257, 19, 230, 35);
    setFlight(m, 0, 1, 0);
    RecordingOutside out;

    rules::tick(m, out);
    QCOMPARE(m.ball.Top, 20);
    QCOMPARE(m.sides[1].racketRight.Top, 15);

    rules::tick(m, out);
    QCOMPARE(m.sides[1].racketRight.Top, 24);
}

void TestBot::serveAfterPoint_data() {
    QTest::addColumn<bool>("bot");
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("pointsPlayed");
    QTest::addColumn<int>("ballTop");  // before the tick that ends the point
    QTest::addColumn<int>("ballDY");
    QTest::addColumn<int>("servedDY");
    QTest::addColumn<int>("ballTopAfter");
    QTest::newRow("point to player 1, the bot serves") << true << 1 << 0 << 5 << -10 << 12 << 40;
    QTest::newRow("point to the bot, the bot serves") << true << 1 << 2 << 595 << 10 << 12 << 40;
    QTest::newRow("game end hands the bot the service") << true << 0 << 5 << 5 << -10 << 12 << 40;
    QTest::newRow("player 1 to serve") << true << 0 << 0 << 595 << 10 << 0 << 568;
    QTest::newRow("two players") << false << 1 << 0 << 5 << -10 << 0 << 40;
}

// The point's reset leaves the ball in front of the bot, and the bot serves in that same tick.
void TestBot::serveAfterPoint() {
    QFETCH(bool, bot);
    QFETCH(int, server);
    QFETCH(int, pointsPlayed);
    QFETCH(int, ballTop);
    QFETCH(int, ballDY);
    QFETCH(int, servedDY);
    QFETCH(int, ballTopAfter);
    Match m;
    m.bot = bot;
    m.gameNo = 1;
    m.server = server;
    m.pointsPlayed = pointsPlayed;
    m.ball.Left = 400;
    m.ball.Top = ballTop;
    setFlight(m, 7, ballDY, 3);
    m.sides[1].racketRight.Left = 100;
    m.sides[1].racketRight.Top = 150;
    m.sides[1].dx = -10;
    RecordingOutside out;

    rules::tick(m, out);

    QCOMPARE(m.ball.Left, 257);
    QCOMPARE(m.ball.Top, ballTopAfter);
    QCOMPARE(m.ballDX, 0);
    QCOMPARE(m.ballDY, servedDY);
    QCOMPARE(m.spin, 0);
    QCOMPARE(m.sides[1].dx, 0);
    QCOMPARE(m.sides[1].racketRight.Left, 230);
    QCOMPARE(m.sides[1].racketRight.Top, 24);
}

// Each row is player 2's position and ball and what the bot does with them; player 1's bot is given the
// same turned round, Tops about the middle of the court (player 2's bounds and home at y stand at 608 - y
// for player 1) and the ball's step up the court for down, and must do the same turned round.
void TestBot::mirroredForPlayer1_data() {
    QTest::addColumn<int>("side");           // 1: player 2, as given; 0: player 1, turned round
    QTest::addColumn<QList<int>>("before");  // ball Left, Top, dx, dy, spin; figure Left, Top, step
    QTest::addColumn<QList<int>>("after");   // ball dx, dy, spin; figure Top, step
    struct Row {
        const char *name;
        QList<int> before, after;
    };
    const Row rows[] = {
        // Out of reach, level with the ball's line: only the walk changes.
        {"walks after the ball", {400, 200, 0, -5, 0, 100, 100, 0}, {0, -5, 0, 100, 10}},
        {"turns back after the ball", {50, 200, 0, -5, 0, 100, 100, 10}, {0, -5, 0, 100, -10}},
        {"steps towards the net for an angled coming ball",
         {400, 300, 5, -10, 0, 100, 100, 0},
         {5, -10, 0, 110, 10}},
        {"not past its bound towards the net", {400, 300, 5, -10, 0, 100, 280, 0}, {5, -10, 0, 280, 10}},
        {"steps back while the ball goes away", {400, 300, 6, 10, 0, 100, 100, 0}, {6, 10, 0, 90, 10}},
        {"not back past its home", {400, 300, 6, 10, 0, 100, 24, 0}, {6, 10, 0, 24, 10}},
        // In reach: the return sends it to the other end, the spin gone.
        {"returns a ball in reach, keeping behind it", {134, 105, 2, -7, 3, 100, 100, 0}, {4, 10, 0, 90, 0}},
        {"returns the left edge flat", {95, 30, 2, -7, 3, 100, 24, 0}, {-15, 8, 0, 24, -10}},
        {"serves straight", {257, 40, 0, 0, 0, 230, 24, 0}, {0, 12, 0, 24, 0}},
    };
    for (const Row &row : rows) {
        QTest::addRow("player 2: %s", row.name) << 1 << row.before << row.after;
        QTest::addRow("player 1: %s", row.name) << 0 << row.before << row.after;
    }
}

void TestBot::mirroredForPlayer1() {
    QFETCH(int, side);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    // Player 2's rows as given; for player 1, Tops turned about the middle and the ball's depth reversed.
    const auto top = [side](int t) { return side == 1 ? t : 608 - t; };
    const auto depth = [side](int dy) { return side == 1 ? dy : -dy; };
    Match m;
    m.ball.Left = before[0];
    m.ball.Top = top(before[1]);
    setFlight(m, before[2], depth(before[3]), before[4]);
    FigurePicture &figure = m.sides[std::size_t(side)].racketRight;
    figure.Left = before[5];
    figure.Top = top(before[6]);
    m.sides[std::size_t(side)].dx = before[7];
    const Side other = m.sides[std::size_t(1 - side)];

    rules::botStep(m, side);

    QCOMPARE(m.ballDX, after[0]);
    QCOMPARE(m.ballDY, depth(after[1]));
    QCOMPARE(m.spin, after[2]);
    QCOMPARE(figure.Top, top(after[3]));
    QCOMPARE(m.sides[std::size_t(side)].dx, after[4]);
    QCOMPARE(figure.Left, before[5]);
    QVERIFY(m.sides[std::size_t(1 - side)] == other);
}

namespace {

// When player 1 plays a point in the whole match below; otherwise he only serves.
enum class Plays { Never, Always, OnHisService, OddPoints };

bool playsThisPoint(Plays plays, const Match &m) {
    switch (plays) {
        case Plays::Never:
            return false;
        case Plays::Always:
            return true;
        case Plays::OnHisService:
            return m.server == 0;
        case Plays::OddPoints:
            return m.pointsPlayed % 2 == 1;
    }
    return false;
}

}  // namespace

void TestBot::wholeMatch_data() {
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("firstServer");
    QTest::addColumn<QList<int>>(
        "cells");                     // game 1's, game 2's, game 3's points, player 1's before player 2's
    QTest::addColumn<int>("winner");  // 0: a draw
    QTest::newRow("never plays") << int(Plays::Never) << 0 << QList<int>{0, 6, 0, 6, 0, 6} << 2;
    QTest::newRow("plays every point") << int(Plays::Always) << 1 << QList<int>{6, 0, 6, 0, 6, 0} << 1;
    QTest::newRow("plays his service, serving first")
        << int(Plays::OnHisService) << 0 << QList<int>{6, 0, 0, 6, 6, 0} << 1;
    QTest::newRow("plays his service, the bot serving first")
        << int(Plays::OnHisService) << 1 << QList<int>{0, 6, 6, 0, 0, 6} << 2;
    QTest::newRow("plays every other point")
        << int(Plays::OddPoints) << 0 << QList<int>{3, 3, 3, 3, 3, 3} << 0;
}

// A whole match against the bot, as a match starts, with player 1 at his keys. He serves straight up
// whenever the ball waits in front of him; the bot stands lined up with that ball and returns it straight
// down, as it does its own serves. A point player 1 does not play is the bot's: the ball passes his end
// line. A point he plays is his: he walks after the coming ball so that it meets his racket right of his
// centre and returns it with the spin stroke left; after his third return the bot, walking and stepping
// after the ball, finds it in reach only at offsets of its gaps (27, 22, then 17), and the ball passes its
// end line. So every point is decided by whether he plays it, whatever the flight in between.
void TestBot::wholeMatch() {
    QFETCH(int, plays);
    QFETCH(int, firstServer);
    QFETCH(QList<int>, cells);
    QFETCH(int, winner);
    MatchSetup setup;
    setup.bot = true;
    setup.server = firstServer;
    setup.keys[0].set({'H', 'P', 'K', 'M', '/', '.', ',', ';', '\''});
    Match m = startingMatch(setup);
    const SideKeys &keys = m.sides[0].keys;
    RecordingOutside out;

    int ticks = 0;
    for (; ticks < 200000 && !out.has(MatchEventKind::CourtClosed); ++ticks) {
        const Item &ball = m.ball;
        const FigurePicture &p1 = m.sides[0].racketRight;
        const bool resting = m.ballDX == 0 && m.ballDY == 0 && m.spin == 0;
        if (resting && ball.Left == 257 && ball.Top == 568) {
            rules::key(m, keys.hit, out);
        } else if (m.ballDY > 0 && playsThisPoint(Plays(plays), m)) {
            // Stand so that the ball centre meets the racket 20 px right of the figure's centre.
            const int aim = p1.Left + 33 + 20;
            const int c = ball.Left + 6;
            rules::key(m, c < aim - 5 ? keys.left : c > aim + 5 ? keys.right : keys.stop, out);
            if (p1.Top - 17 <= ball.Top && ball.Top <= p1.Top + 17) rules::key(m, keys.spinLeft, out);
        }
        rules::tick(m, out);
    }

    QCOMPARE(scoreCells(out), cells);
    QVERIFY(!out.has(MatchEventKind::Failed));
    const QList<MatchEvent> over = out.of(MatchEventKind::MatchOver);
    QCOMPARE(over.size(), 1);
    QCOMPARE(int(over[0].a), winner);
    // The end as the windows are told it: the timer stops, the result, «Продолжить» off, the court closed,
    // the title back, player 1 to serve the next match.
    const qsizetype end = out.events.indexOf(over[0]);
    QCOMPARE(out.events[end - 1], (MatchEvent{MatchEventKind::Interval, 0, 0, 0}));
    QCOMPARE(out.events.mid(end, 5), (QList<MatchEvent>{over[0],
                                                        {MatchEventKind::ResumeOff},
                                                        {MatchEventKind::CourtClosed},
                                                        {MatchEventKind::TitleShown},
                                                        {MatchEventKind::ServerMark, 1}}));
    QCOMPARE(m.interval, 0);
}

// The same strength on both sides, so that either may win a point: two exact bots return each other's
// every ball, and a stronger bot takes nearly every point of a weaker one.
void TestBot::botAgainstBot_data() {
    using settings::BotStrength;
    QTest::addColumn<BotStrength>("strength");
    QTest::newRow("Сильный") << BotStrength::Strong;
    QTest::newRow("Средний") << BotStrength::Medium;
    QTest::newRow("Лёгкий") << BotStrength::Easy;
    QTest::newRow("Новичок") << BotStrength::Beginner;
}

// Whole matches of the bot on both sides, player 1's stepped before each tick as a scripted player's keys
// are, with a mind of its own: each ends, the score stays a score at every tick, and both sides win points.
void TestBot::botAgainstBot() {
    QFETCH(settings::BotStrength, strength);
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        MatchSetup setup;
        setup.bot = true;
        setup.strength = strength;
        setup.botSeed = seed;
        setup.server = int(seed % 2);
        Match m = startingMatch(setup);
        BotMind mind1;  // its own dice too, so that the sides do not play each other's chances
        mind1.start(strength, seed + 100);
        RecordingOutside out;
        int won[3] = {0, 0, 0};
        int overs = 0;
        bool closed = false;
        for (int ticks = 0; ticks < 200000 && !closed; ++ticks) {
            rules::botStep(m, 0, mind1);
            rules::tick(m, out);
            for (const MatchEvent &e : out.events) {
                if (e.kind == MatchEventKind::ScoreCell) {
                    QVERIFY(e.a == 1 || e.a == 2);
                    QVERIFY(e.value >= 1 && e.value <= 6);
                    ++won[e.a];
                }
                overs += e.kind == MatchEventKind::MatchOver;
                closed = closed || e.kind == MatchEventKind::CourtClosed;
            }
            out.clear();
            const Side &one = m.sides[0], &two = m.sides[1];
            const bool scoreHolds = one.points >= 0 && two.points >= 0 &&
                                    one.points + two.points == m.pointsPlayed && m.pointsPlayed < 6 &&
                                    m.gameNo >= 1 && m.gameNo <= 3 && one.games >= 0 && two.games >= 0 &&
                                    one.games < m.gameNo && two.games < m.gameNo;
            if (!scoreHolds) QFAIL(qPrintable(QStringLiteral("seed %1, tick %2").arg(seed).arg(ticks)));
        }
        QVERIFY2(closed, qPrintable(QString::number(seed)));
        QCOMPARE(overs, 1);
        QCOMPARE(won[1] + won[2], 18);
        QVERIFY2(won[1] > 0 && won[2] > 0, qPrintable(QStringLiteral("%1 : %2").arg(won[1]).arg(won[2])));
    }
}

QTEST_GUILESS_MAIN(TestBot)
#include "tst_bot.moc"
