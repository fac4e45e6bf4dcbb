// «Записи» and a replay on the court: the list shows every kind of match, and a damaged or foreign file as
// such beside the others; a replay kept under a name of its own outlives the pruning; deleting asks first; a
// replay watched from the list comes back to it. On the court, ← goes back to the very value that playing to
// that tick gives, → plays two and four times as fast, and Space pauses.

#include "app/replayswindow.h"
#include "app/titlewindow.h"
#include "app/windows.h"
#include "match/courtwindow.h"
#include "match/replaymatch.h"
#include "match/scorepanel.h"
#include "rules/matchscore.h"
#include "rules/replay.h"
#include "rules/replaysummary.h"
#include "rules/start.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

Q_DECLARE_METATYPE(settings::BotStrength)
Q_DECLARE_METATYPE(ReplayKind)

namespace {

// Games of 6:0, 5:1 and 4:2, of 6:0, 3:3 and 1:5, and of 0:6 each.
const QString kWon = QStringLiteral("111111111112111221");
const QString kDrawn = QStringLiteral("111111111222122222");
const QString kLost = QStringLiteral("222222222222222222");

// A match recorded as the game records one, each of its points ('1' player 1's, '2' player 2's) won at the
// first tick that plays: the ball is put just short of the end line it then passes. It ends where the
// court would close, or after the points.
Replay scripted(ReplayKind kind, bool bot, settings::BotStrength strength, const QString &points) {
    MatchSetup setup;
    setup.bot = bot;
    setup.strength = strength;
    setup.waitsInTicks = kind == ReplayKind::Network;
    Match m = startingMatch(setup);
    MatchRecorder recorder(m, {kind, replayProgramVersion(), QStringLiteral("Аня"),
                               bot ? QStringLiteral("Бот") : QStringLiteral("Борис"), false});
    bool closed = false;
    for (qsizetype i = 0; i < points.size() && !closed; ++i) {
        for (bool scored = false; !scored;) {
            m.ballDX = 0;
            m.spin = 0;
            m.ball.Top = points[i] == u'1' ? 1 : 598;
            m.ballDY = points[i] == u'1' ? -5 : 5;
            recorder.beforeTick(m);
            m.events.clear();
            rules::tick(m, rules::keepInValue());
            recorder.after(m, true, false);
            for (const MatchEvent &e : m.events) {
                scored = scored || e.kind == MatchEventKind::ScoreCell;
                closed = closed || e.kind == MatchEventKind::CourtClosed;
            }
        }
    }
    return recorder.finish();
}

// A file in replays/, last written at noon of the day its name begins with, or now.
void writeReplay(const QString &name, const QByteArray &bytes) {
    QVERIFY(QDir().mkpath(QStringLiteral("replays")));
    writeBytes(QStringLiteral("replays/") + name, bytes);
    const QDate day = QDate::fromString(name.left(8), QStringLiteral("yyyyMMdd"));
    QFile file(QStringLiteral("replays/") + name);
    if (day.isValid()) {
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime));
    }
}

ReplaysWindow &list() {
    return *windows().replays;
}

// The list's row of a file, its columns' texts.
QStringList rowOf(const QString &fileName) {
    const QTreeWidget &tree = *list().list;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree.topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() != fileName) continue;
        QStringList texts;
        for (int c = 0; c < tree.columnCount(); ++c) texts << item->text(c);
        return texts;
    }
    return {};
}

void select(const QString &fileName) {
    QTreeWidget &tree = *list().list;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->data(0, Qt::UserRole).toString() == fileName)
            tree.setCurrentItem(tree.topLevelItem(i));
}

void openList() {
    openReplays(windows(), false);
    QTRY_VERIFY(list().allRead());
}

QStringList replayFiles() {
    return QDir(QStringLiteral("replays")).entryList({QStringLiteral("*.zrp")}, QDir::Files, QDir::Name);
}

