// Replays and the match as a value: whole matches played in the live windows against the bot of every
// strength, with sound, strokes of every kind and a pause now and then, are recorded as the game records
// them, and each replay run through the rules from its starting value must pass through the very states the
// live match had, tick by tick. Then the file's round trip, the files it refuses, the events of a step that
// has no effect of its own, and the wait counted in ticks. ZINTRA_SOAK_MATCHES sets the number of matches
// (200 by default).

#include "app/newmatchdialog.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "match/wording.h"
#include "platform/core/random.h"
#include "rules/match.h"
#include "rules/replay.h"
#include "settings/extras.h"
#include "settings/layout.h"
#include "tests/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <random>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(ReplayRefusal)

namespace {

constexpr int kDefaultMatches = 200;
constexpr int kTicksPerMatchCap = 1000000;

int matchesToPlay() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZINTRA_SOAK_MATCHES", &ok);
    return ok && n > 0 ? n : kDefaultMatches;
}

void press(platform::AnsiChar c) {
    courtWindow().keyTyped(c);
}

// Player 1 of these matches: he follows the ball, strikes a coming ball in reach with a stroke of any kind,
// serves after a while, steps up and back now and then, and misses or strikes at air on purpose sometimes.
class Player {
  public:
    explicit Player(std::mt19937 &rng) : rng_(rng) {}

    void play() {
        const Match &f = played();
        const bool resting = f.ballDX == 0 && f.ballDY == 0 && f.spin == 0;
        if (resting && f.ball.Top == 568) {
            if (draw(0, 40) == 0) press(strokeKey());
            return;
        }
        if (draw(0, 200) == 0) press(draw(0, 1) ? f.sides[0].keys.up : f.sides[0].keys.down);
        const int aim = f.ball.Left + 6 - 33 + offset_;
        const int step = f.sides[0].racketRight.Left < aim - 5   ? 10
                         : f.sides[0].racketRight.Left > aim + 5 ? -10
                                                                 : 0;
        if (step != f.sides[0].dx)
            press(step > 0 ? f.sides[0].keys.right : step < 0 ? f.sides[0].keys.left : f.sides[0].keys.stop);
        if (f.ballDY > 0 && f.ball.Top >= f.sides[0].racketRight.Top - 17 &&
            f.ball.Top <= f.sides[0].racketRight.Top + 17 && draw(0, 2) == 0) {
            press(strokeKey());
            offset_ = draw(-28, 28);
        }
    }

  private:
    std::mt19937 &rng_;
    int offset_ = 0;
    int draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
    platform::AnsiChar strokeKey() {
        const Match &f = played();
        const platform::AnsiChar keys[] = {f.sides[0].keys.hit, f.sides[0].keys.mirror,
                                           f.sides[0].keys.spinLeft, f.sides[0].keys.spinRight};
        return keys[draw(0, 3)];
    }
};

// The newest replay in replays/.
QString newestReplay() {
    const QDir dir(QDir::current().filePath(QStringLiteral("replays")));
    const QStringList names = dir.entryList({QStringLiteral("*.zrp")}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : dir.filePath(names.last());
}

struct Totals {
    qint64 ticks = 0;
    qint64 bytes = 0;
    qint64 pauses = 0;
    qint64 sounds = 0;
    double playSeconds = 0;
    double replaySeconds = 0;
};

// One match from the title's menu; the states after each of its ticks, and the value it started from.
void playMatch(std::uint32_t seed, std::vector<Match> &states, Match &start, Totals &totals) {
    std::mt19937 rng(seed);
    title().newMatchClicked();
    newMatch().botChoice->setChecked(true);
    platform::RandSeed = rng();
    newMatch().playClicked();
    QVERIFY(courtWindow().local().recording());
    start = played();
    Player player(rng);
    states.clear();
    for (int ticks = 0; ticks < kTicksPerMatchCap && courtWindow().isVisible(); ++ticks) {
        player.play();
        // Now and then the player pauses, and takes the match up again from the title.
        if (std::uniform_int_distribution<int>(0, 3000)(rng) == 0) {
            press(27);
            QVERIFY(title().isVisible());
            title().resumeClicked();
            ++totals.pauses;
        }
        courtWindow().timerTick();
        states.push_back(played());
        QCoreApplication::sendPostedEvents();
    }
    QVERIFY2(!courtWindow().isVisible(), "the match did not end");
    QVERIFY(!courtWindow().local().recording());
    totals.ticks += qint64(states.size());
}

}  // namespace

