// Replays recorded by an earlier build of the game, kept in tests/data/oracle: whole local matches of two
// players and against the bot at every strength, a network match over a link that lost, delayed and
// reordered packets, a match left by Escape and «Выход», and one paused and taken up again after a key was
// rebound in zintra.ini. However the code that holds and runs the match changes, recordings made before must
// stay playable: each must play through every one of its checksums to its end, after the very number of
// ticks and with the very checksum that build measured (expected.txt).

#include "match/wording.h"
#include "rules/match.h"
#include "rules/replay.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdint>
#include <variant>

namespace {

const QDir &corpus() {
    static const QDir dir(QStringLiteral(ZINTRA_SOURCE_DIR "/tests/data/oracle"));
    return dir;
}

QString hex(std::uint64_t sum) {
    return QStringLiteral("%1").arg(sum, 16, 16, QLatin1Char('0'));
}

}  // namespace

class TestOracle : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void playsToTheRecordedEnd_data();
    void playsToTheRecordedEnd();
};

// One row per line of the manifest: the file, the ticks it plays, its checksum at the end.
void TestOracle::playsToTheRecordedEnd_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<QString>("checksum");
    QFile manifest(corpus().filePath(QStringLiteral("expected.txt")));
    QVERIFY2(manifest.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(manifest.fileName()));
    int rows = 0;
    while (!manifest.atEnd()) {
        const QString line = QString::fromUtf8(manifest.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(fields.size() == 3, qPrintable(line));
        bool ok = false;
        const qint64 ticks = fields[1].toLongLong(&ok);
        QVERIFY2(ok && ticks > 0, qPrintable(line));
        QTest::newRow(qPrintable(fields[0])) << corpus().filePath(fields[0]) << ticks << fields[2].toLower();
        ++rows;
    }
    QVERIFY2(rows > 0, "the manifest names no replay");
}

void TestOracle::playsToTheRecordedEnd() {
    QFETCH(QString, path);
    QFETCH(qint64, ticks);
    QFETCH(QString, checksum);
    const auto read = readReplayFile(path);
    if (const auto *refusal = std::get_if<ReplayRefusal>(&read))
        QFAIL(qPrintable(QStringLiteral("%1: %2").arg(path, refusalText(*refusal))));
    const Replay &replay = std::get<Replay>(read);
    QCOMPARE(replay.ticks, ticks);

    ReplayPlayer player(replay);
    qint64 ticked = 0;
    ReplayPlayer::Result result;
    while ((result = player.next()) == ReplayPlayer::Result::Ticked) ++ticked;
    QVERIFY2(
        result == ReplayPlayer::Result::Ended,
        qPrintable(QStringLiteral("the replay parted from its recording by tick %1").arg(player.ticksRun())));
    QCOMPARE(ticked, ticks);
    QCOMPARE(player.ticksRun(), ticks);
    QCOMPARE(hex(matchChecksum(player.value())), checksum);
}

QTEST_GUILESS_MAIN(TestOracle)
#include "tst_oracle.moc"
