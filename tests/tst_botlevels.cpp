// The strengths of the bot below the exact one: the wait before the bot serves, its late turn and slower
// walk, the balls it strikes at air, the beginner's bot gentler than the easy one in each, the same match
// again from the same seed and inputs and from its replay, and the game's generator left to its own
// sequence, on the match value; and the strength and the bot's seed as a match started from the menu takes
// them.

#include "app/newmatchdialog.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "platform/core/random.h"
#include "platform/core/timer.h"
#include "rules/replay.h"
#include "rules/start.h"
#include "settings/extras.h"
#include "settings/layout.h"
#include "tests/fixture.h"
#include "tests/rulesfixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <random>
#include <set>

using settings::BotStrength;

namespace {

void addLevelRows() {
    QTest::addColumn<BotStrength>("strength");
    QTest::newRow("Точный") << BotStrength::Exact;
    QTest::newRow("Сильный") << BotStrength::Strong;
    QTest::newRow("Средний") << BotStrength::Medium;
    QTest::newRow("Лёгкий") << BotStrength::Easy;
    QTest::newRow("Новичок") << BotStrength::Beginner;
}

// A match against the bot as it starts: this strength, the bot's chances from `seed`, this server.
Match botMatch(BotStrength strength, std::uint32_t seed, int server, bool sound = true) {
    MatchSetup setup;
    setup.bot = true;
    setup.strength = strength;
    setup.botSeed = seed;
    setup.randSeed = seed;
    setup.server = server;
    setup.soundOn = sound;
    setup.keys[0].set({'H', 'P', 'K', 'M', '/', '.', ',', ';', '\''});
    return startingMatch(setup);
}

// Points played in the match so far.
int pointsPlayed(const Match &m) {
    return 6 * (m.gameNo - 1) + m.pointsPlayed;
}

bool ballResting(const Match &m) {
    return m.ballDX == 0 && m.ballDY == 0 && m.spin == 0;
}

// Ticks until the bot serves from its serve place, each one checked to leave everything standing.
int ticksBeforeServe(Match &m, RecordingOutside &out) {
    int rested = 0;
    for (;; ++rested) {
        rules::tick(m, out);
        if (!ballResting(m)) break;
        if (rested > 1000) return -1;
        if (m.ball.Left != 257 || m.ball.Top != 40 || m.sides[1].racketRight.Left != 230 ||
            m.sides[1].racketRight.Top != 24 || m.sides[1].dx != 0)
            return -1;
    }
    return m.ballDX == 0 && m.ballDY == 12 ? rested : -1;
}

// Player 1 at his keys, as a person: one key every few ticks at most. He serves when the ball waits before
// him, walks under the coming ball a little off his centre, and strikes when it is in his reach.
class Script {
  public:
    void play(Match &m, MatchOutside &out, MatchRecorder &recorder) {
        const Side &p1 = m.sides[0];
        const FigurePicture &fig = p1.racketRight;
        ++sinceKey_;
        const bool coming = m.ballDY > 0;
        if (coming && !wasComing_) aim_ = int(aims_() % 41) - 20;
        wasComing_ = coming;
        if (ballResting(m) && m.ball.Top == 568) return press(m, p1.keys.hit, out, recorder);
        if (coming && fig.Top - 17 <= m.ball.Top && m.ball.Top <= fig.Top + 17)
            return press(m, p1.keys.hit, out, recorder);
        const int target = m.ball.Left + 6 - 33 - aim_;
        const int step = fig.Left < target - 5 ? 10 : fig.Left > target + 5 ? -10 : 0;
        if (step != p1.dx)
            press(m, step > 0 ? p1.keys.right : step < 0 ? p1.keys.left : p1.keys.stop, out, recorder);
    }