class TestReplay : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void liveMatchesReplayTickByTick();
    void roundTrip();
    void keepsTheLastTwenty_data();
    void keepsTheLastTwenty();
    void refusals_data();
    void refusals();
    void refusesLargeFilesUnread();
    void stepHasNoEffectOfItsOwn();
    void waitIsCountedInTicks();
    void playsInTheWindows();
};

namespace {

QtMessageHandler testlibHandler = nullptr;

void withoutRaiseNotes(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtWarningMsg && text == QStringLiteral("This plugin does not support raise()")) return;
    testlibHandler(type, context, text);
}

// The number of a process that has ended.
qint64 goneProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A short recorded match: a few ticks with keys, through a pause, from a known start.
Replay shortReplay() {
    Match start;
    start.sides[0].keys.hit = 'h';
    start.sides[0].keys.right = 'd';
    start.soundOn = true;
    start.randSeed = 12345;
    ReplaySetup setup{ReplayKind::Local, replayProgramVersion(), QStringLiteral("Аня"), QStringLiteral("Бот"),
                      true};
    MatchRecorder recorder(start, setup);
    Match m = start;
    for (int t = 0; t < 300; ++t) {
        if (t % 50 == 3) {
            m.randSeed = 777u * std::uint32_t(t);  // a key's reseed from the clock
            recorder.beforeKey(m, 'h');
            rules::key(m, 'h', rules::keepInValue());
            recorder.after(m, false, false);
        }
        if (t == 100) m.interval = 1;  // changed from outside between two ticks
        recorder.beforeTick(m);
        rules::tick(m, rules::keepInValue());
        recorder.after(m, true, false);
    }
    return recorder.finish();
}

}  // namespace

void TestReplay::initTestCase() {
    testlibHandler = qInstallMessageHandler(withoutRaiseNotes);
}

void TestReplay::liveMatchesReplayTickByTick() {
    const int matches = matchesToPlay();
    Game g;
    QStringList lines = defaultSettings();
    lines[settings::index(settings::kSound)] = settings::kSoundOn;
    lines[settings::index(settings::kDelay)] = QStringLiteral("2");
    g.dir.writeSettings(lines);
    title().show();
    Totals totals;
    std::vector<Match> states;
    Match start;
    QElapsedTimer clock;
    for (int m = 1; m <= matches; ++m) {
        settings::Extras extras;
        extras.bot = settings::BotStrength(m % 4);
        QVERIFY(!settings::saveExtras(extras));
        clock.start();
        playMatch(std::uint32_t(m), states, start, totals);
        totals.playSeconds += double(clock.nsecsElapsed()) / 1e9;
        if (QTest::currentTestFailed()) return qWarning("in match %d", m);
        g.boxes.clear();

        clock.start();
        const QString path = newestReplay();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        totals.bytes += file.size();
        const auto read = readReplayFile(path);
        QVERIFY2(std::holds_alternative<Replay>(read), qPrintable(path));
        const Replay &replay = std::get<Replay>(read);
        QCOMPARE(replay.ticks, qint64(states.size()));
        QVERIFY(replay.start == start);
        ReplayPlayer player(replay);
        for (std::size_t t = 0; t < states.size(); ++t) {
            const ReplayPlayer::Result result = player.next();
            QVERIFY2(result == ReplayPlayer::Result::Ticked,
                     qPrintable(QStringLiteral("match %1, tick %2 of %3: %4")
                                    .arg(m)
                                    .arg(t)
                                    .arg(states.size())
                                    .arg(int(result))));
            if (!(player.value() == states[t])) {
                QFAIL(qPrintable(QStringLiteral("match %1: the replay differs after tick %2").arg(m).arg(t)));
            }
            for (const MatchEvent &e : player.value().events)
                totals.sounds += e.kind == MatchEventKind::Sound;
        }
        QCOMPARE(player.next(), ReplayPlayer::Result::Ended);
        totals.replaySeconds += double(clock.nsecsElapsed()) / 1e9;
        QCoreApplication::processEvents();
    }
    QVERIFY(totals.sounds > 0);
    QVERIFY(totals.pauses > 0 || matches < 50);
    QVERIFY(QDir(QStringLiteral("replays")).entryList({QStringLiteral("*.zrp")}).size() <= kReplaysKept);
    qInfo(
        "%d matches, %lld ticks, %lld pauses, %lld sounds: played in %.1f s; replays of %.1f KB on average, "
        "read and replayed tick by tick in %.1f s",
        matches, totals.ticks, totals.pauses, totals.sounds, totals.playSeconds,
        double(totals.bytes) / matches / 1024, totals.replaySeconds);
}

