// The results kept for each kind of opponent: the file's round trip and its bounds, a damaged file read as an
// empty table and written whole at the next result, and a result recorded at the end of a match of every
// kind, at one keyboard and over the network. And the score as told from a match's events, against the
// value's own count, through whole recorded matches.

#include "app/newmatchdialog.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "rules/matchscore.h"
#include "rules/replay.h"
#include "settings/extras.h"
#include "settings/results.h"
#include "tests/fixture.h"
#include "tests/netpair.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>

using settings::Opponent;
using settings::ResultRow;
using settings::Results;

Q_DECLARE_METATYPE(settings::Opponent)
Q_DECLARE_METATYPE(settings::BotStrength)

namespace {

ResultRow row(const Opponent &o, qint64 won, qint64 drawn, qint64 lost, qint64 pointsFor,
              qint64 pointsAgainst) {
    return {o, won, drawn, lost, pointsFor, pointsAgainst};
}

// A match at this keyboard whose every tick is a point: '1' for player 1, '2' for player 2, the ball put
// just short of the end line it then passes.
void playPoints(const QString &points) {
    for (const QChar c : points) {
        Match &m = played();
        m.ballDX = 0;
        m.spin = 0;
        m.ball.Top = c == u'1' ? 1 : 598;
        m.ballDY = c == u'1' ? -5 : 5;
        courtWindow().timerTick();
    }
}

}  // namespace

class TestResults : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip();
    void partnerNameKeepsItsLetters();
    void bounds();
    void damaged_data();
    void damaged();
    void recordedForEachKind_data();
    void recordedForEachKind();
    void recordedOverTheNetwork();
    void scoreFollowsTheValue_data();
    void scoreFollowsTheValue();
};

// What is written reads back the same: every kind of row, names with spaces, quotes, '=' and letters of any
// script, an empty name, and the largest counts.
void TestResults::roundTrip() {
    Results r;
    r.rows << row(Opponent::twoPlayers(), 1, 2, 3, 40, 50)
           << row(Opponent::bot(settings::BotStrength::Easy), 0, 0, 1, 3, 15)
           << row(Opponent::bot(settings::BotStrength::Exact), 7, 0, 0, 120, 6)
           << row(Opponent::partner(QStringLiteral(" Вася = «Пупкин» 名前 😀 ")), 2, 0, 0, 30, 6)
           << row(Opponent::partner(QString()), settings::kMaxResultCount, 0, 0, settings::kMaxResultCount,
                  0);
    const QByteArray text = settings::resultsText(r);
    QCOMPARE(settings::parseResults(text), r);
    // An editor's byte-order mark and line ends do no harm.
    QCOMPARE(settings::parseResults("\xEF\xBB\xBF" + QByteArray(text).replace("\n", "\r\n")), r);

    const WorkDir dir;
    QVERIFY(!settings::saveResults(r));
    QCOMPARE(settings::loadResults(), r);
    QVERIFY(QFile::exists(dir.file(settings::kResultsFileName)));
}