  private:
    int sinceKey_ = 0;
    int aim_ = 0;
    bool wasComing_ = false;
    std::minstd_rand aims_;
    void press(Match &m, platform::AnsiChar key, MatchOutside &out, MatchRecorder &recorder) {
        if (sinceKey_ < 4) return;
        sinceKey_ = 0;
        recorder.beforeKey(m, key);
        rules::key(m, key, out);
        recorder.after(m, false, false);
    }
};

// A scripted match as it ended, and written down as the game writes it.
struct Played {
    Match end;
    Replay replay;
};

Played scriptedPlay(BotStrength strength, std::uint32_t seed, int ticks) {
    Match m = botMatch(strength, seed, 0, false);
    MatchRecorder recorder(m, ReplaySetup{ReplayKind::Local, replayProgramVersion(), QStringLiteral("Игрок"),
                                          QStringLiteral("Бот"), false});
    RecordingOutside out;
    Script script;
    for (int i = 0; i < ticks && pointsPlayed(m) < 17; ++i) {
        script.play(m, out, recorder);
        recorder.beforeTick(m);
        rules::tick(m, out);
        recorder.after(m, true, false);
    }
    return {m, recorder.finish()};
}

// Player 1 without keys: the ball is put back into play before him as his serve and his returns would,
// at angles that make the bot walk and step. One call before each tick.
constexpr int kPoints = 17;
void putBackInPlay(Match &m, int tick) {
    constexpr int kAngles[] = {-6, 5, -4, 0, 4, -5, 6, 15, -15};
    if ((ballResting(m) && m.ball.Top == 568) || (m.ballDY > 0 && m.ball.Top > 540)) {
        m.ballDX = kAngles[tick % std::size(kAngles)];
        m.ballDY = -10;
    }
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
    void beginnerGentlerThanEasy();
    void sameSeedSameMatch_data() { addLevelRows(); }
    void sameSeedSameMatch();
    void gameGeneratorUntouched_data() { addLevelRows(); }
    void gameGeneratorUntouched();
    void menuStartsTheBot_data() { addLevelRows(); }
    void menuStartsTheBot();
};

void TestBotLevels::serveWait_data() {
    QTest::addColumn<BotStrength>("strength");
    QTest::addColumn<bool>("afterPoint");  // or the bot serving first in the match
    QTest::addColumn<int>("waitMs");
    struct Level {
        const char *name;
        BotStrength strength;
        int waitMs;
    };
    for (const Level &level :
         {Level{"Точный", BotStrength::Exact, 0}, Level{"Сильный", BotStrength::Strong, 1500},
          Level{"Средний", BotStrength::Medium, 1500}, Level{"Лёгкий", BotStrength::Easy, 1500},
          Level{"Новичок", BotStrength::Beginner, 2500}}) {
        QTest::addRow("%s, first serve", level.name) << level.strength << false << level.waitMs;
        QTest::addRow("%s, after a point", level.name) << level.strength << true << level.waitMs;
    }
}

// The exact bot serves in the tick that gives it the ball; the others let it rest a while (a second and a
// half, the beginner's bot two and a half) at the tick period, whatever the clock, standing still, and then
// serve straight down as the exact one does.
void TestBotLevels::serveWait() {
    QFETCH(BotStrength, strength);
    QFETCH(bool, afterPoint);
    QFETCH(int, waitMs);
    Match m = botMatch(strength, 12345, 1);
    RecordingOutside out;
    if (afterPoint) {
        QVERIFY(ticksBeforeServe(m, out) >= 0);
        // The ball passes the bot's end line: player 1's point, and the bot serves again.
        m.ball.Left = 300;
        m.ball.Top = 5;
        m.ballDX = 0;
        m.ballDY = -10;
        m.sides[1].racketRight.Left = 100;
        m.sides[1].racketRight.Top = 150;
        m.sides[1].dx = -10;
    }

    const int rested = ticksBeforeServe(m, out);

    QCOMPARE(m.sides[0].points, afterPoint ? 1 : 0);
    if (strength == BotStrength::Exact) {
        QCOMPARE(rested, 0);
    } else {
        const int ms = rested * platform::kTickPeriodMs;
        QVERIFY2(waitMs - 300 <= ms && ms <= waitMs + 300, qPrintable(QString::number(rested)));
    }
}

// A ball standing beyond the figure's right end: the exact bot turns after it at once, at 10 px a tick; the
// others keep standing for a reaction time, drawn anew each time and a few ticks long (a fifth of a second
// at most), then walk slower.
void TestBotLevels::reactsLate() {
    QFETCH(BotStrength, strength);
    Match m;
    m.bot = true;
    std::set<int> delays;
    std::set<int> walks;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        m.botMind.start(strength, seed);
        m.ball.Left = 400;
        m.ball.Top = 300;
        setFlight(m, 0, 0, 0);
        m.sides[1].racketRight.Left = 100;
        m.sides[1].racketRight.Top = 24;
        m.sides[1].dx = 0;
        int delay = 0;
        for (rules::botStep(m); m.sides[1].dx == 0 && delay < 100; rules::botStep(m)) ++delay;
        delays.insert(delay);
        walks.insert(m.sides[1].dx);
    }
    QCOMPARE(walks.size(), std::size_t(1));
    const int walk = *walks.begin();
    if (strength == BotStrength::Exact) {
        QCOMPARE(delays, std::set<int>{0});
        QCOMPARE(walk, 10);
        return;
    }
    QVERIFY2(*delays.begin() >= 1 && *delays.rbegin() <= 13, qPrintable(QString::number(*delays.rbegin())));
    QVERIFY(delays.size() > 1);
    QVERIFY(0 < walk && walk < 10);
}

// Balls that come into the bot's reach in the middle of its racket, one after another: the exact bot returns
// every one; the others now and then strike at air and let one go, but return most.
void TestBotLevels::strikesAtAir() {
    QFETCH(BotStrength, strength);
    Match m;
    m.bot = true;
    m.botMind.start(strength, 7);
    constexpr int kBalls = 1000;
    int missed = 0;
    for (int i = 0; i < kBalls; ++i) {
        // The last ball goes away out of reach, then the next one comes, in reach at d = 33.
        m.ball.Left = 400;
        m.ball.Top = 250;
        m.ballDX = 0;
        m.ballDY = 10;
        rules::botStep(m);
        m.sides[1].racketRight.Left = 100;
        m.sides[1].racketRight.Top = 100;
        m.sides[1].dx = 0;
        m.ball.Left = 127;
        m.ball.Top = 105;
        m.ballDY = -10;
        rules::botStep(m);
        if (m.ballDY == -10)
            ++missed;
        else
            QCOMPARE(m.ballDY, 12);
    }
    if (strength == BotStrength::Exact)
        QCOMPARE(missed, 0);
    else
        QVERIFY2(0 < missed && missed < kBalls / 2, qPrintable(QString::number(missed)));
}

