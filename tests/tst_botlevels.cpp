// The strengths of the bot below the exact one: the strength taken from the settings at the start of a match,
// the wait before the bot serves, its late turn and slower walk, the balls it strikes at air, the same match
// again from the same seed and inputs, and the process-wide generator left to its own sequence.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "app/newmatchdialog.h"
#include "platform/core/random.h"
#include "platform/core/timer.h"
#include "settings/extras.h"
#include "settings/layout.h"
#include "tests/fixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <random>
#include <set>

using settings::BotStrength;

namespace {

constexpr std::uint32_t kBotServesFirst = 0x80000000u;  // the first draw below 100 is 50

void addLevelRows() {
    QTest::addColumn<BotStrength>("strength");
    QTest::newRow("Точный") << BotStrength::Exact;
    QTest::newRow("Сильный") << BotStrength::Strong;
    QTest::newRow("Средний") << BotStrength::Medium;
    QTest::newRow("Лёгкий") << BotStrength::Easy;
}

// A match against the bot started from the menu with this strength in the settings and the draw from `seed`,
// the sound as given.
void startMatch(const Game &g, BotStrength strength, std::uint32_t seed, bool sound = true) {
    QStringList lines = defaultSettings();
    lines[settings::index(settings::kSound)] = sound ? settings::kSoundOn : settings::kSoundOff;
    g.dir.writeSettings(lines);
    settings::Extras extras;
    extras.bot = strength;
    QVERIFY(!settings::saveExtras(extras));
    title().show();
    title().newMatchClicked();
    newMatch().botChoice->setChecked(true);
    platform::RandSeed = seed;
    newMatch().playClicked();
    QVERIFY(courtWindow().isVisible());
    QVERIFY(played().bot);
}

// Points played in the match so far.
int pointsPlayed() {
    return 6 * (played().gameNo - 1) + played().pointsPlayed;
}

bool ballResting() {
    return played().ballDX == 0 && played().ballDY == 0 && played().spin == 0;
}

// Ticks until the bot serves from its serve place, each one checked to leave everything standing.
int ticksBeforeServe() {
    int rested = 0;
    for (;; ++rested) {
        courtWindow().timerTick();
        if (!ballResting()) break;
        if (rested > 1000) return -1;
        if (played().ball.Left != 257 || played().ball.Top != 40 || played().sides[1].racketRight.Left != 230 ||
            played().sides[1].racketRight.Top != 24 || played().sides[1].dx != 0)
            return -1;
    }
    return played().ballDX == 0 && played().ballDY == 12 ? rested : -1;
}

// Player 1 at his keys, as a person: one key every few ticks at most. He serves when the ball waits before
// him, walks under the coming ball a little off his centre, and strikes when it is in his reach.
class Script {
  public:
    void play() {
        const Match &f = played();
        ++sinceKey_;
        const bool coming = f.ballDY > 0;
        if (coming && !wasComing_) aim_ = int(aims_() % 41) - 20;
        wasComing_ = coming;
        if (ballResting() && f.ball.Top == 568) return press(f.sides[0].keys.hit);
        if (coming && f.sides[0].racketRight.Top - 17 <= f.ball.Top && f.ball.Top <= f.sides[0].racketRight.Top + 17) return press(f.sides[0].keys.hit);
        const int target = f.ball.Left + 6 - 33 - aim_;
        const int step = f.sides[0].racketRight.Left < target - 5 ? 10 : f.sides[0].racketRight.Left > target + 5 ? -10 : 0;
        if (step != f.sides[0].dx) press(step > 0 ? f.sides[0].keys.right : step < 0 ? f.sides[0].keys.left : f.sides[0].keys.stop);
    }