// A row per opponent, the last played at the end; the oldest partner goes past the cap, the bot and two
// players never; counts stop at the cap; a name is one line, cut to its length.
void TestResults::bounds() {
    Results r;
    r.add(Opponent::bot(settings::BotStrength::Medium), 1, 10, 8);
    r.add(Opponent::twoPlayers(), -1, 4, 14);
    r.add(Opponent::bot(settings::BotStrength::Medium), 0, 9, 9);
    QCOMPARE(r.rows, (QList<ResultRow>{row(Opponent::twoPlayers(), 0, 0, 1, 4, 14),
                                       row(Opponent::bot(settings::BotStrength::Medium), 1, 1, 0, 19, 17)}));
    for (int i = 0; i < settings::kMaxResultRows; ++i) r.add(Opponent::partner(QString::number(i)), 1, 1, 0);
    QCOMPARE(r.rows.size(), settings::kMaxResultRows);
    QCOMPARE(r.rows[0].opponent, Opponent::twoPlayers());
    QCOMPARE(r.rows[1].opponent.kind, Opponent::Kind::Bot);
    QCOMPARE(r.rows[2].opponent, Opponent::partner(QStringLiteral("2")));
    QCOMPARE(r.rows.last().opponent, Opponent::partner(QString::number(settings::kMaxResultRows - 1)));
    QCOMPARE(settings::parseResults(settings::resultsText(r)), r);

    Results full;
    full.rows << row(Opponent::twoPlayers(), settings::kMaxResultCount, 0, 0, settings::kMaxResultCount - 3,
                     0);
    full.add(Opponent::twoPlayers(), 1, 18, 0);
    QCOMPARE(full.rows, QList<ResultRow>{row(Opponent::twoPlayers(), settings::kMaxResultCount, 0, 0,
                                             settings::kMaxResultCount, 0)});

    const QString cut = settings::resultName(QStringLiteral("a\nb\r\tc") + QString(500, u'x'));
    QCOMPARE(cut.size(), settings::kMaxResultNameChars);
    QVERIFY(cut.startsWith(QStringLiteral("a b  c")));
    // A character beyond the first plane is never cut in two.
    const QString emoji =
        settings::resultName(QString(settings::kMaxResultNameChars - 1, u'x') + QStringLiteral("😀"));
    QCOMPARE(emoji, QString(settings::kMaxResultNameChars - 1, u'x'));
}

// Anything that is not the file the game writes, in any line, is an empty table; the next result writes
// the file whole, with that result alone.
void TestResults::damaged_data() {
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = "two 1 0 0 18 0\n";
    QByteArray many;
    for (int i = 0; i <= settings::kMaxResultRows; ++i)
        many += "net 1 0 0 1 0 p" + QByteArray::number(i) + '\n';
    QTest::newRow("an unknown kind") << good + "three 1 0 0 1 0\n";
    QTest::newRow("an unknown strength") << good + "bot hard 1 0 0 1 0\n";
    QTest::newRow("a count missing") << good + "bot easy 1 0 0 1\n";
    QTest::newRow("a count too many") << QByteArray("two 1 0 0 18 0 4\n");
    QTest::newRow("a negative count") << QByteArray("two -1 0 0 18 0\n");
    QTest::newRow("a count too large") << QByteArray("two 1000000000 0 0 18 0\n");
    QTest::newRow("a leading zero") << QByteArray("two 01 0 0 18 0\n");
    QTest::newRow("two spaces") << QByteArray("two 1  0 0 18 0\n");
    QTest::newRow("a tab in a name") << QByteArray("net 1 0 0 18 0 Ва\tся\n");
    QTest::newRow("a name too long") << "net 1 0 0 18 0 " +
                                            QByteArray(settings::kMaxResultNameChars + 1, 'x') + '\n';
    QTest::newRow("no UTF-8") << QByteArray("net 1 0 0 18 0 \xC2\xC0\xD1\xDF\n");
    QTest::newRow("the same opponent twice") << good + good;
    QTest::newRow("too many rows") << many;
    QTest::newRow("a settings file") << QStringLiteral("Игрок 1\r\nИгрок 2\r\n").toUtf8();
    QTest::newRow("too large") << good + QByteArray(settings::kMaxResultsFileBytes, '#');
}

void TestResults::damaged() {
    QFETCH(QByteArray, text);
    const WorkDir dir;
    writeBytes(dir.file(settings::kResultsFileName), text);
    QCOMPARE(settings::loadResults(), Results{});
    settings::recordResult(Opponent::partner(QStringLiteral("Петя")), -1, 7, 11);
    Results one;
    one.rows << row(Opponent::partner(QStringLiteral("Петя")), 0, 0, 1, 7, 11);
    QCOMPARE(dir.read(settings::kResultsFileName), settings::resultsText(one));
}

