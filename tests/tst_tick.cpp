// The match tick on a value: the order of its steps and the events it makes, the figures' turning and
// limits, the ball at the side and end lines, the pacing of the swings, and the bot's turn in it.

#include "tests/rulesfixture.h"

#include <QTest>

using Kind = MatchEventKind;

class TickTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void events_data();
    void events();
    void facing_data();
    void facing();
    void spinThenFacingThenMove();
    void twinsTakeThePlaceBeforeTheMoves();
    void movesByTheSteps();
    void clamps_data();
    void clamps();
    void sideLines_data();
    void sideLines();
    void endLines_data();
    void endLines();
    void animationPacing_data();
    void animationPacing();
    void badDelayEndsTickAfterEverythingElse();
    void botOnlyWithFlag_data();
    void botOnlyWithFlag();
    void botServesInTheTickOfThePoint_data();
    void botServesInTheTickOfThePoint();
    void firstTickPutsTwinsInPlace();
};

// Every tick first has the score panel follow the court, then runs at full pace, which ends a two-second
// pause, and clears the message of the last one.
void TickTest::events_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("message");
    QTest::addColumn<QList<MatchEvent>>("want");
    QTest::newRow("at full pace") << 1 << false << QList<MatchEvent>{{Kind::FollowCourt}};
    QTest::newRow("after a pause") << 2000 << false
                                   << QList<MatchEvent>{{Kind::FollowCourt}, {Kind::Interval, 0, 0, 1}};
    QTest::newRow("stopped") << 0 << false
                             << QList<MatchEvent>{{Kind::FollowCourt}, {Kind::Interval, 0, 0, 1}};
    QTest::newRow("the message, at full pace")
        << 1 << true << QList<MatchEvent>{{Kind::FollowCourt}, {Kind::ServiceChange, 0}};
    QTest::newRow("the message after a pause")
        << 2000 << true
        << QList<MatchEvent>{{Kind::FollowCourt}, {Kind::Interval, 0, 0, 1}, {Kind::ServiceChange, 0}};
}

void TickTest::events() {
    QFETCH(int, interval);
    QFETCH(bool, message);
    Match m = quietRally();
    m.interval = interval;
    m.serviceChange = message;
    RecordingOutside out;
    rules::tick(m, out);
    QTEST(out.events, "want");
    QCOMPARE(m.interval, 1);
    QVERIFY(!m.serviceChange);
}

// Only the main picture's visibility is tested; the twin follows it, whatever the twin showed before.
void TickTest::facing_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("ballLeft");
    QTest::addColumn<bool>("mainBefore");
    QTest::addColumn<bool>("twinBefore");
    QTest::addColumn<bool>("mainAfter");
    QTest::addColumn<bool>("twinAfter");
    // The figure stands at Left 230: its centre is 263, met by a ball at Left 257.
    for (int player : {1, 2}) {
        const QByteArray p = QByteArray::number(player);
        const auto row = [&p](const char *what) -> QTestData & {
            return QTest::newRow(QByteArray("p" + p + what).constData());
        };
        row(" left, facing right") << player << 256 << true << false << false << true;
        row(" left, facing left") << player << 256 << false << true << false << true;
        row(" right, facing left") << player << 258 << false << true << true << false;
        row(" right, facing right") << player << 258 << true << false << true << false;
        row(" level, facing right") << player << 257 << true << false << true << false;
        row(" level, facing left") << player << 257 << false << true << false << true;
        // Pairs out of step: the twin is set along with the main picture only when the main one turns.
        row(" right, both shown") << player << 258 << true << true << true << true;
        row(" left, both hidden") << player << 256 << false << false << false << false;
        row(" right, both hidden") << player << 258 << false << false << true << false;
        row(" left, both shown") << player << 256 << true << true << false << true;
    }
}

void TickTest::facing() {
    QFETCH(int, player);
    QFETCH(int, ballLeft);
    QFETCH(bool, mainBefore);
    QFETCH(bool, twinBefore);
    Match m = quietRally();
    m.ball.Left = ballLeft;
    figureOf(m, player).Visible = mainBefore;
    sideOf(m, player).racketLeft.Visible = twinBefore;
    RecordingOutside out;
    rules::tick(m, out);
    QTEST(figureOf(m, player).Visible, "mainAfter");
    QTEST(sideOf(m, player).racketLeft.Visible, "twinAfter");
    QVERIFY(!out.tellsABox());
}

// The figures face the ball where the spin has put it, before its own step carries it on.
void TickTest::spinThenFacingThenMove() {
    Match m = quietRally();
    m.sides[0].racketRight.Visible = true;
    m.sides[0].racketLeft.Visible = false;
    m.spin = -3;    // centre 263 - 3 = 260, left of the figure's 263
    m.ballDX = 20;  // would put the centre right of it, were the step taken first
    RecordingOutside out;
    rules::tick(m, out);
    QVERIFY(!m.sides[0].racketRight.Visible);
    QVERIFY(m.sides[0].racketLeft.Visible);
    QCOMPARE(m.ball.Left, 257 - 3 + 20);
    QCOMPARE(m.spin, -3);
}

