// The match tick: the order of its steps, the figures' turning and limits, the ball at the side and end
// lines, the score panel kept at the court's visibility, and the pacing of the swings.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "tests/fixture.h"

#include <QLabel>
#include <QTest>

namespace {

// A rally in mid-court with nothing moving: the ball between the halves, the figures at home.
void quietRally() {
    played().ball.Left = 257;
    played().ball.Top = 300;
    played().ballDX = 0;
    played().ballDY = 0;
    played().spin = 0;
    played().sides[0].dx = 0;
    played().sides[1].dx = 0;
    played().gameNo = 1;
}

FigurePicture &figure(int player) {
    return player == 1 ? played().sides[0].racketRight : played().sides[1].racketRight;
}

FigurePicture &twin(int player) {
    return player == 1 ? played().sides[0].racketLeft : played().sides[1].racketLeft;
}

}  // namespace

class TickTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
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
    void scorePanelFollowsCourt_data();
    void scorePanelFollowsCourt();
    void clearsMessageAndRunsAtFullPace();
    void animationPacing_data();
    void animationPacing();
    void badDelayEndsTickAfterEverythingElse();
    void botOnlyWithFlag_data();
    void botOnlyWithFlag();
    void botServesInTheTickOfThePoint_data();
    void botServesInTheTickOfThePoint();
    void firstTickPutsTwinsInPlace();
};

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
    Game g;
    quietRally();
    played().ball.Left = ballLeft;
    figure(player).Visible = mainBefore;
    twin(player).Visible = twinBefore;
    courtWindow().timerTick();
    QTEST(figure(player).Visible, "mainAfter");
    QTEST(twin(player).Visible, "twinAfter");
    QVERIFY(g.boxes.boxes.isEmpty());
}

// The figures face the ball where the spin has put it, before its own step carries it on.
void TickTest::spinThenFacingThenMove() {
    Game g;
    quietRally();
    played().sides[0].racketRight.Visible = true;
    played().sides[0].racketLeft.Visible = false;
    played().spin = -3;    // centre 263 - 3 = 260, left of the figure's 263
    played().ballDX = 20;  // would put the centre right of it, were the step taken first
    courtWindow().timerTick();
    QVERIFY(!played().sides[0].racketRight.Visible);
    QVERIFY(played().sides[0].racketLeft.Visible);
    QCOMPARE(played().ball.Left, 257 - 3 + 20);
    QCOMPARE(played().spin, -3);
}

void TickTest::twinsTakeThePlaceBeforeTheMoves() {
    Game g;
    quietRally();
    played().sides[0].racketRight.Left = 100;
    played().sides[0].racketRight.Top = 312;  // above its half: the clamp comes after the copy
    played().sides[0].dx = 10;
    played().sides[1].racketRight.Left = 300;
    played().sides[1].racketRight.Top = 289;
    played().sides[1].dx = -10;
    courtWindow().timerTick();
    QCOMPARE(played().sides[0].racketLeft.Left, 100);
    QCOMPARE(played().sides[0].racketLeft.Top, 312);
    QCOMPARE(played().sides[1].racketLeft.Left, 300);
    QCOMPARE(played().sides[1].racketLeft.Top, 289);
    QCOMPARE(played().sides[0].racketRight.Left, 110);
    QCOMPARE(played().sides[0].racketRight.Top, 328);
    QCOMPARE(played().sides[1].racketRight.Left, 290);
    QCOMPARE(played().sides[1].racketRight.Top, 280);
    // The next tick brings the twins up to where the figures were left.
    played().sides[0].dx = 0;
    played().sides[1].dx = 0;
    courtWindow().timerTick();
    QCOMPARE(played().sides[0].racketLeft.Left, 110);
    QCOMPARE(played().sides[0].racketLeft.Top, 328);
    QCOMPARE(played().sides[1].racketLeft.Left, 290);
    QCOMPARE(played().sides[1].racketLeft.Top, 280);
}