ReplayMatch &playing() {
    auto *r = dynamic_cast<ReplayMatch *>(&courtWindow().driver());
    Q_ASSERT(r);
    return *r;
}

// A long match against the exact bot, as an earlier build recorded it.
Replay longReplay() {
    const auto read = readReplayFile(QStringLiteral(ZINTRA_SOURCE_DIR "/tests/data/oracle/bot-exact.zrp"));
    return std::get<Replay>(read);
}

void press(int key) {
    QTest::keyClick(&courtWindow(), Qt::Key(key));
}

}  // namespace

class TestReplays : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listShowsEachKind_data();
    void listShowsEachKind();
    void keptFileName_data();
    void keptFileName();
    void keptOutlivesPruning_data();
    void keptOutlivesPruning();
    void deleteAsks_data();
    void deleteAsks();
    void watchedFromTheList_data();
    void watchedFromTheList();
    void noneWatchedWhileAMatchWaits();
    void goesBack_data();
    void goesBack();
    void fasterAndPaused();
};

// Each row is one file in replays/ beside a good one, which the row's file never keeps from showing.
void TestReplays::listShowsEachKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("shown");  // players, score, kind, length
    using S = settings::BotStrength;
    const auto replay = [](ReplayKind kind, bool bot, S strength, const QString &points) {
        return encodeReplay(scripted(kind, bot, strength, points));
    };
    QTest::newRow("two players") << replay(ReplayKind::Local, false, S::Exact, kWon)
                                 << QStringList{"Аня — Борис", "3:0", "Два игрока", "0:06"};
    QTest::newRow("the easy bot") << replay(ReplayKind::Local, true, S::Easy, kDrawn)
                                  << QStringList{"Аня — Бот", "2:2", "С ботом: Лёгкий", "0:06"};
    QTest::newRow("the exact bot") << replay(ReplayKind::Local, true, S::Exact, kLost)
                                   << QStringList{"Аня — Бот", "0:3", "С ботом: Точный", "0:06"};
    QTest::newRow("the medium bot") << replay(ReplayKind::Local, true, S::Medium, kWon)
                                    << QStringList{"Аня — Бот", "3:0", "С ботом: Средний", "0:06"};
    QTest::newRow("over the network") << replay(ReplayKind::Network, false, S::Exact, kDrawn)
                                      << QStringList{"Аня — Борис", "2:2", "По сети", "0:06"};
    QTest::newRow("broken off") << replay(ReplayKind::Local, true, S::Strong, kWon.left(9))
                                << QStringList{"Аня — Бот", "1:0 (прерван)", "С ботом: Сильный", "0:04"};
    Replay old = scripted(ReplayKind::Local, false, S::Exact, kWon);
    old.setup.version = QStringLiteral("0.9");
    QTest::newRow("another version") << encodeReplay(old) << QStringList{"", "другая версия", "", ""};
    const QByteArray good = replay(ReplayKind::Local, false, S::Exact, kWon);
    QTest::newRow("cut") << good.left(good.size() / 2) << QStringList{"", "повреждена", "", ""};
    QTest::newRow("no replay") << QByteArray("GIF89a") << QStringList{"", "повреждена", "", ""};
    // The last checksum, before the end item, made wrong: the file reads, but plays otherwise.
    QByteArray parted = good;
    parted[parted.size() - 2] = char(parted[parted.size() - 2] ^ 0x55);
    QTest::newRow("plays otherwise") << parted
                                     << QStringList{"Аня — Борис", "повреждена", "Два игрока", "0:06"};
}

