// The soak: whole matches against the bot with sound on, one after another in one set of fresh windows, as a
// player plays them, the tick called directly. Player 1 is scripted: he follows the ball, meets it at a zone
// of his racket drawn at random, with a stroke of a kind drawn at random, from a depth drawn at random, and
// now and then lets a ball go, so that rallies are long and both sides win points and matches. After every
// tick the state must be one the game can be in, and from the hundredth match on the process must not grow.
// ZINTRA_SOAK_MATCHES sets the number of matches (200 by default).

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "app/newmatchdialog.h"
#include "match/scorepanel.h"
#include "platform/core/random.h"
#include "settings/layout.h"
#include "tests/fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

namespace {

constexpr int kDefaultMatches = 200;
constexpr int kInFormEvery = 10;            // player 1 plays his long rallies in every tenth match
constexpr int kSettledMatch = 100;          // from here on the process must not grow
constexpr int kTicksPerMatchCap = 1000000;  // a match that runs longer never ends
constexpr int kDelay = 2;                   // the animation delay of the soak's settings
// What the process may still grow by after the settled match: the allocator's and Qt's caches, which fill in
// steps, and a little per match. A sound kept per match outgrows it in 200 matches, a figure picture in 2000.
constexpr qint64 kRssSlack = 4 * 1024 * 1024;
constexpr qint64 kRssSlackPerMatch = 1024;

qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : -1;
}

int matchesToPlay() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZINTRA_SOAK_MATCHES", &ok);
    return ok && n > 0 ? n : kDefaultMatches;
}

enum class Stroke { Normal, Mirror, SpinLeft, SpinRight };

// The ball's flight as the tick moves it, without the bot and the figures.
struct Flight {
    int left, top, dx, dy, spin;
    void tick() {
        left += spin;
        top += dy;
        left += dx;
        if (left < 0) {
            left = 0;
            dx = -dx;
        }
        if (left > 513) {
            left = 513;
            dx = -dx;
        }
    }
};

bool inReach(int ballTop, int figureTop) {
    return figureTop - 17 <= ballTop && ballTop <= figureTop + 17;
}

// Player 1 of the soak. He plans each coming ball when it leaves for the bot: the zone of his racket it
// should meet, the stroke, the depth he meets it at, and whether he lets it go.
class Player {
  public:
    // In form he lets one ball in thirty go and attacks every other one; out of form he only serves, so that
    // those matches, which keep the suite quick, soak the match's course rather than its rallies.
    Player(std::mt19937 &rng, bool inForm) : rng_(rng), inForm_(inForm) { plan(); }

    int strokes = 0;  // stroke keys pressed

    // A point is over: whatever comes next is a new ball.
    void pointOver() { wasComing_ = false; }

    // One look at the court before a tick: at most a few keys.
    void play() {
        const Match &f = played();
        const bool coming = f.ballDY > 0;
        if (coming && !wasComing_) plan();
        wasComing_ = coming;
        const bool resting = f.ballDX == 0 && f.ballDY == 0 && f.spin == 0;
        if (resting && f.ball.Top == 568 && f.ball.Left == 257) return serve();
        serving_ = false;
        if (coming) return meet();
        walkTo(f.ball.Left + 6 - 33);
        stepToDepth();
    }

  private:
    std::mt19937 &rng_;
    const bool inForm_;
    int zone_ = 33;
    Stroke kind_ = Stroke::Normal;
    int depth_ = 584;
    bool letGo_ = false;
    bool wasComing_ = false;
    bool serving_ = false;
    int serveSteps_ = 0;