void TickTest::movesByTheSteps() {
    Game g;
    quietRally();
    played().ball.Left = 200;
    played().ball.Top = 300;
    played().ballDX = 7;
    played().ballDY = -12;
    played().spin = 3;
    played().sides[0].dx = -10;
    played().sides[1].dx = 10;
    for (int tick = 1; tick <= 3; ++tick) {
        courtWindow().timerTick();
        QCOMPARE(played().ball.Left, 200 + tick * 10);
        QCOMPARE(played().ball.Top, 300 - tick * 12);
        QCOMPARE(played().sides[0].racketRight.Left, 230 - tick * 10);
        QCOMPARE(played().sides[1].racketRight.Left, 230 + tick * 10);
    }
    // Figures move only sideways in the tick; the steps stay as they were.
    QCOMPARE(played().sides[0].racketRight.Top, 584);
    QCOMPARE(played().sides[1].racketRight.Top, 24);
    QCOMPARE(played().ballDX, 7);
    QCOMPARE(played().ballDY, -12);
    QCOMPARE(played().spin, 3);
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
    Game g;
    quietRally();
    figure(player).Left = left;
    figure(player).Top = top;
    (player == 1 ? played().sides[0].dx : played().sides[1].dx) = step;
    courtWindow().timerTick();
    QTEST(figure(player).Left, "wantLeft");
    QTEST(figure(player).Top, "wantTop");
    QCOMPARE(player == 1 ? played().sides[0].dx : played().sides[1].dx, step);
    // The other figure stays at home.
    QCOMPARE(figure(3 - player).Left, 230);
    QCOMPARE(figure(3 - player).Top, player == 1 ? 24 : 584);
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
    Game g;
    quietRally();
    played().ball.Left = left;
    played().ball.Top = 100;
    played().ballDX = dx;
    played().ballDY = 10;
    played().spin = spin;
    for (int i = 0; i < lefts.size(); ++i) {
        courtWindow().timerTick();
        QCOMPARE(played().ball.Left, lefts[i]);
        QCOMPARE(played().ball.Top, 100 + (i + 1) * 10);
    }
    QTEST(played().ballDX, "wantDX");
    QCOMPARE(played().spin, spin);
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
    Game g;
    quietRally();
    played().server = server;
    played().ball.Left = 100;
    played().ball.Top = top;
    played().ballDY = dy;
    played().ballDX = 5;
    courtWindow().timerTick();
    QTEST(played().sides[0].points, "points1");
    QTEST(played().sides[1].points, "points2");
    QCOMPARE(played().pointsPlayed, played().sides[0].points + played().sides[1].points);
    QTEST(played().ball.Top, "wantTop");
    if (played().pointsPlayed) {
        QCOMPARE(played().ball.Left, 257);
        QCOMPARE(played().ballDX, 0);
        QCOMPARE(played().ballDY, 0);
        // The point is shown in the current game's cell.
        QCOMPARE((played().sides[0].points ? panel().game1Player1 : panel().game1Player2)->text(), QStringLiteral("1"));
    }
}

void TickTest::scorePanelFollowsCourt_data() {
    QTest::addColumn<bool>("court");
    QTest::addColumn<bool>("panelShown");
    QTest::newRow("court shown, panel hidden") << true << false;
    QTest::newRow("court shown, panel shown") << true << true;
    QTest::newRow("court hidden, panel shown") << false << true;
    QTest::newRow("court hidden, panel hidden") << false << false;
}

void TickTest::scorePanelFollowsCourt() {
    QFETCH(bool, court);
    QFETCH(bool, panelShown);
    Game g;
    quietRally();
    panel().setVisible(panelShown);  // showing the panel shows the court as well
    courtWindow().setVisible(court);
    if (panelShown) panel().move(1, 1);  // a panel already shown is not placed again
    courtWindow().timerTick();
    QCOMPARE(courtWindow().isVisible(), court);
    QCOMPARE(panel().isVisible(), court);
    if (court) QCOMPARE(panel().pos(), panelShown ? QPoint(1, 1) : QPoint(461, 52));
}

// Every tick clears the message of the last one and ends a two-second pause.
void TickTest::clearsMessageAndRunsAtFullPace() {
    Game g;
    quietRally();
    played().serviceChange = true;
    courtWindow().serviceMessage.Caption = QStringLiteral("Переход подачи");
    courtWindow().local().setInterval(2000);
    courtWindow().timerTick();
    QCOMPARE(courtWindow().serviceMessage.Caption, QString());
    QCOMPARE(courtWindow().timer.Interval(), 1);
    QVERIFY(courtWindow().timer.isRunning());
}