void TestReplays::listShowsEachKind() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, shown);
    Game g;
    writeReplay(QStringLiteral("20240101-120000-000-00.zrp"),
                encodeReplay(scripted(ReplayKind::Local, false, settings::BotStrength::Exact, kWon)));
    writeReplay(QStringLiteral("20240102-120000-000-00.zrp"), bytes);
    openList();
    QCOMPARE(list().list->topLevelItemCount(), 2);
    QCOMPARE(rowOf(QStringLiteral("20240102-120000-000-00.zrp")), QStringList{"02.01.2024 12:00"} + shown);
    QCOMPARE(rowOf(QStringLiteral("20240101-120000-000-00.zrp")).mid(1),
             (QStringList{"Аня — Борис", "3:0", "Два игрока", "0:06"}));
    // The newest first; a damaged file cannot be watched, but can be deleted.
    QCOMPARE(list().list->topLevelItem(0)->data(0, Qt::UserRole).toString(),
             QStringLiteral("20240102-120000-000-00.zrp"));
    select(QStringLiteral("20240102-120000-000-00.zrp"));
    QCOMPARE(list().playButton->isEnabled(),
             shown[0] != QString() && shown[1] != QStringLiteral("повреждена"));
    QVERIFY(list().deleteButton->isEnabled());
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TestReplays::keptFileName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");  // empty: none
    QTest::newRow("a plain name") << "Финал с Аней"
                                  << "Финал с Аней.zrp";
    QTest::newRow("with the extension") << "матч.ZRP"
                                        << "матч.zrp";
    QTest::newRow("a path") << "../../etc/passwd"
                            << "_.._etc_passwd.zrp";
    QTest::newRow("a Windows path") << "C:\\матчи\\финал"
                                    << "C__матчи_финал.zrp";
    QTest::newRow("hidden") << "  .profile "
                            << "profile.zrp";
    QTest::newRow("lines") << "раз\nдва\tтри"
                           << "раз_два_три.zrp";
    QTest::newRow("dots alone") << "..."
                                << "";
    QTest::newRow("spaces alone") << "   "
                                  << "";
    QTest::newRow("a name the game prunes") << "20240101-120000-000-00"
                                            << "20240101-120000-000-00_.zrp";
    QTest::newRow("a long name") << QString(300, u'я') << QString(100, u'я') + ".zrp";
}

void TestReplays::keptFileName() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    const std::optional<QString> got = keptReplayFileName(typed);
    QCOMPARE(got.value_or(QString()), file);
    if (got) QVERIFY(!isPrunedReplayName(*got));
}

void TestReplays::keptOutlivesPruning_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a name") << "Лучший матч"
                            << "Лучший матч.zrp";
    QTest::newRow("a name the game prunes") << "20200101-120000-000-00"
                                            << "20200101-120000-000-00_.zrp";
}

void TestReplays::keptOutlivesPruning() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Game g;
    const Replay replay = scripted(ReplayKind::Local, true, settings::BotStrength::Easy, kWon);
    writeReplay(QStringLiteral("20200101-120000-000-00.zrp"), encodeReplay(replay));
    writeReplay(QStringLiteral("Занято.zrp"), "mine");
    openList();
    // A name taken, or nothing to name a file by, is refused with a box and renames nothing.
    QVERIFY(!list().keep(QStringLiteral("20200101-120000-000-00.zrp"), QStringLiteral("Занято")));
    QVERIFY(!list().keep(QStringLiteral("20200101-120000-000-00.zrp"), QStringLiteral("...")));
    QCOMPARE(g.boxes.boxes.size(), 2);
    QVERIFY(list().keep(QStringLiteral("20200101-120000-000-00.zrp"), typed));
    QStringList files{kept, QStringLiteral("Занято.zrp")};
    files.sort();
    QCOMPARE(replayFiles(), files);
    QVERIFY(rowOf(kept).value(0).endsWith(QStringLiteral(" — ") + kept.chopped(4)));
    // Known already: read again from nothing.
    QVERIFY(list().allRead());
    for (int i = 0; i < kReplaysKept + 5; ++i) QVERIFY(saveReplay(replay));
    QVERIFY(QFile::exists(QStringLiteral("replays/") + kept));
    QCOMPARE(replayFiles().size(), kReplaysKept + 2);
}