void TestReplay::roundTrip() {
    const Replay replay = shortReplay();
    const auto read = decodeReplay(encodeReplay(replay));
    QVERIFY(std::holds_alternative<Replay>(read));
    const Replay &back = std::get<Replay>(read);
    QCOMPARE(back.setup.name1, QStringLiteral("Аня"));
    QCOMPARE(back.setup.name2, QStringLiteral("Бот"));
    QVERIFY(back.setup.grass);
    QCOMPARE(back.setup.kind, ReplayKind::Local);
    QVERIFY(back.start == replay.start);
    QCOMPARE(back.items, replay.items);
    QCOMPARE(back.ticks, 300);
    // The replay runs through its checksums to the end.
    ReplayPlayer player(back);
    int ticks = 0;
    ReplayPlayer::Result r;
    while ((r = player.next()) == ReplayPlayer::Result::Ticked) ++ticks;
    QCOMPARE(r, ReplayPlayer::Result::Ended);
    QCOMPARE(ticks, 300);
    // Empty ticks go as runs: 300 ticks with six keys take far less than a byte a tick.
    QVERIFY2(replay.items.size() < 150, QByteArray::number(replay.items.size()));
}

// Replays keep the last twenty of the game's own, whatever else the folder holds. `players` are entries that
// are not the game's and must stay as they are: "name" a file, "name/" a folder, "name>target" a link;
// `leftovers` are what saves of replays killed half way left, which go. In both, %gone stands for a process
// that has ended and %self for this one.
void TestReplay::keepsTheLastTwenty_data() {
    QTest::addColumn<QStringList>("players");
    QTest::addColumn<int>("oldReplays");  // the game's own, from long ago
    QTest::addColumn<bool>("linked");     // replays/ is a link to a folder the player keeps elsewhere
    QTest::addColumn<QStringList>("leftovers");
    QStringList best;
    for (int i = 1; i <= 20; ++i) best << QStringLiteral("best-match-%1.zrp").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList none;
    QTest::newRow("an empty folder") << none << 0 << false << none;
    QTest::newRow("a player's twenty best matches") << best << 0 << false << none;
    QTest::newRow("names that are nearly the game's")
        << QStringList{"20200101-120000-000-00.zrp.bak", "20200101-120000-000-0.zrp",
                       "20201301-120000-000-00.zrp",     "20200101-250000-000-00.zrp",
                       "20200101-120000-00a-00.zrp",     "20200101-120000-000-00.ZRP",
                       "x20200101-120000-000-00.zrp",    "20200101_120000_000_00.zrp"}
        << 0 << false << none;
    QTest::newRow("the game's names on what is no file")
        << QStringList{"20200101-120000-000-00.zrp/", "20200101-120000-000-01.zrp>../mine.zrp",
                       "20200101-120000-000-02.zrp>../nothing.zrp", "20200101-120000-000-03.zrp.%gone.0.new/",
                       "20200101-120000-000-04.zrp.%gone.0.new>../mine.zrp"}
        << 0 << false << none;
    QTest::newRow("150 of the game's own from long ago") << best << 150 << false << none;
    QTest::newRow("what killed saves left")
        << QStringList{"notes.new", "20200101-120000-000-00.zrp.1.0.new", "best-match.zrp.%gone.0.new",
                       "20200101-120000-000-00.zrp.%gone.100.new", "20200101-120000-000-00.zrp.0%gone.0.new"}
        << 0 << false
        << QStringList{"20200101-120000-000-00.zrp.%gone.0.new", "20201231-235959-999-99.zrp.%self.99.new"};
    QTest::newRow("a linked folder") << best << 5 << true
                                     << QStringList{"20200101-120000-000-00.zrp.%gone.0.new"};
}