void TickTest::twinsTakeThePlaceBeforeTheMoves() {
    Match m = quietRally();
    m.sides[0].racketRight.Left = 100;
    m.sides[0].racketRight.Top = 312;  // above its half: the clamp comes after the copy
    m.sides[0].dx = 10;
    m.sides[1].racketRight.Left = 300;
    m.sides[1].racketRight.Top = 289;
    m.sides[1].dx = -10;
    RecordingOutside out;
    rules::tick(m, out);
    QCOMPARE(m.sides[0].racketLeft.Left, 100);
    QCOMPARE(m.sides[0].racketLeft.Top, 312);
    QCOMPARE(m.sides[1].racketLeft.Left, 300);
    QCOMPARE(m.sides[1].racketLeft.Top, 289);
    QCOMPARE(m.sides[0].racketRight.Left, 110);
    QCOMPARE(m.sides[0].racketRight.Top, 328);
    QCOMPARE(m.sides[1].racketRight.Left, 290);
    QCOMPARE(m.sides[1].racketRight.Top, 280);
    // The next tick brings the twins up to where the figures were left.
    m.sides[0].dx = 0;
    m.sides[1].dx = 0;
    rules::tick(m, out);
    QCOMPARE(m.sides[0].racketLeft.Left, 110);
    QCOMPARE(m.sides[0].racketLeft.Top, 328);
    QCOMPARE(m.sides[1].racketLeft.Left, 290);
    QCOMPARE(m.sides[1].racketLeft.Top, 280);
}

void TickTest::movesByTheSteps() {
    Match m = quietRally();
    m.ball.Left = 200;
    m.ball.Top = 300;
    setFlight(m, 7, -12, 3);
    m.sides[0].dx = -10;
    m.sides[1].dx = 10;
    RecordingOutside out;
    for (int tick = 1; tick <= 3; ++tick) {
        rules::tick(m, out);
        QCOMPARE(m.ball.Left, 200 + tick * 10);
        QCOMPARE(m.ball.Top, 300 - tick * 12);
        QCOMPARE(m.sides[0].racketRight.Left, 230 - tick * 10);
        QCOMPARE(m.sides[1].racketRight.Left, 230 + tick * 10);
    }
    // Figures move only sideways in the tick; the steps stay as they were.
    QCOMPARE(m.sides[0].racketRight.Top, 584);
    QCOMPARE(m.sides[1].racketRight.Top, 24);
    QCOMPARE(m.ballDX, 7);
    QCOMPARE(m.ballDY, -12);
    QCOMPARE(m.spin, 3);
}

void TickTest::clamps_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("wantLeft");
    QTest::addColumn<int>("wantTop");
    QTest::newRow("p1 above its half") << 1 << 230 << 312 << 0 << 230 << 328;
    QTest::newRow("p1 on its upper bound") << 1 << 230 << 328 << 0 << 230 << 328;
    QTest::newRow("p1 below the court") << 1 << 230 << 601 << 0 << 230 << 584;
    QTest::newRow("p1 on its lower bound") << 1 << 230 << 584 << 0 << 230 << 584;
    QTest::newRow("p1 past the left") << 1 << -24 << 584 << -10 << -24 << 584;
    QTest::newRow("p1 to the left bound") << 1 << -14 << 584 << -10 << -24 << 584;
    QTest::newRow("p1 past the right") << 1 << 488 << 584 << 10 << 488 << 584;
    QTest::newRow("p1 to the right bound") << 1 << 478 << 584 << 10 << 488 << 584;
    QTest::newRow("p2 below its half") << 2 << 230 << 289 << 0 << 230 << 280;
    QTest::newRow("p2 on its lower bound") << 2 << 230 << 280 << 0 << 230 << 280;
    QTest::newRow("p2 above the court") << 2 << 230 << 15 << 0 << 230 << 24;
    QTest::newRow("p2 on its upper bound") << 2 << 230 << 24 << 0 << 230 << 24;
    QTest::newRow("p2 past the left") << 2 << -24 << 24 << -10 << -24 << 24;
    QTest::newRow("p2 past the right") << 2 << 488 << 24 << 10 << 488 << 24;
    QTest::newRow("p2 to the right bound") << 2 << 478 << 24 << 10 << 488 << 24;
}