// A whole match at this keyboard, its points given tick by tick: player 1's result against the bot of each
// strength, or of the two players; a result already there is added to.
void TestResults::recordedForEachKind_data() {
    QTest::addColumn<bool>("bot");
    QTest::addColumn<settings::BotStrength>("strength");
    QTest::addColumn<QString>("points");
    QTest::addColumn<Opponent>("opponent");
    QTest::addColumn<ResultRow>("expected");
    using S = settings::BotStrength;
    // Games of 6:0, 3:3 (one to each) and 1:5: two each, a draw.
    const QString draw = QStringLiteral("111111111222122222");
    const QString won = QStringLiteral("111111111112111221");
    const QString lost = QStringLiteral("222222222222222222");
    QTest::newRow("two players") << false << S::Exact << won << Opponent::twoPlayers()
                                 << row(Opponent::twoPlayers(), 1, 0, 0, 15, 3);
    QTest::newRow("the exact bot") << true << S::Exact << draw << Opponent::bot(S::Exact)
                                   << row(Opponent::bot(S::Exact), 0, 1, 0, 10, 8);
    QTest::newRow("the strong bot") << true << S::Strong << lost << Opponent::bot(S::Strong)
                                    << row(Opponent::bot(S::Strong), 0, 0, 1, 0, 18);
    QTest::newRow("the medium bot") << true << S::Medium << won << Opponent::bot(S::Medium)
                                    << row(Opponent::bot(S::Medium), 1, 0, 0, 15, 3);
    QTest::newRow("the easy bot") << true << S::Easy << draw << Opponent::bot(S::Easy)
                                  << row(Opponent::bot(S::Easy), 0, 1, 0, 10, 8);
}

void TestResults::recordedForEachKind() {
    QFETCH(bool, bot);
    QFETCH(settings::BotStrength, strength);
    QFETCH(QString, points);
    QFETCH(Opponent, opponent);
    QFETCH(ResultRow, expected);
    Game g;
    settings::Extras extras;
    extras.bot = strength;
    QVERIFY(!settings::saveExtras(extras));
    // Another opponent's row, and this one's from before.
    Results before;
    before.rows << row(Opponent::partner(QStringLiteral("Аня")), 1, 0, 0, 12, 6)
                << row(opponent, 2, 1, 1, 30, 40);
    QVERIFY(!settings::saveResults(before));
    title().show();
    for (int match = 0; match < 2; ++match) {
        title().newMatchClicked();
        (bot ? newMatch().botChoice : newMatch().twoPlayersChoice)->setChecked(true);
        newMatch().playClicked();
        const Results sofar = settings::loadResults();
        playPoints(points.left(points.size() - 1));
        // Nothing before the end.
        QCOMPARE(settings::loadResults(), sofar);
        playPoints(points.right(1));
        QVERIFY(!courtWindow().isVisible());
        QVERIFY(title().isVisible());
    }
    QCOMPARE(g.boxes.boxes.size(), 2);
    ResultRow twice = expected;
    for (qint64 *v : {&twice.won, &twice.drawn, &twice.lost, &twice.pointsFor, &twice.pointsAgainst}) *v *= 2;
    const ResultRow &old = before.rows[1];
    twice.won += old.won;
    twice.drawn += old.drawn;
    twice.lost += old.lost;
    twice.pointsFor += old.pointsFor;
    twice.pointsAgainst += old.pointsAgainst;
    QCOMPARE(settings::loadResults().rows, (QList<ResultRow>{before.rows[0], twice}));
    // A replay of it records nothing.
    const QStringList replays = QDir(QStringLiteral("replays")).entryList({QStringLiteral("*.zrp")});
    const auto replay = readReplayFile(QStringLiteral("replays/") + replays.last());
    QVERIFY(std::holds_alternative<Replay>(replay));
    bool ended = false;
    courtWindow().playReplay(std::get<Replay>(replay), [&ended] { ended = true; });
    for (int t = 0; t < 100 && !ended; ++t) courtWindow().timerTick();
    QVERIFY(ended);
    QCOMPARE(settings::loadResults().rows, (QList<ResultRow>{before.rows[0], twice}));
}