// The beginner's bot, below the easy one, turns later, walks slower, strikes at air more often and lets
// the ball rest longer before its serve.
void TestBotLevels::beginnerGentlerThanEasy() {
    const BotLevel *easy = botLevelOf(BotStrength::Easy);
    const BotLevel *beginner = botLevelOf(BotStrength::Beginner);
    QVERIFY(easy && beginner);
    QVERIFY(beginner->walk > 0 && beginner->walk < easy->walk);
    QVERIFY(beginner->reactFrom > easy->reactFrom && beginner->reactTo > easy->reactTo);
    QVERIFY(beginner->reactFrom <= beginner->reactTo);
    QVERIFY(beginner->misjudgePercent > easy->misjudgePercent && beginner->misjudgePercent < 100);
    QVERIFY(beginner->serveWait > easy->serveWait);
}

// Two matches from the same seed with the same keys end in the same value, and so does the replay written
// of one, read back from its bytes, through every checksum; against a strength that draws, another seed
// plays another match.
void TestBotLevels::sameSeedSameMatch() {
    QFETCH(BotStrength, strength);
    constexpr int kTicks = 4000;
    const Played first = scriptedPlay(strength, 12345, kTicks);
    const Played again = scriptedPlay(strength, 12345, kTicks);
    QVERIFY(first.end == again.end);
    QVERIFY(pointsPlayed(first.end) >= 6);  // a game was played

    const auto read = decodeReplay(encodeReplay(first.replay));
    QVERIFY(std::holds_alternative<Replay>(read));
    ReplayPlayer player(std::get<Replay>(read));
    ReplayPlayer::Result result;
    while ((result = player.next()) == ReplayPlayer::Result::Ticked) {
    }
    QCOMPARE(result, ReplayPlayer::Result::Ended);
    QVERIFY(player.value() == first.end);

    if (strength != BotStrength::Exact) {
        const Played other = scriptedPlay(strength, 54321, kTicks);
        QVERIFY(!(other.end.botMind.dice == first.end.botMind.dice));
    }
}

// A match against each strength, the bot returning and missing, points played: the game's
// generator is not drawn from, as against the exact bot, while the bot's own dice rolled.
void TestBotLevels::gameGeneratorUntouched() {
    QFETCH(BotStrength, strength);
    Match m = botMatch(strength, 99, 0);
    const std::uint32_t seed = m.randSeed;
    const BotDice rolledFrom = m.botMind.dice;
    RecordingOutside out;
    int returns = 0;
    for (int tick = 0; tick < 100000 && pointsPlayed(m) < kPoints; ++tick) {
        putBackInPlay(m, tick);
        const int dyBefore = m.ballDY;
        rules::tick(m, out);
        if (dyBefore < 0 && m.ballDY > 0) ++returns;
    }
    QCOMPARE(pointsPlayed(m), kPoints);
    QVERIFY(returns > 5);
    QCOMPARE(m.randSeed, seed);
    if (strength == BotStrength::Exact)
        QVERIFY(m.botMind.dice == rolledFrom);
    else
        QVERIFY(!(m.botMind.dice == rolledFrom));
}

// A match against the bot started from the menu: the strength is the settings', the bot's chances start
// where the draw of the server left the process-wide generator, and the match draws nothing from it while
// the bot plays (the menu's show would reseed it, so the match stops before its last point).
void TestBotLevels::menuStartsTheBot() {
    QFETCH(BotStrength, strength);
    constexpr std::uint32_t kSeed = 99;
    platform::RandSeed = kSeed;
    platform::Random(100);
    const std::uint32_t afterStart = platform::RandSeed;
    Game g;
    QStringList lines = defaultSettings();
    lines[settings::index(settings::kSound)] = settings::kSoundOn;
    g.dir.writeSettings(lines);
    settings::Extras extras;
    extras.bot = strength;
    QVERIFY(!settings::saveExtras(extras));
    title().show();
    title().newMatchClicked();
    newMatch().botChoice->setChecked(true);
    platform::RandSeed = kSeed;
    newMatch().playClicked();
    QVERIFY(courtWindow().isVisible());
    QVERIFY(played().bot);
    QCOMPARE(played().botMind.strength, strength);
    QCOMPARE(platform::RandSeed, afterStart);
    QCOMPARE(played().botMind.seed, afterStart);

    for (int tick = 0; tick < 100000 && pointsPlayed(played()) < kPoints; ++tick) {
        putBackInPlay(played(), tick);
        courtWindow().timerTick();
    }
    QCOMPARE(pointsPlayed(played()), kPoints);
    QCOMPARE(platform::RandSeed, afterStart);
    QVERIFY(g.boxes.boxes.isEmpty());
}

QTEST_MAIN(TestBotLevels)
#include "tst_botlevels.moc"