void TestReplays::deleteAsks_data() {
    QTest::addColumn<bool>("agreed");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestReplays::deleteAsks() {
    QFETCH(bool, agreed);
    Game g;
    const QByteArray bytes =
        encodeReplay(scripted(ReplayKind::Local, false, settings::BotStrength::Exact, kWon));
    writeReplay(QStringLiteral("20240101-120000-000-00.zrp"), bytes);
    writeReplay(QStringLiteral("20240102-120000-000-00.zrp"), bytes);
    openList();
    select(QStringLiteral("20240101-120000-000-00.zrp"));
    g.boxes.answer = agreed;
    QTest::mouseClick(list().deleteButton, Qt::LeftButton);
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Question);
    const QStringList left = agreed ? QStringList{"20240102-120000-000-00.zrp"}
                                    : QStringList{"20240101-120000-000-00.zrp", "20240102-120000-000-00.zrp"};
    QCOMPARE(replayFiles(), left);
    QCOMPARE(list().list->topLevelItemCount(), int(left.size()));
}

void TestReplays::watchedFromTheList_data() {
    QTest::addColumn<bool>("alone");  // from zintra --replay, without the title
    QTest::addColumn<bool>("escape");
    QTest::newRow("to its end") << false << false;
    QTest::newRow("left by Escape") << false << true;
    QTest::newRow("the list alone") << true << true;
}

// The court plays it with its note in the corner; at its end or Escape, the list is back, and closing the
// list brings the title back unless the list came alone.
void TestReplays::watchedFromTheList() {
    QFETCH(bool, alone);
    QFETCH(bool, escape);
    Game g;
    writeReplay(QStringLiteral("20240101-120000-000-00.zrp"),
                encodeReplay(scripted(ReplayKind::Local, false, settings::BotStrength::Exact, kWon)));
    openReplays(windows(), alone);
    QTRY_VERIFY(list().allRead());
    QVERIFY(list().playButton->isEnabled());
    QTest::mouseClick(list().playButton, Qt::LeftButton);
    QVERIFY(!list().isVisible());
    QVERIFY(courtWindow().isVisible());
    QVERIFY(!courtWindow().playsLocal());
    QCOMPARE(courtWindow().replayNote.Caption, QStringLiteral("Запись 0:00"));
    QVERIFY(courtWindow().replayNote.Visible);
    if (escape) {
        press(Qt::Key_Escape);
    } else {
        for (int t = 0; t < 100 && !courtWindow().playsLocal(); ++t) courtWindow().timerTick();
        QCOMPARE(g.boxes.texts(), QStringList{"Игра окончена. Победил Аня"});
    }
    QVERIFY(courtWindow().playsLocal());
    QVERIFY(!courtWindow().replayNote.Visible);
    QTRY_VERIFY(list().isVisible());
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!panel().isVisible());
    QVERIFY(!title().isVisible());
    list().close();
    QCOMPARE(title().isVisible(), !alone);
}

// A match paused on the title would lose its court to a replay: the list says so, and plays none.
void TestReplays::noneWatchedWhileAMatchWaits() {
    Game g;
    writeReplay(QStringLiteral("20240101-120000-000-00.zrp"),
                encodeReplay(scripted(ReplayKind::Local, false, settings::BotStrength::Exact, kWon)));
    title().show();
    title().resumeButton->setEnabled(true);
    QTest::mouseClick(title().replaysButton, Qt::LeftButton);
    QVERIFY(!title().isVisible());
    QTRY_VERIFY(list().allRead());
    QVERIFY(!list().playButton->isEnabled());
    QVERIFY(list().keepButton->isEnabled());
    QVERIFY(list().listNote->isVisibleTo(&list()));
    list().playClicked();
    QVERIFY(courtWindow().playsLocal());
    QVERIFY(!courtWindow().isVisible());
    list().close();
    QVERIFY(title().isVisible());
}

// From a tick of a long match, back ten seconds of it: to where playing from the start comes, the score
// panel as it stood then, and on from there.
void TestReplays::goesBack_data() {
    QTest::addColumn<int>("ticks");
    QTest::newRow("within the first wait") << 0;
    QTest::newRow("within the first ten seconds") << 300;
    QTest::newRow("a minute in") << 4000;
}