void TickTest::animationPacing_data() {
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QList<int>>("ticks");  // animTick after each tick
    QTest::newRow("every third tick") << QStringLiteral("3") << QList<int>{1, 2, 0, 1, 2, 0, 1};
    QTest::newRow("every tick at 1") << QStringLiteral("1") << QList<int>{0, 0, 0};
    QTest::newRow("every tick at 0") << QStringLiteral("0") << QList<int>{0, 0, 0};
    QTest::newRow("every tenth tick") << QStringLiteral("10") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
}

// The swings advance when the counter reaches the delay, read afresh at every tick.
void TickTest::animationPacing() {
    QFETCH(QString, delay);
    QFETCH(QList<int>, ticks);
    Game g;
    quietRally();
    played().animDelay = delay.toInt();
    played().animTick = 0;
    for (int want : ticks) {
        courtWindow().timerTick();
        QCOMPARE(played().animTick, want);
    }
    QVERIFY(g.boxes.boxes.isEmpty());
}

// A delay that is no number fails the last step only: the rally has moved, the box says why.
void TickTest::badDelayEndsTickAfterEverythingElse() {
    Game g;
    quietRally();
    played().animDelay = 0;
    played().animDelayValid = false;
    played().ballDY = 5;
    played().serviceChange = true;
    courtWindow().serviceMessage.Caption = QStringLiteral("Переход подачи");
    courtWindow().timerTick();
    QCOMPARE(played().ball.Top, 305);
    QCOMPARE(courtWindow().serviceMessage.Caption, QString());
    QCOMPARE(played().animTick, 1);
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QCOMPARE(g.boxes.boxes[0].text, QStringLiteral("'0' is not a valid integer value."));
}

void TickTest::botOnlyWithFlag_data() {
    QTest::addColumn<bool>("bot");
    QTest::newRow("two players") << false;
    QTest::newRow("against the bot") << true;
}

// The bot steers player 2 only under the flag: here it sets off after a ball far to its right.
void TickTest::botOnlyWithFlag() {
    QFETCH(bool, bot);
    Game g;
    quietRally();
    played().bot = bot;
    played().ball.Left = 450;
    played().ball.Top = 100;
    played().ballDY = -5;
    courtWindow().timerTick();
    QCOMPARE(played().sides[1].dx, bot ? 10 : 0);
    QCOMPARE(played().sides[1].racketRight.Left, 230);
    courtWindow().timerTick();
    QCOMPARE(played().sides[1].racketRight.Left, bot ? 240 : 230);
    QCOMPARE(played().ballDY, -5);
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
    Game g;
    quietRally();
    played().bot = bot;
    played().server = 1;
    played().ball.Top = 2;
    played().ballDY = -5;
    courtWindow().timerTick();
    QCOMPARE(played().sides[0].points, 1);
    QCOMPARE(QPoint(played().ball.Left, played().ball.Top), QPoint(257, 40));
    QCOMPARE(played().ballDX, 0);
    QCOMPARE(played().ballDY, bot ? 12 : 0);
    courtWindow().timerTick();
    QCOMPARE(played().ball.Top, bot ? 52 : 40);
}

// At creation the twins stand apart from the figures; the first tick puts them in place.
void TickTest::firstTickPutsTwinsInPlace() {
    Game g;
    QCOMPARE(played().sides[0].racketLeft.Left, 160);
    QCOMPARE(played().sides[1].racketLeft.Left, 168);
    courtWindow().timerTick();
    QCOMPARE(QPoint(played().sides[0].racketLeft.Left, played().sides[0].racketLeft.Top), QPoint(230, 584));
    QCOMPARE(QPoint(played().sides[1].racketLeft.Left, played().sides[1].racketLeft.Top), QPoint(230, 24));
    // At the serve position neither figure turns.
    QVERIFY(played().sides[0].racketRight.Visible);
    QVERIFY(!played().sides[0].racketLeft.Visible);
    QVERIFY(!played().sides[1].racketRight.Visible);
    QVERIFY(played().sides[1].racketLeft.Visible);
}

QTEST_MAIN(TickTest)
#include "tst_tick.moc"