// Both sides of a network match in one working directory: each records its own player's result against
// the other by name, the one's points for being the other's against.
void TestResults::recordedOverTheNetwork() {
    Game game;
    netpair::Pair p;
    QVERIFY(p.connect());
    net::Agreement hostTerms = p.hostSession->agreement(), guestTerms = p.guestSession->agreement();
    hostTerms.roundTripMs = guestTerms.roundTripMs = 0;
    p.start(guestTerms, hostTerms);
    const platform::AnsiChar hit = settings::readKeyLines(settings::kFileName)[5];
    int ends = 0;
    platform::setBoxHook([&ends](const platform::Box &box) {
        ends += box.text.startsWith(QStringLiteral("Игра окончена"));
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    while (ends < 2 && clock.elapsed() < 60000) {
        for (QPointer<netplay::NetworkMatch> *m : {&p.host, &p.guest}) {
            if (!*m || (*m)->over()) continue;
            if ((*m)->rollback().tick() % 8 == 0) (*m)->keyTyped(hit);
            (*m)->timerTick();
        }
        courtWindow().timer.setInterval(0);
        QTest::qWait(1);
    }
    platform::setBoxHook({});
    QCOMPARE(ends, 2);
    const QList<ResultRow> rows = settings::loadResults().rows;
    QCOMPARE(rows.size(), 2);
    const ResultRow &host = rows[0].opponent.name == QStringLiteral("Guest") ? rows[0] : rows[1];
    const ResultRow &guest = &host == &rows[0] ? rows[1] : rows[0];
    QCOMPARE(host.opponent, Opponent::partner(QStringLiteral("Guest")));
    QCOMPARE(guest.opponent, Opponent::partner(QStringLiteral("Host")));
    QCOMPARE(host.won + host.drawn + host.lost, 1);
    QCOMPARE(host.won, guest.lost);
    QCOMPARE(host.drawn, guest.drawn);
    QCOMPARE(host.pointsFor, guest.pointsAgainst);
    QCOMPARE(host.pointsAgainst, guest.pointsFor);
    QCOMPARE(host.pointsFor + host.pointsAgainst, 18);
}

// Whole matches recorded by earlier builds: after every step the points told from the events are the value's
// own, and at the end its games are those the value had before, with the last game's.
void TestResults::scoreFollowsTheValue_data() {
    QTest::addColumn<QString>("path");
    const QDir oracle(QStringLiteral(ZINTRA_SOURCE_DIR "/tests/data/oracle"));
    for (const QString &name : oracle.entryList({QStringLiteral("*.zrp")}))
        QTest::newRow(qPrintable(name)) << oracle.filePath(name);
}

void TestResults::scoreFollowsTheValue() {
    QFETCH(QString, path);
    const auto read = readReplayFile(path);
    QVERIFY(std::holds_alternative<Replay>(read));
    ReplayPlayer player(std::get<Replay>(read));
    MatchScore score;
    Match before = player.value();
    while (!score.over() && player.next() == ReplayPlayer::Result::Ticked) {
        for (const MatchEvent &e : player.value().events) score.hear(e);
        const Match &m = player.value();
        if (score.over()) {
            QCOMPARE(score.points(1) + score.points(2), 18);
            int gamesWon = 0;
            for (int p = 1; p <= 2; ++p) {
                const int more = score.games(p) - before.sides[std::size_t(p - 1)].games;
                QVERIFY(more == 0 || more == 1);
                gamesWon += more;
            }
            QVERIFY(gamesWon >= 1);
            QCOMPARE(score.winner(), score.games(1) > score.games(2)   ? 1
                                     : score.games(2) > score.games(1) ? 2
                                                                       : 0);
            break;
        }
        QCOMPARE(score.points(1) + score.points(2), 6 * (m.gameNo - 1) + m.pointsPlayed);
        QCOMPARE(score.cell(1, m.gameNo), m.sides[0].points);
        QCOMPARE(score.cell(2, m.gameNo), m.sides[1].points);
        before = m;
    }
    const bool ends = !path.contains(QStringLiteral("escape"));
    QCOMPARE(score.over(), ends);
}

// A partner's name comes from outside: one that starts with byte-order marks, which a reading as UTF-8 would
// drop, is kept as the file can write it, and reads back as it was kept.
void TestResults::partnerNameKeepsItsLetters() {
    const QString marks = QString(QChar(0xFEFF)) + QChar(0xFEFF) + QStringLiteral("Ann");
    const QString kept = settings::resultName(marks);
    QCOMPARE(settings::resultName(kept), kept);
    Results r;
    r.add(Opponent::partner(marks), 1, 18, 0);
    QCOMPARE(settings::parseResults(settings::resultsText(r)), r);
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
