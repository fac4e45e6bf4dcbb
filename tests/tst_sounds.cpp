// The sounds of a stroke: which number is drawn and which file is read for it, the sound switch, and a sound
// file that cannot be read.

#include "match/courtwindow.h"
#include "platform/core/random.h"
#include "platform/sound/waveplayer.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// The seed whose next value is `next`: 0xD94FA8CD is the inverse of the generator's factor modulo 2^32.
std::uint32_t seedBefore(std::uint32_t next) {
    return (next - 1u) * 0xD94FA8CDu;
}

void playSound(bool hit) {
    if (hit)
        courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::playHitSound(m, 1, out); });
    else
        courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::playMissSound(m, 1, out); });
}

// Leaves in the working directory's sound folder only the files named, so that reading any other one shows.
void keepOnlySounds(const Game &g, const QStringList &keep) {
    QDir dir(g.dir.file(QStringLiteral("sound")));
    for (const QString &name : dir.entryList(QDir::Files))
        if (!keep.contains(name)) QVERIFY(dir.remove(name));
}

// The sound playing on the one output channel is the decoded file: the same as a player of its own plays.
bool channelHolds(const QString &file) {
    const std::span<const std::int16_t> now = platform::soundLastStarted();
    const std::vector<std::int16_t> started(now.begin(), now.end());
    platform::WavPlayer reference;
    reference.loadFromFile(file);
    reference.play();
    return !started.empty() && std::ranges::equal(started, platform::soundLastStarted());
}

}  // namespace

class TstSounds : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void draws_data();
    void draws();
    void drawRanges_data();
    void drawRanges();
    void soundOff_data();
    void soundOff();
    void strokeWithSoundOff();
    void missingSoundPlaysOlder_data();
    void missingSoundPlaysOlder();
    void missingSoundKeepsStroke();
};

// One draw each: a miss draws below 5, a hit below 4; the file number is the sound number + 1.
void TstSounds::draws_data() {
    QTest::addColumn<bool>("hit");
    QTest::addColumn<uint>("next");
    QTest::addColumn<int>("soundNo");
    QTest::addColumn<QString>("file");
    QTest::newRow("miss, lowest") << false << 1u << 1 << "beat2.wav";
    QTest::newRow("miss, just above a fifth") << false << 0x33333334u << 2 << "beat3.wav";
    QTest::newRow("miss, half") << false << 0x80000000u << 3 << "beat4.wav";
    QTest::newRow("miss, three quarters") << false << 0xC0000000u << 4 << "beat5.wav";
    QTest::newRow("miss, highest") << false << 0xFFFFFFFFu << 5 << "beat6.wav";
    QTest::newRow("hit, lowest") << true << 1u << 1 << "pl2.wav";
    QTest::newRow("hit, just above a fifth") << true << 0x33333334u << 1 << "pl2.wav";
    QTest::newRow("hit, half") << true << 0x80000000u << 3 << "pl4.wav";
    QTest::newRow("hit, four fifths") << true << 0xCCCCCCCDu << 4 << "pl5.wav";
    QTest::newRow("hit, highest") << true << 0xFFFFFFFFu << 4 << "pl5.wav";
}

void TstSounds::draws() {
    QFETCH(bool, hit);
    QFETCH(uint, next);
    QFETCH(QString, file);
    Game g;
    keepOnlySounds(g, {file});
    played().soundOn = true;
    platform::RandSeed = seedBefore(next);
    playSound(hit);
    QTEST(played().soundNo, "soundNo");
    QCOMPARE(platform::RandSeed, next);
    QVERIFY2(g.boxes.boxes.isEmpty(), "another file was read");
    // Misses play on the miss player, hits on the hit player.
    QCOMPARE(courtWindow().sounds.miss.hasSound(), !hit);
    QCOMPARE(courtWindow().sounds.hit.hasSound(), hit);
    QVERIFY(channelHolds(g.dir.file(QStringLiteral("sound/") + file)));
}

// Over many seeds every number of its range comes up, and nothing outside it.
void TstSounds::drawRanges_data() {
    QTest::addColumn<bool>("hit");
    QTest::addColumn<int>("highest");
    QTest::newRow("miss") << false << 5;
    QTest::newRow("hit") << true << 4;
}