  private:
    int sinceKey_ = 0;
    int aim_ = 0;
    bool wasComing_ = false;
    std::minstd_rand aims_;
    void press(platform::AnsiChar key) {
        if (sinceKey_ < 4) return;
        sinceKey_ = 0;
        courtWindow().keyTyped(key);
    }
};

// Everything a match's course leaves in the court and the bot.
struct Snapshot {
    int ball[2], steps[5], figures[4], score[6];
    BotMind bot;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot() {
    const Match &f = played();
    return {{f.ball.Left, f.ball.Top},
            {f.ballDX, f.ballDY, f.spin, f.sides[0].dx, f.sides[1].dx},
            {f.sides[0].racketRight.Left, f.sides[0].racketRight.Top, f.sides[1].racketRight.Left, f.sides[1].racketRight.Top},
            {f.sides[0].points, f.sides[1].points, f.pointsPlayed, f.sides[0].games, f.sides[1].games, f.gameNo},
            f.botMind};
}

Snapshot scriptedPlay(BotStrength strength, std::uint32_t seed, int ticks) {
    Game g;
    startMatch(g, strength, seed, false);
    Script script;
    for (int i = 0; i < ticks && pointsPlayed() < 17; ++i) {
        script.play();
        courtWindow().timerTick();
    }
    return snapshot();
}

}  // namespace

class TestBotLevels : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void serveWait_data();
    void serveWait();
    void reactsLate_data() { addLevelRows(); }
    void reactsLate();
    void strikesAtAir_data() { addLevelRows(); }
    void strikesAtAir();
    void sameSeedSameMatch_data() { addLevelRows(); }
    void sameSeedSameMatch();
    void processGeneratorUntouched_data() { addLevelRows(); }
    void processGeneratorUntouched();
};

void TestBotLevels::serveWait_data() {
    QTest::addColumn<BotStrength>("strength");
    QTest::addColumn<bool>("afterPoint");  // or the bot serving first in the match
    for (auto [name, strength] :
         {std::pair{"Точный", BotStrength::Exact}, std::pair{"Сильный", BotStrength::Strong},
          std::pair{"Средний", BotStrength::Medium}, std::pair{"Лёгкий", BotStrength::Easy}}) {
        QTest::addRow("%s, first serve", name) << strength << false;
        QTest::addRow("%s, after a point", name) << strength << true;
    }
}

// The exact bot serves in the tick that gives it the ball; the others let it rest about a second and a half
// at the tick period, whatever the clock, standing still, and then serve straight down as the exact one does.
void TestBotLevels::serveWait() {
    QFETCH(BotStrength, strength);
    QFETCH(bool, afterPoint);
    Game g;
    startMatch(g, strength, kBotServesFirst);
    QCOMPARE(played().botMind.strength, strength);
    if (afterPoint) {
        QVERIFY(ticksBeforeServe() >= 0);
        // The ball passes the bot's end line: player 1's point, and the bot serves again.
        played().ball.Left = 300;
        played().ball.Top = 5;
        played().ballDX = 0;
        played().ballDY = -10;
        played().sides[1].racketRight.Left = 100;
        played().sides[1].racketRight.Top = 150;
        played().sides[1].dx = -10;
    }

    const int rested = ticksBeforeServe();

    QCOMPARE(played().sides[0].points, afterPoint ? 1 : 0);
    if (strength == BotStrength::Exact) {
        QCOMPARE(rested, 0);
    } else {
        const int ms = rested * platform::kTickPeriodMs;
        QVERIFY2(1200 <= ms && ms <= 1800, qPrintable(QString::number(rested)));
    }
}

// A ball standing beyond the figure's right end: the exact bot turns after it at once, at 10 px a tick; the
// others keep standing for a reaction time, drawn anew each time and a few ticks long, then walk slower.
void TestBotLevels::reactsLate() {
    QFETCH(BotStrength, strength);
    Game g;
    played().bot = true;
    std::set<int> delays;
    std::set<int> walks;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        played().botMind.start(strength, seed);
        played().ball.Left = 400;
        played().ball.Top = 300;
        played().ballDX = played().ballDY = played().spin = 0;
        played().sides[1].racketRight.Left = 100;
        played().sides[1].racketRight.Top = 24;
        played().sides[1].dx = 0;
        int delay = 0;
        for (rules::botStep(played()); played().sides[1].dx == 0 && delay < 100; rules::botStep(played())) ++delay;
        delays.insert(delay);
        walks.insert(played().sides[1].dx);
    }
    QCOMPARE(walks.size(), std::size_t(1));
    const int walk = *walks.begin();
    if (strength == BotStrength::Exact) {
        QCOMPARE(delays, std::set<int>{0});
        QCOMPARE(walk, 10);
        return;
    }
    QVERIFY2(*delays.begin() >= 1 && *delays.rbegin() <= 10, qPrintable(QString::number(*delays.rbegin())));
    QVERIFY(delays.size() > 1);
    QVERIFY(0 < walk && walk < 10);
}