    int draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }

    void plan() {
        // He stands within half a step of his aim, so an aim 5 px inside the racket meets it anywhere on it.
        kind_ = Stroke(draw(0, 3));
        zone_ = draw(7, 59);
        // The attack: a normal stroke near the middle of the racket, which the bot meets in a gap more often
        // than any other.
        if (inForm_ && draw(0, 1) == 0) {
            kind_ = Stroke::Normal;
            zone_ = draw(24, 47);
        }
        depth_ = 584 - 17 * draw(0, 3);
        letGo_ = !inForm_ || draw(0, 29) == 0;
    }

    void press(platform::AnsiChar key) {
        courtWindow().keyTyped(key);
        if (key == played().sides[0].keys.hit || key == played().sides[0].keys.mirror || key == played().sides[0].keys.spinLeft ||
            key == played().sides[0].keys.spinRight)
            ++strokes;
    }

    platform::AnsiChar strokeKey(Stroke kind) const {
        switch (kind) {
            case Stroke::Normal:
                return played().sides[0].keys.hit;
            case Stroke::Mirror:
                return played().sides[0].keys.mirror;
            case Stroke::SpinLeft:
                return played().sides[0].keys.spinLeft;
            case Stroke::SpinRight:
                return played().sides[0].keys.spinRight;
        }
        return played().sides[0].keys.hit;
    }

    // Sets the sideways step towards a figure Left, stopping within half a step of it.
    void walkTo(int left) {
        const Match &f = played();
        const int step = f.sides[0].racketRight.Left < left - 5 ? 10 : f.sides[0].racketRight.Left > left + 5 ? -10 : 0;
        if (step == f.sides[0].dx) return;
        press(step > 0 ? f.sides[0].keys.right : step < 0 ? f.sides[0].keys.left : f.sides[0].keys.stop);
    }

    void stepToDepth() {
        const Match &f = played();
        if (f.sides[0].racketRight.Top > depth_) press(f.sides[0].keys.up);
        if (f.sides[0].racketRight.Top < depth_) press(f.sides[0].keys.down);
    }

    // The ball waits at the serve place: walk a few steps to one side or the other, stand, strike. A mirror
    // stroke does not put a resting ball into play, so the serve is never one.
    void serve() {
        Match &f = played();
        if (!serving_) {
            serving_ = true;
            serveSteps_ = draw(-3, 3);
            plan();
            return;
        }
        if (serveSteps_ != 0) {
            press(serveSteps_ > 0 ? f.sides[0].keys.right : f.sides[0].keys.left);
            serveSteps_ += serveSteps_ > 0 ? -1 : 1;
            return;
        }
        if (f.sides[0].dx != 0) return press(f.sides[0].keys.stop);
        press(strokeKey(kind_ == Stroke::Mirror ? Stroke::Normal : kind_));
    }

    // The ball comes: walk so that it meets the planned zone where it comes into reach, strike when it does.
    void meet() {
        const Match &f = played();
        if (letGo_) return walkTo(f.sides[0].racketRight.Left);
        Flight ball{f.ball.Left, f.ball.Top, f.ballDX, f.ballDY, f.spin};
        for (int n = 0; n < 100 && !inReach(ball.top, f.sides[0].racketRight.Top) && ball.top <= 600; ++n) ball.tick();
        walkTo(ball.left + 6 - zone_);
        if (!inReach(f.ball.Top, f.sides[0].racketRight.Top)) return;
        const int d = f.ball.Left + 6 - f.sides[0].racketRight.Left;
        const bool onRacket = kind_ == Stroke::Mirror ? 2 <= d && d <= 64 : 1 <= d && d <= 65;
        const bool lastChance = !inReach(f.ball.Top + f.ballDY, f.sides[0].racketRight.Top);
        if (onRacket || lastChance) press(strokeKey(kind_));
    }
};

// What the score must be, kept from the points as they fall.
struct ScoreBook {
    int points[3] = {0, 0, 0};
    int games[3] = {0, 0, 0};
    int played = 0;
    int server = 0;
    int gameNo = 1;
    // The six cells in the panel's order: game 1 of player 1 and 2, game 2, game 3.
    std::array<QString, 6> cells{"0", "0", "0", "0", "0", "0"};
    bool over = false;

    void point(int winner) {
        points[winner] += 1;
        cells[std::size_t(2 * (gameNo - 1) + winner - 1)] = QString::number(points[winner]);
        if (++played < 6) return;
        if (points[1] >= points[2]) games[1] += 1;
        if (points[2] >= points[1]) games[2] += 1;
        points[1] = points[2] = played = 0;
        server = 1 - server;
        if (++gameNo <= 3) return;
        over = true;
    }
};

struct Totals {
    qint64 ticks = 0;
    qint64 strokes = 0;
    qint64 shots = 0;  // serves and returns of both sides
    qint64 points = 0;
    int longestRally = 0;
    int wins1 = 0;
    int wins2 = 0;
    int draws = 0;
    int pointsWon[3] = {0, 0, 0};
};

bool cellsShow(const ScoreBook &book) {
    const std::array<const QLabel *, 6> cells{panel().game1Player1, panel().game1Player2, panel().game2Player1,
                                              panel().game2Player2, panel().game3Player1, panel().game3Player2};
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->text() != book.cells[i]) return false;
    return true;
}