// Each figure is held to its half and to 24 px beyond either side; a held figure keeps its step.
void TickTest::clamps() {
    QFETCH(int, player);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, step);
    Match m = quietRally();
    figureOf(m, player).Left = left;
    figureOf(m, player).Top = top;
    sideOf(m, player).dx = step;
    RecordingOutside out;
    rules::tick(m, out);
    QTEST(figureOf(m, player).Left, "wantLeft");
    QTEST(figureOf(m, player).Top, "wantTop");
    QCOMPARE(sideOf(m, player).dx, step);
    // The other figure stays at home.
    QCOMPARE(figureOf(m, 3 - player).Left, 230);
    QCOMPARE(figureOf(m, 3 - player).Top, player == 1 ? 24 : 584);
}

void TickTest::sideLines_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("spin");
    QTest::addColumn<QList<int>>("lefts");  // after each of the ticks
    QTest::addColumn<int>("wantDX");
    QTest::newRow("slides along the left") << 4 << 0 << -3 << QList<int>{1, 0, 0, 0} << 0;
    QTest::newRow("comes back from the left") << 5 << -4 << -3 << QList<int>{0, 1, 2, 3} << 4;
    QTest::newRow("slides along the right") << 509 << 0 << 3 << QList<int>{512, 513, 513, 513} << 0;
    QTest::newRow("comes back from the right") << 508 << 4 << 3 << QList<int>{513, 512, 511, 510} << -4;
    QTest::newRow("bounces off the left") << 6 << -10 << 0 << QList<int>{0, 10, 20, 30} << 10;
    QTest::newRow("on the left line") << 0 << 0 << 0 << QList<int>{0, 0, 0, 0} << 0;
    QTest::newRow("on the right line") << 513 << 0 << 0 << QList<int>{513, 513, 513, 513} << 0;
}

// The side lines turn the ball's own step back and leave the spin alone, so a spinning ball can hug a line.
void TickTest::sideLines() {
    QFETCH(int, left);
    QFETCH(int, dx);
    QFETCH(int, spin);
    QFETCH(QList<int>, lefts);
    Match m = quietRally();
    m.ball.Left = left;
    m.ball.Top = 100;
    setFlight(m, dx, 10, spin);
    RecordingOutside out;
    for (int i = 0; i < lefts.size(); ++i) {
        rules::tick(m, out);
        QCOMPARE(m.ball.Left, lefts[i]);
        QCOMPARE(m.ball.Top, 100 + (i + 1) * 10);
    }
    QTEST(m.ballDX, "wantDX");
    QCOMPARE(m.spin, spin);
}

void TickTest::endLines_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("points1");
    QTest::addColumn<int>("points2");
    QTest::addColumn<int>("wantTop");
    QTest::newRow("past player 2's end") << 3 << -4 << 0 << 1 << 0 << 568;
    QTest::newRow("past player 2's end, 2 serves") << 3 << -4 << 1 << 1 << 0 << 40;
    QTest::newRow("on player 2's end") << 4 << -4 << 0 << 0 << 0 << 0;
    QTest::newRow("past player 1's end") << 597 << 4 << 0 << 0 << 1 << 568;
    QTest::newRow("past player 1's end, 2 serves") << 597 << 4 << 1 << 0 << 1 << 40;
    QTest::newRow("on player 1's end") << 596 << 4 << 0 << 0 << 0 << 600;
    QTest::newRow("far past player 2's end") << -500 << -12 << 0 << 1 << 0 << 568;
    QTest::newRow("far past player 1's end") << 1500 << 12 << 1 << 0 << 1 << 40;
}

// A ball past an end line is one point, to the player at the other end, and is put back for the serve.
void TickTest::endLines() {
    QFETCH(int, top);
    QFETCH(int, dy);
    QFETCH(int, server);
    Match m = quietRally();
    m.server = server;
    m.ball.Left = 100;
    m.ball.Top = top;
    m.ballDY = dy;
    m.ballDX = 5;
    RecordingOutside out;
    rules::tick(m, out);
    QTEST(m.sides[0].points, "points1");
    QTEST(m.sides[1].points, "points2");
    QCOMPARE(m.pointsPlayed, m.sides[0].points + m.sides[1].points);
    QTEST(m.ball.Top, "wantTop");
    if (!m.pointsPlayed) {
        QVERIFY(!out.has(Kind::ScoreCell));
        QVERIFY(!out.has(Kind::ServerMark));
        return;
    }
    QCOMPARE(m.ball.Left, 257);
    QCOMPARE(m.ballDX, 0);
    QCOMPARE(m.ballDY, 0);
    // The point is shown in the current game's cell, and the server marked.
    const std::uint8_t winner = m.sides[0].points ? 1 : 2;
    QCOMPARE(out.of(Kind::ScoreCell), (QList<MatchEvent>{{Kind::ScoreCell, winner, 1, 1}}));
    QCOMPARE(out.of(Kind::ServerMark), (QList<MatchEvent>{{Kind::ServerMark, std::uint8_t(server + 1)}}));
}