void TestReplay::keepsTheLastTwenty() {
    QFETCH(QStringList, players);
    QFETCH(int, oldReplays);
    QFETCH(bool, linked);
    QFETCH(QStringList, leftovers);
    const WorkDir dir;
    const QString gone = QString::number(goneProcess()),
                  self = QString::number(QCoreApplication::applicationPid());
    for (QStringList *names : {&players, &leftovers})
        names->replaceInStrings(QStringLiteral("%gone"), gone)
            .replaceInStrings(QStringLiteral("%self"), self);
    const QString folder = dir.file(linked ? QStringLiteral("kept/matches") : QStringLiteral("replays"));
    QVERIFY(QDir().mkpath(folder));
    writeBytes(dir.file(QStringLiteral("mine.zrp")), "mine");
    QStringList before;
    for (const QString &entry : players) {
        const qsizetype arrow = entry.indexOf(u'>');
        if (entry.endsWith(u'/')) {
            QVERIFY(QDir(folder).mkdir(entry.chopped(1)));
            writeBytes(folder + u'/' + entry + QStringLiteral("inside.zrp"), "inside");
        } else if (arrow > 0) {
            QVERIFY(QFile::link(entry.sliced(arrow + 1), folder + u'/' + entry.first(arrow)));
        } else {
            writeBytes(folder + u'/' + entry, entry.toUtf8());
        }
        before << (arrow > 0 ? entry.first(arrow) : entry.endsWith(u'/') ? entry.chopped(1) : entry);
    }
    QStringList old;
    for (int i = 0; i < oldReplays; ++i) {
        old << QStringLiteral("20000101-00%1%2-000-00.zrp")
                   .arg(i / 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'));
        writeBytes(folder + u'/' + old.last(), "old");
    }
    for (const QString &name : leftovers) writeBytes(folder + u'/' + name, "half");
    if (linked) {
        QVERIFY(QFile::link(QStringLiteral("kept/matches"), dir.file(QStringLiteral("replays"))));
        QTest::ignoreMessage(QtWarningMsg,
                             "replays/ is a link: the replays are written there, and none pruned");
    }

    const Replay replay = shortReplay();
    QStringList written;
    for (int i = 0; i < 25; ++i) {
        const std::optional<QString> path = saveReplay(replay);
        QVERIFY(path);
        QVERIFY2(QFileInfo(*path).isFile(), "the replay just written is gone");
        written << QFileInfo(*path).fileName();
    }

    QStringList expected = before + (linked ? old + leftovers + written : written.mid(5));
    expected.sort();
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name),
             expected);
    for (const QString &entry : players) {
        const qsizetype arrow = entry.indexOf(u'>');
        if (entry.endsWith(u'/'))
            QCOMPARE(QDir(folder + u'/' + entry).entryList(QDir::Files), QStringList{"inside.zrp"});
        else if (arrow > 0)
            QCOMPARE(QFileInfo(folder + u'/' + entry.first(arrow)).symLinkTarget(),
                     QFileInfo(folder + u'/' + entry.sliced(arrow + 1)).absoluteFilePath());
        else
            QCOMPARE(dir.read(QFileInfo(folder + u'/' + entry).filePath().sliced(dir.path().size() + 1)),
                     entry.toUtf8());
    }
    QCOMPARE(dir.read(QStringLiteral("mine.zrp")), QByteArray("mine"));
}