// Everything that must hold between two ticks of a running match.
void checkState(const ScoreBook &book) {
    const Match &f = played();
    QVERIFY(328 <= f.sides[0].racketRight.Top && f.sides[0].racketRight.Top <= 584);
    QVERIFY(-24 <= f.sides[0].racketRight.Left && f.sides[0].racketRight.Left <= 488);
    // The bot steps after the clamps: forward up to 9 px past its range, back at most to 15.
    QVERIFY2(15 <= f.sides[1].racketRight.Top && f.sides[1].racketRight.Top <= 289, qPrintable(QString::number(f.sides[1].racketRight.Top)));
    QVERIFY(-24 <= f.sides[1].racketRight.Left && f.sides[1].racketRight.Left <= 488);
    // The twins stand where the figures stood before the tick: after the keys and the bot's steps.
    QVERIFY(328 - 17 <= f.sides[0].racketLeft.Top && f.sides[0].racketLeft.Top <= 584 + 17);
    QVERIFY(15 <= f.sides[1].racketLeft.Top && f.sides[1].racketLeft.Top <= 289);
    QVERIFY(f.sides[0].racketRight.Visible != f.sides[0].racketLeft.Visible);
    QVERIFY(f.sides[1].racketRight.Visible != f.sides[1].racketLeft.Visible);
    QVERIFY(0 <= f.ball.Left && f.ball.Left <= 513);
    QVERIFY(0 <= f.ball.Top && f.ball.Top <= 600);
    QVERIFY(-15 <= f.ballDX && f.ballDX <= 15);
    QVERIFY(-12 <= f.ballDY && f.ballDY <= 12);
    QVERIFY(f.spin == -3 || f.spin == 0 || f.spin == 3);
    QVERIFY(f.sides[0].dx == -10 || f.sides[0].dx == 0 || f.sides[0].dx == 10);
    QVERIFY(f.sides[1].dx == -10 || f.sides[1].dx == 0 || f.sides[1].dx == 10);
    QVERIFY(0 <= f.sides[0].swing && f.sides[0].swing <= 2);
    QVERIFY(0 <= f.sides[1].swing && f.sides[1].swing <= 2);
    QVERIFY(0 <= f.animTick && f.animTick < kDelay);
    QCOMPARE(f.sides[0].points, book.points[1]);
    QCOMPARE(f.sides[1].points, book.points[2]);
    QCOMPARE(f.pointsPlayed, book.played);
    QCOMPARE(f.sides[0].games, book.games[1]);
    QCOMPARE(f.sides[1].games, book.games[2]);
    QCOMPARE(f.server, book.server);
    QCOMPARE(f.gameNo, book.gameNo);
    QCOMPARE(f.gameShown, book.gameNo);
    QVERIFY(cellsShow(book));
}

// After a point: the ball before the server, the panel's marker on him; the bot serves in that same tick.
void checkServePlace(const ScoreBook &book) {
    const Match &f = played();
    QCOMPARE(f.ball.Left, 257);
    QCOMPARE(panel().player1Serves->isChecked(), book.server == 0);
    QCOMPARE(panel().player2Serves->isChecked(), book.server == 1);
    QCOMPARE(f.ball.Top, book.server == 0 ? 568 : 40);
    QCOMPARE(f.ballDY, book.server == 0 ? 0 : 12);
    QCOMPARE(f.sides[0].racketRight.Left, 230);
    QCOMPARE(f.sides[0].racketRight.Top, 584);
}

QString winnerMessage(const ScoreBook &book) {
    if (book.games[1] > book.games[2]) return QStringLiteral("Игра окончена. Победил Первый");
    if (book.games[2] > book.games[1]) return QStringLiteral("Игра окончена. Победил Кибер");
    return QStringLiteral("Игра окончена. Победила дружба");
}

// What the event loop delivers between ticks: the paints, shows and hides the handlers asked for. Its
// timers stay out, so the match cannot tick behind the script's back.
void deliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The whole event loop once, between two matches: the window system's news as well.
void runEventLoop() {
    QCoreApplication::processEvents();
    deliverPostedEvents();
}