void TickTest::animationPacing_data() {
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<int>>("ticks");  // animTick after each tick
    QTest::newRow("every third tick") << 3 << QList<int>{1, 2, 0, 1, 2, 0, 1};
    QTest::newRow("every tick at 1") << 1 << QList<int>{0, 0, 0};
    QTest::newRow("every tick at 0") << 0 << QList<int>{0, 0, 0};
    QTest::newRow("every tenth tick") << 10 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
}

// The swings advance when the counter reaches the delay, read afresh at every tick.
void TickTest::animationPacing() {
    QFETCH(int, delay);
    QFETCH(QList<int>, ticks);
    Match m = quietRally();
    m.animDelay = delay;
    m.animTick = 0;
    RecordingOutside out;
    for (int want : ticks) {
        rules::tick(m, out);
        QCOMPARE(m.animTick, want);
    }
    QVERIFY(!out.tellsABox());
}

// A delay that is no number fails the last step only: the rally has moved, the message is gone, the
// failure is told last, and the swings wait.
void TickTest::badDelayEndsTickAfterEverythingElse() {
    Match m = quietRally();
    m.animDelay = 0;
    m.animDelayValid = false;
    m.ballDY = 5;
    m.serviceChange = true;
    m.sides[0].swing = 1;
    RecordingOutside out;
    rules::tick(m, out);
    QCOMPARE(m.ball.Top, 305);
    QVERIFY(!m.serviceChange);
    QVERIFY(out.has(Kind::ServiceChange));
    QCOMPARE(m.animTick, 1);
    QCOMPARE(m.sides[0].swing, 1);
    QVERIFY(!out.has(Kind::Picture));
    QCOMPARE(out.of(Kind::Failed).size(), 1);
    QCOMPARE(out.events.last(), (MatchEvent{Kind::Failed, std::uint8_t(MatchFailure::Delay)}));
}

void TickTest::botOnlyWithFlag_data() {
    QTest::addColumn<bool>("bot");
    QTest::newRow("two players") << false;
    QTest::newRow("against the bot") << true;
}

// The bot steers player 2 only under the flag: here it sets off after a ball far to its right.
void TickTest::botOnlyWithFlag() {
    QFETCH(bool, bot);
    Match m = quietRally();
    m.bot = bot;
    m.ball.Left = 450;
    m.ball.Top = 100;
    m.ballDY = -5;
    RecordingOutside out;
    rules::tick(m, out);
    QCOMPARE(m.sides[1].dx, bot ? 10 : 0);
    QCOMPARE(m.sides[1].racketRight.Left, 230);
    rules::tick(m, out);
    QCOMPARE(m.sides[1].racketRight.Left, bot ? 240 : 230);
    QCOMPARE(m.ballDY, -5);
}

void TickTest::botServesInTheTickOfThePoint_data() {
    QTest::addColumn<bool>("bot");
    QTest::newRow("two players") << false;
    QTest::newRow("against the bot") << true;
}

// The bot plays after the end lines: a point that gives it the service is served in that same tick,
// and the ball starts to move at the next one.
void TickTest::botServesInTheTickOfThePoint() {
    QFETCH(bool, bot);
    Match m = quietRally();
    m.bot = bot;
    m.server = 1;
    m.ball.Top = 2;
    m.ballDY = -5;
    RecordingOutside out;
    rules::tick(m, out);
    QCOMPARE(m.sides[0].points, 1);
    QCOMPARE(QPoint(m.ball.Left, m.ball.Top), QPoint(257, 40));
    QCOMPARE(m.ballDX, 0);
    QCOMPARE(m.ballDY, bot ? 12 : 0);
    rules::tick(m, out);
    QCOMPARE(m.ball.Top, bot ? 52 : 40);
}

// A new value's twins stand apart from the figures; the first tick puts them in place.
void TickTest::firstTickPutsTwinsInPlace() {
    Match m;
    QCOMPARE(m.sides[0].racketLeft.Left, 160);
    QCOMPARE(m.sides[1].racketLeft.Left, 168);
    RecordingOutside out;
    rules::tick(m, out);
    QCOMPARE(QPoint(m.sides[0].racketLeft.Left, m.sides[0].racketLeft.Top), QPoint(230, 584));
    QCOMPARE(QPoint(m.sides[1].racketLeft.Left, m.sides[1].racketLeft.Top), QPoint(230, 24));
    // At the serve position neither figure turns.
    QVERIFY(m.sides[0].racketRight.Visible);
    QVERIFY(!m.sides[0].racketLeft.Visible);
    QVERIFY(!m.sides[1].racketRight.Visible);
    QVERIFY(m.sides[1].racketLeft.Visible);
}

QTEST_GUILESS_MAIN(TickTest)
#include "tst_tick.moc"
