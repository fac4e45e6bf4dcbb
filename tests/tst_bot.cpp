// The bot: its returns by where the ball meets the figure, its reach, its sideways walk, its steps forward
// and back, its serve in the tick that gives it the service, and a whole match against it.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "app/newmatchdialog.h"
#include "match/scorepanel.h"
#include "platform/core/random.h"
#include "settings/layout.h"
#include "tests/fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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
void placeForBot(int ballLeft, int ballTop, int botLeft, int botTop) {
    played().bot = true;
    played().ball.Left = ballLeft;
    played().ball.Top = ballTop;
    played().sides[1].racketRight.Left = botLeft;
    played().sides[1].racketRight.Top = botTop;
    played().ballDX = kIdleDX;
    played().ballDY = kIdleDY;
    played().spin = kIdleSpin;
    played().sides[1].dx = 0;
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
    void wholeMatch_data();
    void wholeMatch();
};

void TestBot::returnByOffset_data() {
    QTest::addColumn<int>("d");
    for (int d = -10; d <= 75; ++d) QTest::addRow("d=%d", d) << d;
}

// The ball in reach at offset d: the flight from the table, or the old steps; spin is gone either way,
// and the bot neither swings nor sounds.
void TestBot::returnByOffset() {
    QFETCH(int, d);
    Game g;
    const int botLeft = 200;
    placeForBot(botLeft + d - 6, 110, botLeft, 100);
    const int p2Pictures = played().sides[1].racketRight.Picture.generation();
    const int pp2Pictures = played().sides[1].racketLeft.Picture.generation();
    const int soundNo = played().soundNo;

    rules::botStep(played());

    const Flight expected = tableReturn(d).value_or(Flight{kIdleDX, kIdleDY});
    QCOMPARE(played().ballDX, expected.dx);
    QCOMPARE(played().ballDY, expected.dy);
    QCOMPARE(played().spin, 0);
    QCOMPARE(played().sides[1].racketRight.Top, 100);
    QCOMPARE(played().sides[1].swing, 0);
    QCOMPARE(played().sides[1].racketRight.Picture.generation(), p2Pictures);
    QCOMPARE(played().sides[1].racketLeft.Picture.generation(), pp2Pictures);
    QCOMPARE(played().soundNo, soundNo);
    QVERIFY(g.boxes.boxes.isEmpty());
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
    Game g;
    placeForBot(227, ballTop, 200, botTop);  // d = 33: straight down when returned
    played().ballDX = ballDX;

    rules::botStep(played());

    QCOMPARE(played().sides[1].racketRight.Top, botTopAfter);
    if (returned) {
        QCOMPARE(played().ballDX, 0);
        QCOMPARE(played().ballDY, 12);
        QCOMPARE(played().spin, 0);
    } else {
        QCOMPARE(played().ballDX, ballDX);
        QCOMPARE(played().ballDY, kIdleDY);
        QCOMPARE(played().spin, kIdleSpin);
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
    Game g;
    placeForBot(200 + offset, 300, 200, 24);
    played().sides[1].dx = stepBefore;

    rules::botStep(played());

    QCOMPARE(played().sides[1].dx, stepAfter);
    QCOMPARE(played().sides[1].racketRight.Left, 200);  // the tick moves the figure, not the bot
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
    Game g;
    placeForBot(200 + offset, 300, 200, 24);
    played().ballDX = 0;
    played().ballDY = 0;
    played().spin = 0;
    played().sides[1].dx = 10;

    for (qsizetype i = 0; i < offsets.size(); ++i) {
        courtWindow().timerTick();
        QCOMPARE(played().ball.Left, 200 + offset);
        QCOMPARE(played().ball.Left - played().sides[1].racketRight.Left, offsets[i]);
        QCOMPARE(played().sides[1].dx, steps[i]);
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
    Game g;
    placeForBot(400, 300, 100, botTop);
    played().ballDX = ballDX;
    played().ballDY = ballDY;

    rules::botStep(played());

    QCOMPARE(played().sides[1].racketRight.Top, botTopAfter);
}

// The forward step may leave the figure 9 px past its limit; the next tick puts it back and the bot then
// stays there.
void TestBot::forwardStepPastTheLimit() {
    Game g;
    placeForBot(300, 310, 200, 279);
    played().ballDX = 5;
    played().ballDY = -10;

    courtWindow().timerTick();
    QCOMPARE(played().ball.Top, 300);
    QCOMPARE(played().sides[1].racketRight.Top, 289);

    courtWindow().timerTick();
    QCOMPARE(played().ball.Top, 290);
    QCOMPARE(played().sides[1].racketRight.Top, 280);
}

// A ball going away behind the bot: back and keeping behind in one tick, from 35 to 15; the next tick puts
// the figure back at 24, from where it steps back no more.
void TestBot::doubleStepBack() {
    Game g;
    placeForBot(257, 19, 230, 35);
    played().ballDX = 0;
    played().ballDY = 1;
    played().spin = 0;

    courtWindow().timerTick();
    QCOMPARE(played().ball.Top, 20);
    QCOMPARE(played().sides[1].racketRight.Top, 15);

    courtWindow().timerTick();
    QCOMPARE(played().sides[1].racketRight.Top, 24);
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
    Game g;
    played().bot = bot;
    played().gameNo = 1;
    played().server = server;
    played().pointsPlayed = pointsPlayed;
    played().ball.Left = 400;
    played().ball.Top = ballTop;
    played().ballDX = 7;
    played().ballDY = ballDY;
    played().spin = 3;
    played().sides[1].racketRight.Left = 100;
    played().sides[1].racketRight.Top = 150;
    played().sides[1].dx = -10;

    courtWindow().timerTick();

    QCOMPARE(played().ball.Left, 257);
    QCOMPARE(played().ball.Top, ballTopAfter);
    QCOMPARE(played().ballDX, 0);
    QCOMPARE(played().ballDY, servedDY);
    QCOMPARE(played().spin, 0);
    QCOMPARE(played().sides[1].dx, 0);
    QCOMPARE(played().sides[1].racketRight.Left, 230);
    QCOMPARE(played().sides[1].racketRight.Top, 24);
}

namespace {

// When player 1 plays a point in the whole match below; otherwise he only serves.
enum class Plays { Never, Always, OnHisService, OddPoints };

bool playsThisPoint(Plays plays) {
    switch (plays) {
        case Plays::Never:
            return false;
        case Plays::Always:
            return true;
        case Plays::OnHisService:
            return played().server == 0;
        case Plays::OddPoints:
            return played().pointsPlayed % 2 == 1;
    }
    return false;
}

void pressKey(platform::AnsiChar key) {
    courtWindow().keyTyped(key);
}

}  // namespace

void TestBot::wholeMatch_data() {
    QTest::addColumn<int>("plays");
    QTest::addColumn<quint32>("seed");  // decides who serves first
    QTest::addColumn<int>("firstServer");
    QTest::addColumn<QStringList>("cells");  // games 1 to 3, player 1 then player 2 in each
    QTest::addColumn<QString>("message");
    const quint32 player1First = 0;        // draws 0
    const quint32 botFirst = 0x80000000u;  // draws 50
    const QString bot = QStringLiteral("Игра окончена. Победил Кибер");
    const QString player1 = QStringLiteral("Игра окончена. Победил Первый");
    QTest::newRow("never plays") << int(Plays::Never) << player1First << 0
                                 << QStringList{"0", "6", "0", "6", "0", "6"} << bot;
    QTest::newRow("plays every point")
        << int(Plays::Always) << botFirst << 1 << QStringList{"6", "0", "6", "0", "6", "0"} << player1;
    QTest::newRow("plays his service, serving first") << int(Plays::OnHisService) << player1First << 0
                                                      << QStringList{"6", "0", "0", "6", "6", "0"} << player1;
    QTest::newRow("plays his service, the bot serving first")
        << int(Plays::OnHisService) << botFirst << 1 << QStringList{"0", "6", "6", "0", "0", "6"} << bot;
    QTest::newRow("plays every other point")
        << int(Plays::OddPoints) << player1First << 0 << QStringList{"3", "3", "3", "3", "3", "3"}
        << QStringLiteral("Игра окончена. Победила дружба");
}

// A whole match against the bot, started from the menu, with player 1 at his bound keys. He serves
// straight up whenever the ball waits in front of him; the bot stands lined up with that ball and returns
// it straight down, as it does its own serves. A point player 1 does not play is the bot's: the ball passes
// his end line. A point he plays is his: he walks after the coming ball so that it meets his racket right of
// his centre and returns it with the spin stroke left; after his third return the bot, walking and stepping
// after the ball, finds it in reach only at offsets of its gaps (27, 22, then 17), and the ball passes its
// end line. So every point is decided by whether he plays it, whatever the flight in between.
void TestBot::wholeMatch() {
    QFETCH(int, plays);
    QFETCH(quint32, seed);
    QFETCH(int, firstServer);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    Game g;
    QStringList lines = defaultSettings();
    lines[settings::index(settings::kPlayer1Name)] = QStringLiteral("Первый");
    lines[settings::index(settings::kBotName)] = QStringLiteral("Кибер");
    g.dir.writeSettings(lines);
    title().show();
    title().newMatchClicked();
    QVERIFY(newMatch().isVisible());
    newMatch().botChoice->setChecked(true);
    platform::RandSeed = seed;
    newMatch().playClicked();
    QVERIFY(courtWindow().isVisible());
    QVERIFY(played().bot);
    QCOMPARE(played().server, firstServer);

    int ticks = 0;
    for (; ticks < 200000 && courtWindow().isVisible(); ++ticks) {
        const Item &ball = played().ball;
        const FigurePicture &p1 = played().sides[0].racketRight;
        const bool resting = played().ballDX == 0 && played().ballDY == 0 && played().spin == 0;
        if (resting && ball.Left == 257 && ball.Top == 568) {
            pressKey(played().sides[0].keys.hit);
        } else if (played().ballDY > 0 && playsThisPoint(Plays(plays))) {
            // Stand so that the ball centre meets the racket 20 px right of the figure's centre.
            const int aim = p1.Left + 33 + 20;
            const int c = ball.Left + 6;
            pressKey(c < aim - 5 ? played().sides[0].keys.left : c > aim + 5 ? played().sides[0].keys.right : played().sides[0].keys.stop);
            if (p1.Top - 17 <= ball.Top && ball.Top <= p1.Top + 17) pressKey(played().sides[0].keys.spinLeft);
        }
        courtWindow().timerTick();
    }

    QCOMPARE(g.boxes.texts(), QStringList{message});
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!panel().isVisible());
    QVERIFY(title().isVisible());
    QVERIFY(!title().resumeButton->isEnabled());
    QCOMPARE(courtWindow().timer.Interval(), 0);
    const QStringList shown{panel().game1Player1->text(), panel().game1Player2->text(), panel().game2Player1->text(),
                            panel().game2Player2->text(), panel().game3Player1->text(), panel().game3Player2->text()};
    QCOMPARE(shown, cells);
}

QTEST_MAIN(TestBot)
#include "tst_bot.moc"
