// The strengths of the bot below the exact one: the strength taken from the settings at the start of a match,
// the wait before the bot serves, its late turn and slower walk, the balls it strikes at air, the same match
// again from the same seed and inputs, and the process-wide generator left to its own sequence.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/ngam.h"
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
    Form1->show();
    Form1->BitBtn2Click();
    Form4->RadioButton2->setChecked(true);
    platform::RandSeed = seed;
    Form4->BitBtn1Click();
    QVERIFY(Form2->isVisible());
    QVERIFY(Form1->CheckBox1.Checked);
}

// Points played in the match so far.
int pointsPlayed() {
    return 6 * (Form2->gameNo - 1) + Form2->pointsPlayed;
}

bool ballResting() {
    return Form2->ballDX == 0 && Form2->ballDY == 0 && Form2->spin == 0;
}

// Ticks until the bot serves from its serve place, each one checked to leave everything standing.
int ticksBeforeServe() {
    int rested = 0;
    for (;; ++rested) {
        Form2->Timer1Timer();
        if (!ballResting()) break;
        if (rested > 1000) return -1;
        if (Form2->ball.Left != 257 || Form2->ball.Top != 40 || Form2->p2.Left != 230 ||
            Form2->p2.Top != 24 || Form2->p2DX != 0)
            return -1;
    }
    return Form2->ballDX == 0 && Form2->ballDY == 12 ? rested : -1;
}

// Player 1 at his keys, as a person: one key every few ticks at most. He serves when the ball waits before
// him, walks under the coming ball a little off his centre, and strikes when it is in his reach.
class Script {
  public:
    void play() {
        const TForm2 &f = *Form2;
        ++sinceKey_;
        const bool coming = f.ballDY > 0;
        if (coming && !wasComing_) aim_ = int(aims_() % 41) - 20;
        wasComing_ = coming;
        if (ballResting() && f.ball.Top == 568) return press(f.keyHit1);
        if (coming && f.p1.Top - 17 <= f.ball.Top && f.ball.Top <= f.p1.Top + 17) return press(f.keyHit1);
        const int target = f.ball.Left + 6 - 33 - aim_;
        const int step = f.p1.Left < target - 5 ? 10 : f.p1.Left > target + 5 ? -10 : 0;
        if (step != f.p1DX) press(step > 0 ? f.keyRight1 : step < 0 ? f.keyLeft1 : f.keyStop1);
    }

  private:
    int sinceKey_ = 0;
    int aim_ = 0;
    bool wasComing_ = false;
    std::minstd_rand aims_;
    void press(platform::AnsiChar key) {
        if (sinceKey_ < 4) return;
        sinceKey_ = 0;
        Form2->FormKeyPress(key);
    }
};

// Everything a match's course leaves in the court and the bot.
struct Snapshot {
    int ball[2], steps[5], figures[4], score[6];
    BotMind bot;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot() {
    const TForm2 &f = *Form2;
    return {{f.ball.Left, f.ball.Top},
            {f.ballDX, f.ballDY, f.spin, f.p1DX, f.p2DX},
            {f.p1.Left, f.p1.Top, f.p2.Left, f.p2.Top},
            {f.points1, f.points2, f.pointsPlayed, f.games1, f.games2, f.gameNo},
            f.botMind};
}

Snapshot scriptedPlay(BotStrength strength, std::uint32_t seed, int ticks) {
    Game g;
    startMatch(g, strength, seed, false);
    Script script;
    for (int i = 0; i < ticks && pointsPlayed() < 17; ++i) {
        script.play();
        Form2->Timer1Timer();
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
    QCOMPARE(Form2->botMind.strength, strength);
    if (afterPoint) {
        QVERIFY(ticksBeforeServe() >= 0);
        // The ball passes the bot's end line: player 1's point, and the bot serves again.
        Form2->ball.Left = 300;
        Form2->ball.Top = 5;
        Form2->ballDX = 0;
        Form2->ballDY = -10;
        Form2->p2.Left = 100;
        Form2->p2.Top = 150;
        Form2->p2DX = -10;
    }

    const int rested = ticksBeforeServe();

    QCOMPARE(Form2->points1, afterPoint ? 1 : 0);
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
    Form1->CheckBox1.Checked = true;
    std::set<int> delays;
    std::set<int> walks;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Form2->botMind.start(strength, seed);
        Form2->ball.Left = 400;
        Form2->ball.Top = 300;
        Form2->ballDX = Form2->ballDY = Form2->spin = 0;
        Form2->p2.Left = 100;
        Form2->p2.Top = 24;
        Form2->p2DX = 0;
        int delay = 0;
        for (Form2->botStep(); Form2->p2DX == 0 && delay < 100; Form2->botStep()) ++delay;
        delays.insert(delay);
        walks.insert(Form2->p2DX);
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
    Form1->CheckBox1.Checked = true;
    Form2->botMind.start(strength, 7);
    constexpr int kBalls = 1000;
    int missed = 0;
    for (int i = 0; i < kBalls; ++i) {
        // The last ball goes away out of reach, then the next one comes, in reach at d = 33.
        Form2->ball.Left = 400;
        Form2->ball.Top = 250;
        Form2->ballDX = 0;
        Form2->ballDY = 10;
        Form2->botStep();
        Form2->p2.Left = 100;
        Form2->p2.Top = 100;
        Form2->p2DX = 0;
        Form2->ball.Left = 127;
        Form2->ball.Top = 105;
        Form2->ballDY = -10;
        Form2->botStep();
        if (Form2->ballDY == -10)
            ++missed;
        else
            QCOMPARE(Form2->ballDY, 12);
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
    QCOMPARE(Form2->botMind.seed, afterStart);
    const BotDice rolledFrom = Form2->botMind.dice;

    // Player 1 without keys, until the point before the last, so that the menu's show does not reseed the
    // generator: the ball is put back into play before him as his serve and his returns would.
    constexpr int kPoints = 17;
    constexpr int kAngles[] = {-6, 5, -4, 0, 4, -5, 6, 15, -15};
    int returns = 0;
    int ticks = 0;
    for (; ticks < 100000 && pointsPlayed() < kPoints; ++ticks) {
        TForm2 &f = *Form2;
        if ((ballResting() && f.ball.Top == 568) || (f.ballDY > 0 && f.ball.Top > 540)) {
            f.ballDX = kAngles[ticks % std::size(kAngles)];
            f.ballDY = -10;
        }
        const int dyBefore = f.ballDY;
        f.Timer1Timer();
        if (dyBefore < 0 && f.ballDY > 0) ++returns;
    }

    QCOMPARE(pointsPlayed(), kPoints);
    QVERIFY(returns > 5);
    QCOMPARE(platform::RandSeed, afterStart);
    if (strength == BotStrength::Exact)
        QVERIFY(Form2->botMind.dice == rolledFrom);
    else
        QVERIFY(!(Form2->botMind.dice == rolledFrom));
}

QTEST_MAIN(TestBotLevels)
#include "tst_botlevels.moc"