// One whole match, started from the title window's menu as a player starts the next one.
void playMatch(Game &g, std::uint32_t seed, bool inForm, Totals &totals) {
    g.boxes.clear();
    std::mt19937 rng(seed);
    QVERIFY(title().isVisible());
    title().newMatchClicked();
    newMatch().botChoice->setChecked(true);
    platform::RandSeed = rng();
    newMatch().playClicked();
    QVERIFY(courtWindow().isVisible());
    QVERIFY(played().soundOn);

    ScoreBook book;
    book.server = played().server;
    Player player(rng, inForm);
    int rally = 0;
    int ticks = 0;
    const Match &f = played();
    for (; ticks < kTicksPerMatchCap && !book.over; ++ticks) {
        const int dyBefore = f.ballDY;
        player.play();
        // The tick moves the ball by ballDY before it looks at the end lines.
        const int top = f.ball.Top + f.ballDY;
        const int winner = top < 0 ? 1 : top > 600 ? 2 : 0;
        courtWindow().timerTick();
        if (winner != 0) {
            book.point(winner);
            totals.pointsWon[winner] += 1;
            totals.points += 1;
            totals.shots += rally;
            totals.longestRally = std::max(totals.longestRally, rally);
            rally = f.ballDY != 0 ? 1 : 0;  // the bot's serve opens the next rally in the same tick
            player.pointOver();
            deliverPostedEvents();
        } else if (f.ballDY != 0 && (dyBefore == 0 || (dyBefore > 0) != (f.ballDY > 0))) {
            ++rally;  // a serve or a return, by either side
        }
        if (book.over) break;
        QVERIFY2(g.boxes.boxes.isEmpty(), qPrintable(g.boxes.texts().join(u'|')));
        QCOMPARE(courtWindow().timer.Interval(), winner != 0 && book.played == 0 ? 2000 : 1);
        checkState(book);
        if (QTest::currentTestFailed()) return;
        if (winner != 0) checkServePlace(book);
        if (QTest::currentTestFailed()) return;
    }
    totals.ticks += ticks;
    totals.strokes += player.strokes;
    QVERIFY2(book.over, "the match did not end");
    QCOMPARE(g.boxes.texts(), QStringList{winnerMessage(book)});
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!panel().isVisible());
    QVERIFY(title().isVisible());
    QCOMPARE(courtWindow().timer.Interval(), 0);
    QVERIFY(cellsShow(book));
    QCOMPARE(played().gameNo, 1);
    QCOMPARE(played().server, 0);
    QCOMPARE(played().sides[0].games + played().sides[1].games + played().sides[0].points + played().sides[1].points + played().pointsPlayed, 0);
    if (book.games[1] > book.games[2])
        ++totals.wins1;
    else if (book.games[2] > book.games[1])
        ++totals.wins2;
    else
        ++totals.draws;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void wholeMatches();
};

namespace {

QtMessageHandler testlibHandler = nullptr;

// The offscreen platform cannot raise a window and says so at every show: thousands of lines that tell
// nothing about the game.
void withoutRaiseNotes(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtWarningMsg && text == QStringLiteral("This plugin does not support raise()")) return;
    testlibHandler(type, context, text);
}

}  // namespace

void TestSoak::initTestCase() {
    testlibHandler = qInstallMessageHandler(withoutRaiseNotes);
}

void TestSoak::wholeMatches() {
    const int matches = matchesToPlay();
    Game g;
    QStringList lines = defaultSettings();
    lines[settings::index(settings::kPlayer1Name)] = QStringLiteral("Первый");
    lines[settings::index(settings::kBotName)] = QStringLiteral("Кибер");
    lines[settings::index(settings::kSound)] = settings::kSoundOn;
    lines[settings::index(settings::kDelay)] = QString::number(kDelay);
    g.dir.writeSettings(lines);
    title().show();
    Totals totals;
    qint64 settledRss = -1;
    QElapsedTimer clock;
    clock.start();
    for (int m = 1; m <= matches; ++m) {
        playMatch(g, std::uint32_t(m), m % kInFormEvery == 1, totals);
        if (QTest::currentTestFailed()) {
            qWarning("in match %d", m);
            return;
        }
        runEventLoop();
        if (m == kSettledMatch) settledRss = residentBytes();
    }
    const qint64 endRss = residentBytes();
    qInfo(
        "%d matches in %.1f s: %lld ticks, %lld stroke keys, %lld shots, %lld points "
        "(%d to player 1, %d to the bot), longest rally %d; matches won by player 1 %d, by the bot %d, "
        "drawn %d; RSS at match %d %.1f MB, at the end %.1f MB",
        matches, clock.elapsed() / 1000.0, totals.ticks, totals.strokes, totals.shots, totals.points,
        totals.pointsWon[1], totals.pointsWon[2], totals.longestRally, totals.wins1, totals.wins2,
        totals.draws, kSettledMatch, settledRss / 1048576.0, endRss / 1048576.0);

    // Both sides must win, or the script does not play the game it claims to.
    QVERIFY(totals.pointsWon[1] > 0 && totals.pointsWon[2] > 0);
    if (matches >= 50) QVERIFY(totals.wins1 > 0 && totals.wins2 > 0);
    if (settledRss > 0)
        QVERIFY2(endRss - settledRss <= kRssSlack + kRssSlackPerMatch * (matches - kSettledMatch),
                 qPrintable(QStringLiteral("grew by %1 KB").arg((endRss - settledRss) / 1024)));
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