// Balls that come into the bot's reach in the middle of its racket, one after another: the exact bot returns
// every one; the others now and then strike at air and let one go, but return most.
void TestBotLevels::strikesAtAir() {
    QFETCH(BotStrength, strength);
    Game g;
    played().bot = true;
    played().botMind.start(strength, 7);
    constexpr int kBalls = 1000;
    int missed = 0;
    for (int i = 0; i < kBalls; ++i) {
        // The last ball goes away out of reach, then the next one comes, in reach at d = 33.
        played().ball.Left = 400;
        played().ball.Top = 250;
        played().ballDX = 0;
        played().ballDY = 10;
        rules::botStep(played());
        played().sides[1].racketRight.Left = 100;
        played().sides[1].racketRight.Top = 100;
        played().sides[1].dx = 0;
        played().ball.Left = 127;
        played().ball.Top = 105;
        played().ballDY = -10;
        rules::botStep(played());
        if (played().ballDY == -10)
            ++missed;
        else
            QCOMPARE(played().ballDY, 12);
    }
    if (strength == BotStrength::Exact)
        QCOMPARE(missed, 0);
    else
        QVERIFY2(0 < missed && missed < kBalls / 2, qPrintable(QString::number(missed)));
}

// Two matches from the same seed with the same keys end in the same state; against a strength that draws,
// another seed plays another match.
void TestBotLevels::sameSeedSameMatch() {
    QFETCH(BotStrength, strength);
    constexpr int kTicks = 4000;
    const Snapshot first = scriptedPlay(strength, 12345, kTicks);
    const Snapshot again = scriptedPlay(strength, 12345, kTicks);
    QVERIFY(first == again);
    QVERIFY(first.score[2] + 6 * (first.score[5] - 1) >= 6);  // a game was played
    if (strength != BotStrength::Exact) {
        const Snapshot other = scriptedPlay(strength, 54321, kTicks);
        QVERIFY(!(other.bot.dice == first.bot.dice));
    }
}

// A match against each strength, the bot returning and missing, points played: the process-wide generator
// has made only the match start's draw, as against the exact bot, while the bot's own dice rolled.
void TestBotLevels::processGeneratorUntouched() {
    QFETCH(BotStrength, strength);
    constexpr std::uint32_t kSeed = 99;
    platform::RandSeed = kSeed;
    platform::Random(100);
    const std::uint32_t afterStart = platform::RandSeed;
    Game g;
    startMatch(g, strength, kSeed);
    QCOMPARE(platform::RandSeed, afterStart);
    QCOMPARE(played().botMind.seed, afterStart);
    const BotDice rolledFrom = played().botMind.dice;

    // Player 1 without keys, until the point before the last, so that the menu's show does not reseed the
    // generator: the ball is put back into play before him as his serve and his returns would.
    constexpr int kPoints = 17;
    constexpr int kAngles[] = {-6, 5, -4, 0, 4, -5, 6, 15, -15};
    int returns = 0;
    int ticks = 0;
    for (; ticks < 100000 && pointsPlayed() < kPoints; ++ticks) {
        Match &f = played();
        if ((ballResting() && f.ball.Top == 568) || (f.ballDY > 0 && f.ball.Top > 540)) {
            f.ballDX = kAngles[ticks % std::size(kAngles)];
            f.ballDY = -10;
        }
        const int dyBefore = f.ballDY;
        courtWindow().timerTick();
        if (dyBefore < 0 && f.ballDY > 0) ++returns;
    }

    QCOMPARE(pointsPlayed(), kPoints);
    QVERIFY(returns > 5);
    QCOMPARE(platform::RandSeed, afterStart);
    if (strength == BotStrength::Exact)
        QVERIFY(played().botMind.dice == rolledFrom);
    else
        QVERIFY(!(played().botMind.dice == rolledFrom));
}

QTEST_MAIN(TestBotLevels)
#include "tst_botlevels.moc"