void TstSounds::drawRanges() {
    QFETCH(bool, hit);
    QFETCH(int, highest);
    Game g;
    played().soundOn = true;
    QSet<int> seen;
    for (std::uint32_t i = 0; i < 400; ++i) {
        platform::RandSeed = i * 0x9E3779B9u;
        playSound(hit);
        QVERIFY(played().soundNo >= 1 && played().soundNo <= highest);
        seen.insert(played().soundNo);
    }
    QCOMPARE(seen.size(), highest);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// With the switch off nothing is drawn and nothing is read: no sound folder is needed at all.
void TstSounds::soundOff_data() {
    QTest::addColumn<bool>("hit");
    QTest::newRow("miss") << false;
    QTest::newRow("hit") << true;
}

void TstSounds::soundOff() {
    QFETCH(bool, hit);
    Game g;
    keepOnlySounds(g, {});
    played().soundOn = false;
    platform::RandSeed = 12345;
    played().soundNo = 3;
    playSound(hit);
    QCOMPARE(platform::RandSeed, 12345u);
    QCOMPARE(played().soundNo, 3);
    QVERIFY(g.boxes.boxes.isEmpty());
    QVERIFY(!courtWindow().sounds.miss.hasSound() && !courtWindow().sounds.hit.hasSound());
}

// The same through the keys: a hit and a miss with the switch off.
void TstSounds::strokeWithSoundOff() {
    Game g;
    keepOnlySounds(g, {});
    played().sides[0].keys.hit = 'x';
    played().sides[1].keys.hit = 'x';
    played().ball.Left = 257;
    played().ball.Top = 584;
    played().soundNo = 3;
    platform::AnsiChar key = 'x';
    courtWindow().keyTyped(key);
    QCOMPARE(played().ballDY, -12);
    QCOMPARE(played().sides[1].swing, 1);
    QCOMPARE(played().soundNo, 3);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// A sound file that cannot be read: the wave player's box, and the sound it held before is played again.
void TstSounds::missingSoundPlaysOlder_data() {
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("missing");
    QTest::newRow("miss") << false << "beat2.wav"
                          << "beat6.wav";
    QTest::newRow("hit") << true << "pl2.wav"
                         << "pl5.wav";
}

void TstSounds::missingSoundPlaysOlder() {
    QFETCH(bool, hit);
    QFETCH(QString, older);
    QFETCH(QString, missing);
    Game g;
    played().soundOn = true;
    platform::RandSeed = seedBefore(1);
    playSound(hit);
    QVERIFY(g.boxes.boxes.isEmpty());
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("sound/") + missing)));

    // Something else on the channel first, so that only a new start can bring the older sound back.
    platform::WavPlayer other;
    other.loadFromFile(g.dir.file(QStringLiteral("sound/") + (hit ? "beat3.wav" : "pl3.wav")));
    other.play();

    platform::RandSeed = seedBefore(0xFFFFFFFFu);
    playSound(hit);
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].caption, QStringLiteral("File Storage"));
    QCOMPARE(g.boxes.boxes[0].text, QStringLiteral("This file can not be uploaded."));
    QCOMPARE(played().soundNo, hit ? 4 : 5);
    QVERIFY(channelHolds(g.dir.file(QStringLiteral("sound/") + older)));
}

// A hit sound that cannot be read does not stop the stroke.
void TstSounds::missingSoundKeepsStroke() {
    Game g;
    keepOnlySounds(g, {});
    played().soundOn = true;
    played().sides[0].keys.hit = 'x';
    played().ball.Left = 257 + 12;
    played().ball.Top = 584;
    platform::AnsiChar key = 'x';
    courtWindow().keyTyped(key);
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].caption, QStringLiteral("File Storage"));
    QCOMPARE(played().ballDX, 5);
    QCOMPARE(played().ballDY, -10);
    QCOMPARE(played().sides[0].swing, 1);
}

QTEST_MAIN(TstSounds)
#include "tst_sounds.moc"