void TestReplay::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReplayRefusal>("refusal");
    const QByteArray good = encodeReplay(shortReplay());
    QByteArray otherFormat = good;
    otherFormat[8] = 2;
    Replay old = shortReplay();
    old.setup.version = QStringLiteral("0.9");
    Replay wild = shortReplay();
    wild.start.ballDX = 1 << 20;  // no step a match ever takes
    Replay badName = shortReplay();
    QByteArray trailing = good + "x";
    QByteArray unknownItem = good;
    unknownItem[unknownItem.size() - 1] = char(0x42);
    QTest::newRow("another version") << encodeReplay(old) << ReplayRefusal::OtherVersion;
    QTest::newRow("another format") << otherFormat << ReplayRefusal::OtherVersion;
    QTest::newRow("empty") << QByteArray() << ReplayRefusal::Broken;
    QTest::newRow("junk") << QByteArray("GIF89a this is no replay at all") << ReplayRefusal::Broken;
    QTest::newRow("cut in the header") << good.left(20) << ReplayRefusal::Broken;
    QTest::newRow("cut in the ticks") << good.left(good.size() / 2 + 40) << ReplayRefusal::Broken;
    QTest::newRow("no end") << good.left(good.size() - 1) << ReplayRefusal::Broken;
    QTest::newRow("bytes after the end") << trailing << ReplayRefusal::Broken;
    QTest::newRow("an unknown item") << unknownItem << ReplayRefusal::Broken;
    QTest::newRow("a value out of range") << encodeReplay(wild) << ReplayRefusal::Broken;
    QTest::newRow("oversized") << QByteArray(kReplayMaxBytes + 1, 'x') << ReplayRefusal::TooLarge;
    // A run of ticks beyond any match.
    QByteArray endless = good.left(good.size() - 10);
    endless += char(0x01);
    for (int i = 0; i < 4; ++i) endless += char(0xFF);
    endless += char(0x7F);
    endless += char(0x07);
    QTest::newRow("too many ticks") << endless << ReplayRefusal::Broken;
}

void TestReplay::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(ReplayRefusal, refusal);
    const auto read = decodeReplay(bytes);
    QVERIFY(std::holds_alternative<ReplayRefusal>(read));
    QCOMPARE(std::get<ReplayRefusal>(read), refusal);
    QVERIFY(!refusalText(refusal).isEmpty());
}

void TestReplay::refusesLargeFilesUnread() {
    const WorkDir dir;
    QFile big(dir.file(QStringLiteral("big.zrp")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(1) << 32));  // sparse: nothing to read, and far too much to hold
    big.close();
    const auto read = readReplayFile(dir.file(QStringLiteral("big.zrp")));
    QCOMPARE(std::get<ReplayRefusal>(read), ReplayRefusal::TooLarge);
    QCOMPARE(std::get<ReplayRefusal>(readReplayFile(dir.file(QStringLiteral("none.zrp")))),
             ReplayRefusal::Unreadable);
    QCOMPARE(std::get<ReplayRefusal>(readReplayFile(dir.path())), ReplayRefusal::Unreadable);
}