void TestReplays::goesBack() {
    QFETCH(int, ticks);
    Game g;
    const Replay replay = longReplay();
    courtWindow().playReplay(replay, [] {});
    for (int t = 0; t < ticks; ++t) courtWindow().timerTick();
    const std::int64_t before = playing().timeMs();
    QCOMPARE(playing().ticksPlayed(), ticks);
    press(Qt::Key_Left);
    const std::int64_t at = playing().ticksPlayed();
    const std::int64_t target = std::max<std::int64_t>(0, before - ReplayMatch::kBackMs);

    ReplayPlayer straight(replay);
    MatchScore score;
    std::int64_t time = 0;
    while (straight.ticksRun() < at) {
        time += replayTickMs(ReplayKind::Local, straight.value());
        QCOMPARE(straight.next(), ReplayPlayer::Result::Ticked);
        for (const MatchEvent &e : straight.value().events) score.hear(e);
    }
    QVERIFY(courtWindow().match() == straight.value());
    QCOMPARE(playing().timeMs(), time);
    // The last tick not past the target: the next one would be.
    QVERIFY(time <= target);
    QVERIFY(time + replayTickMs(ReplayKind::Local, straight.value()) > target);
    for (int game = 1; game <= 3; ++game)
        for (int p = 1; p <= 2; ++p)
            QCOMPARE(panel().cell(p, game)->text(), QString::number(score.cell(p, game)));
    courtWindow().timerTick();
    straight.next();
    QVERIFY(courtWindow().match() == straight.value());
    QVERIFY(g.boxes.boxes.isEmpty());
}

// → goes ×2, ×4 and back to ×1: as many ticks of the replay to each of the court's at the running pace,
// and a wait that much shorter. Space holds the replay where it is, and lets it go on.
void TestReplays::fasterAndPaused() {
    Game g;
    courtWindow().playReplay(longReplay(), [] {});
    // The first serve's wait.
    QCOMPARE(courtWindow().timer.Interval(), kServeWaitMs);
    press(Qt::Key_Right);
    QCOMPARE(playing().speed(), 2);
    QCOMPARE(courtWindow().timer.Interval(), kServeWaitMs / 2);
    QCOMPARE(courtWindow().replayNote.Caption, QStringLiteral("Запись 0:00 · ×2"));
    press(Qt::Key_Right);
    QCOMPARE(courtWindow().timer.Interval(), kServeWaitMs / 4);
    press(Qt::Key_Right);
    QCOMPARE(playing().speed(), 1);
    courtWindow().timerTick();
    QCOMPARE(courtWindow().timer.Interval(), 1);
    for (const int speed : {1, 2, 4}) {
        QCOMPARE(playing().speed(), speed);
        const std::int64_t from = playing().ticksPlayed();
        courtWindow().timerTick();
        QCOMPARE(playing().ticksPlayed(), from + speed);
        press(Qt::Key_Right);
    }

    press(Qt::Key_Space);
    QVERIFY(playing().paused());
    QCOMPARE(courtWindow().timer.Interval(), 0);
    QVERIFY(courtWindow().replayNote.Caption.endsWith(QStringLiteral(" · пауза")));
    const std::int64_t held = playing().ticksPlayed();
    const Match value = courtWindow().match();
    courtWindow().timerTick();
    QCOMPARE(playing().ticksPlayed(), held);
    QVERIFY(courtWindow().match() == value);
    press(Qt::Key_Space);
    QVERIFY(!playing().paused());
    QVERIFY(courtWindow().timer.Interval() != 0);
    courtWindow().timerTick();
    QCOMPARE(playing().ticksPlayed(), held + 1);
    QVERIFY(g.boxes.boxes.isEmpty());
}

QTEST_MAIN(TestReplays)
#include "tst_replays.moc"