// A stroke in a step yields its sound as an event, and nothing plays, loads or draws on the game's own
// generator; the same step from the same value gives the same value and the same events.
void TestReplay::stepHasNoEffectOfItsOwn() {
    Game g;
    played().soundOn = true;
    Match m = played();
    m.sides[0].keys.hit = 'h';
    m.sides[0].keys.mirror = 'm';
    m.ball.Left = m.sides[0].racketRight.Left + 20;
    m.ball.Top = m.sides[0].racketRight.Top;
    m.ballDY = 5;
    const Match before = m;
    const std::uint32_t seed = platform::RandSeed;
    const int loads = played().sides[0].racketRight.Picture.generation();
    net::TickInput input;
    input.players[0].add('h');
    input.players[0].add('m');
    stepMatch(m, input);
    std::vector<MatchEvent> sounds;
    for (const MatchEvent &e : m.events)
        if (e.kind == MatchEventKind::Sound) sounds.push_back(e);
    QCOMPARE(int(sounds.size()), 2);
    for (const MatchEvent &e : sounds) {
        QCOMPARE(e.a, 1);  // player 1's
        QCOMPARE(e.b, 1);  // a hit
        QVERIFY(e.value >= 2 && e.value <= 5);
    }
    // The delay is 0: the tick takes the swing on at once.
    QCOMPARE(m.sides[0].swing, 2);
    QCOMPARE(m.sides[0].racketRight.Picture.shown(), FigureLook::Swing2);
    QVERIFY(m.randSeed != before.randSeed);
    QCOMPARE(platform::RandSeed, seed);
    QVERIFY(!courtWindow().sounds.miss.hasSound() && !courtWindow().sounds.hit.hasSound());
    QCOMPARE(played().sides[0].racketRight.Picture.generation(), loads);
    QVERIFY(g.boxes.boxes.isEmpty());

    Match again = before;
    stepMatch(again, input);
    QVERIFY(again == m);
    QCOMPARE(matchChecksum(again), matchChecksum(m));
    QVERIFY(std::equal(again.events.begin(), again.events.end(), m.events.begin(), m.events.end()));
    // A copy that differs in one field sums differently.
    again.botMind.serveWaited += 1;
    QVERIFY(!(again == m));
    QVERIFY(matchChecksum(again) != matchChecksum(m));
}

// With waits counted in ticks, a point is followed by 132 ticks that wait, and the 133rd plays.
void TestReplay::waitIsCountedInTicks() {
    Match m;
    m.waitsInTicks = true;
    m.animDelay = 2;
    m.gameNo = 1;
    m.ball.Top = 1;
    m.ballDY = -5;  // player 1 wins the point at this tick
    stepMatch(m, {});
    QCOMPARE(m.sides[0].points, 1);
    QCOMPARE(m.interval, 1);  // a point inside a game waits for nothing
    m.pointsPlayed = 5;
    m.ball.Top = 1;
    m.ballDY = -5;
    m.ballDX = 3;
    stepMatch(m, {});
    QCOMPARE(m.interval, kServeWaitMs);
    QCOMPARE(m.waitTicks, kServeWaitTicks);
    m.sides[0].dx = 10;
    const int left = m.sides[0].racketRight.Left;
    net::TickInput keys;
    keys.players[0].add('x');
    for (int t = 1; t < kServeWaitTicks; ++t) stepMatch(m, t == 50 ? keys : net::TickInput{});
    QCOMPARE(m.sides[0].racketRight.Left, left);
    QCOMPARE(m.interval, kServeWaitMs);
    stepMatch(m, {});
    QCOMPARE(m.sides[0].racketRight.Left, left + 10);
    QCOMPARE(m.interval, 1);
}

// A replay in the real windows: the court and the panel show it, keys other than Escape do nothing, and the
// end of the replay ends it.
void TestReplay::playsInTheWindows() {
    Game g;
    bool ended = false;
    Match last;
    const Replay replay = shortReplay();
    courtWindow().playReplay(replay, [&ended, &last] {
        ended = true;
        last = courtWindow().match();
    });
    QVERIFY(courtWindow().isVisible());
    QVERIFY(panel().isVisible());
    QCOMPARE(panel().player1Name->text(), QStringLiteral("Аня"));
    QVERIFY(courtWindow().grassCourt.Visible);
    press('d');
    QCOMPARE(courtWindow().match().sides[0].dx, 0);
    int ticks = 0;
    while (!ended && ticks < 1000) {
        courtWindow().timerTick();
        ++ticks;
    }
    QVERIFY(ended);
    QCOMPARE(ticks, 301);
    QVERIFY(!!courtWindow().playsLocal());
    QVERIFY2(g.boxes.boxes.isEmpty(), qPrintable(g.boxes.texts().join(u'|')));
    // The last replayed value is the recorded one.
    ReplayPlayer player(replay);
    while (player.next() == ReplayPlayer::Result::Ticked) {
    }
    QCOMPARE(last.ball.Top, player.value().ball.Top);
    QCOMPARE(last.sides[0].swing, player.value().sides[0].swing);
}

QTEST_MAIN(TestReplay)
#include "tst_replay.moc"
