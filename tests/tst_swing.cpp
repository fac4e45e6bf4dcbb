// The swing of the racket: which picture each image holds after a stroke key and after each tick, for both
// players and both kinds of delay, a stroke during a swing, and pictures that cannot be read.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "platform/ui/picture.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using platform::AnsiChar;

namespace {

void press(AnsiChar c) {
    AnsiChar key = c;
    courtWindow().keyTyped(key);
}

QImage pictureFile(const QString &name) {
    platform::TransparentPicture p;
    p.LoadFromFile(QStringLiteral("image/") + name + QStringLiteral(".bmp"));
    return p.image();
}

// The files of a player's two images: the stem, then "" at rest, "1" and "2" in a swing.
struct Images {
    FigurePicture &main;
    FigurePicture &twin;
    QString mainStem;
    QString twinStem;
};

Images imagesOf(int player) {
    if (player == 1) return {played().sides[0].racketRight, played().sides[0].racketLeft, QStringLiteral("p1left"), QStringLiteral("p1right")};
    return {played().sides[1].racketRight, played().sides[1].racketLeft, QStringLiteral("p2right"), QStringLiteral("p2left")};
}

// Which phase both images of the player show: 0 at rest, 1 or 2 in a swing, -1 for anything else (two
// images that do not agree, or pictures from no file).
int shownPhase(int player) {
    const Images im = imagesOf(player);
    const char *const phases[] = {"", "1", "2"};
    for (int phase = 0; phase < 3; ++phase) {
        if (courtWindow().figureImage(im.main.Picture.figure()) == pictureFile(im.mainStem + phases[phase]) &&
            courtWindow().figureImage(im.twin.Picture.figure()) == pictureFile(im.twinStem + phases[phase]))
            return phase;
    }
    return -1;
}

int swingOf(int player) {
    return player == 1 ? played().sides[0].swing : played().sides[1].swing;
}

// Two players, each striking with their own key, the ball out of everyone's reach, no sound.
constexpr AnsiChar kKey1 = 'x', kKey2 = 'y';
void setUpStrokes(const char *delay) {
    played().sides[0].keys.hit = kKey1;
    played().sides[1].keys.hit = kKey2;
    played().ball.Top = 300;
    played().animDelay = QByteArray(delay).toInt();
    played().animTick = 0;
}

AnsiChar keyOf(int player) {
    return player == 1 ? kKey1 : kKey2;
}

}  // namespace

class TstSwing : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void strokeStartsSwing_data();
    void strokeStartsSwing();
    void timing_data();
    void timing();
    void secondStrokeStartsOver();
    void otherPlayerUndisturbed();
    void missingPictureEndsTheKey();
    void missingPictureEndsTheStep();
    void missingIdlePictureKeepsPhase();
    void matchWaitsWhileTheBoxIsOpen_data();
    void matchWaitsWhileTheBoxIsOpen();
};

// The tests tell the pictures apart by their pixels.
void TstSwing::initTestCase() {
    Game g;
    QList<QImage> seen;
    for (const char *stem : {"p1left", "p1right", "p2right", "p2left"}) {
        for (const char *phase : {"", "1", "2"}) {
            const QImage img = pictureFile(QString::fromLatin1(stem) + QString::fromLatin1(phase));
            QVERIFY2(!seen.contains(img), stem);
            seen << img;
        }
    }
}

// Each stroke key loads swing picture 1 into both of the player's images, in reach or not.
void TstSwing::strokeStartsSwing_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<bool>("inReach");
    QTest::newRow("player 1, miss") << 1 << false;
    QTest::newRow("player 1, hit") << 1 << true;
    QTest::newRow("player 2, miss") << 2 << false;
    QTest::newRow("player 2, hit") << 2 << true;
}

void TstSwing::strokeStartsSwing() {
    QFETCH(int, player);
    QFETCH(bool, inReach);
    Game g;
    setUpStrokes("0");
    if (inReach) played().ball.Top = imagesOf(player).main.Top;
    const Images other = imagesOf(3 - player);
    const int otherLoads = other.main.Picture.generation() + other.twin.Picture.generation();
    press(keyOf(player));
    QCOMPARE(swingOf(player), 1);
    QCOMPARE(shownPhase(player), 1);
    QCOMPARE(swingOf(3 - player), 0);
    QCOMPARE(other.main.Picture.generation() + other.twin.Picture.generation(), otherLoads);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// The phase shown after the stroke key and after each following tick. With delay 3, right after an animation
// step, picture 1 shows for 3 ticks and picture 2 for 3; with 0 or 1 every tick is a step. At rest a step
// loads nothing.
void TstSwing::timing_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QList<int>>("phases");
    for (int player : {1, 2}) {
        QTest::addRow("player %d, delay 0", player) << player << "0" << QList<int>{1, 2, 0, 0};
        QTest::addRow("player %d, delay 1", player) << player << "1" << QList<int>{1, 2, 0, 0};
        QTest::addRow("player %d, delay 3", player)
            << player << "3" << QList<int>{1, 1, 1, 2, 2, 2, 0, 0, 0, 0};
    }
}

void TstSwing::timing() {
    QFETCH(int, player);
    QFETCH(QString, delay);
    QFETCH(QList<int>, phases);
    Game g;
    setUpStrokes(qPrintable(delay));
    press(keyOf(player));
    QCOMPARE(shownPhase(player), phases[0]);
    int loadsAtRest = -1;
    for (int tick = 1; tick < phases.size(); ++tick) {
        courtWindow().timerTick();
        QCOMPARE(shownPhase(player), phases[tick]);
        QCOMPARE(swingOf(player), phases[tick]);
        if (phases[tick] == 0) {
            const int loads = imagesOf(player).main.Picture.generation();
            if (loadsAtRest >= 0) QCOMPARE(loads, loadsAtRest);
            loadsAtRest = loads;
        }
    }
    QVERIFY(g.boxes.boxes.isEmpty());
}

// A stroke key during a swing loads picture 1 again and the swing starts over.
void TstSwing::secondStrokeStartsOver() {
    Game g;
    setUpStrokes("0");
    press(kKey1);
    courtWindow().timerTick();
    QCOMPARE(shownPhase(1), 2);
    press(kKey1);
    QCOMPARE(played().sides[0].swing, 1);
    QCOMPARE(shownPhase(1), 1);
    courtWindow().timerTick();
    QCOMPARE(shownPhase(1), 2);
    courtWindow().timerTick();
    QCOMPARE(shownPhase(1), 0);
    // Even in phase 1 a stroke key reloads picture 1.
    press(kKey1);
    const int loads = played().sides[0].racketRight.Picture.generation();
    press(kKey1);
    QCOMPARE(played().sides[0].racketRight.Picture.generation(), loads + 1);
    QCOMPARE(shownPhase(1), 1);
}

// One player's stroke leaves the other player's swing where it was.
void TstSwing::otherPlayerUndisturbed() {
    Game g;
    setUpStrokes("0");
    press(kKey2);
    courtWindow().timerTick();
    QCOMPARE(shownPhase(2), 2);
    press(kKey1);
    QCOMPARE(shownPhase(1), 1);
    QCOMPARE(shownPhase(2), 2);
    QCOMPARE(played().sides[1].swing, 2);
    courtWindow().timerTick();
    QCOMPARE(shownPhase(1), 2);
    QCOMPARE(shownPhase(2), 0);
    press(kKey2);
    QCOMPARE(shownPhase(1), 2);
    QCOMPARE(shownPhase(2), 1);
}

// A swing picture that cannot be read: one error box, and nothing more is done for that character, neither
// the rest of the stroke nor the later bindings; what came before stays done.
void TstSwing::missingPictureEndsTheKey() {
    Game g;
    QVERIFY(QFile::remove(g.dir.file("image/p1right1.bmp")));
    played().soundOn = true;
    played().sides[0].keys.right = 'x';
    played().sides[0].keys.hit = 'x';
    played().sides[0].keys.mirror = 'x';
    played().sides[1].keys.right = 'x';
    played().sides[1].keys.hit = 'x';
    played().ball.Left = 257;
    played().ball.Top = 584;
    played().ballDX = 7;
    played().ballDY = 3;
    played().spin = -3;
    const int twinLoads = played().sides[0].racketLeft.Picture.generation();
    press('x');
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QVERIFY(g.boxes.boxes[0].text.contains(QStringLiteral("image/p1right1.bmp")));
    QCOMPARE(played().sides[0].dx, 10);
    QCOMPARE(courtWindow().figureImage(played().sides[0].racketRight.Picture.figure()), pictureFile(QStringLiteral("p1left1")));
    QCOMPARE(played().sides[0].racketLeft.Picture.generation(), twinLoads);
    QCOMPARE(played().sides[0].swing, 0);
    QCOMPARE(played().ballDX, 7);
    QCOMPARE(played().ballDY, 3);
    QCOMPARE(played().spin, -3);
    QCOMPARE(played().soundNo, 0);
    QVERIFY(!courtWindow().sounds.miss.hasSound() && !courtWindow().sounds.hit.hasSound());
    QCOMPARE(played().sides[1].dx, 0);
    QCOMPARE(played().sides[1].swing, 0);
}

// A picture missing at an animation step: one box, and the step ends there, so player 2 waits a step.
void TstSwing::missingPictureEndsTheStep() {
    Game g;
    setUpStrokes("0");
    played().sides[1].keys.hit = kKey1;
    press(kKey1);
    QVERIFY(QFile::remove(g.dir.file("image/p1left2.bmp")));
    courtWindow().timerTick();
    QCOMPARE(g.boxes.boxes.size(), 1);
    QVERIFY(g.boxes.boxes[0].text.contains(QStringLiteral("image/p1left2.bmp")));
    QCOMPARE(played().sides[0].swing, 2);
    QCOMPARE(played().sides[1].swing, 1);
    QCOMPARE(shownPhase(2), 1);
    courtWindow().timerTick();
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(shownPhase(1), 0);
    QCOMPARE(shownPhase(2), 2);
}

// The idle pictures missing at the step that ends a swing: the box, the pictures of phase 2 stay, and the
// phase is not set back to rest.
void TstSwing::missingIdlePictureKeepsPhase() {
    Game g;
    setUpStrokes("0");
    press(kKey1);
    courtWindow().timerTick();
    QVERIFY(QFile::remove(g.dir.file("image/p1left.bmp")));
    courtWindow().timerTick();
    QCOMPARE(g.boxes.boxes.size(), 1);
    QVERIFY(g.boxes.boxes[0].text.contains(QStringLiteral("image/p1left.bmp")));
    QCOMPARE(played().sides[0].swing, 3);
    QCOMPARE(courtWindow().figureImage(played().sides[0].racketRight.Picture.figure()), pictureFile(QStringLiteral("p1left2")));
    QCOMPARE(courtWindow().figureImage(played().sides[0].racketLeft.Picture.figure()), pictureFile(QStringLiteral("p1right2")));
}

void TstSwing::matchWaitsWhileTheBoxIsOpen_data() {
    QTest::addColumn<bool>("picture");  // a swing picture missing, or else every sound file unreadable
    QTest::newRow("Cannot open file") << true;
    QTest::newRow("File Storage") << false;
}

// A stroke against the bot opens an error box in the middle of play: while it is open no tick runs (the
// ball, the bot and the score stay), and once it is closed the match goes on.
void TstSwing::matchWaitsWhileTheBoxIsOpen() {
    QFETCH(bool, picture);
    Game g;
    if (picture) {
        QVERIFY(QFile::remove(g.dir.file("image/p1left1.bmp")));
    } else {
        for (const QString &name : QDir(g.dir.file("sound")).entryList(QDir::Files))
            writeBytes(g.dir.file("sound/" + name), "no sound");
        played().soundOn = true;
    }
    played().bot = true;
    played().sides[0].keys.hit = kKey1;
    played().animDelay = 2;
    played().ball.Left = 100;
    played().ball.Top = 300;  // out of player 1's reach: a miss
    played().ballDX = 5;
    played().ballDY = -3;
    courtWindow().local().setInterval(1);
    QVERIFY(QTest::qWaitFor([] { return played().ball.Top < 290; }, 5000));

    struct State {
        int left, top, bot, points;
        bool operator==(const State &) const = default;
    };
    const auto now = [] {
        return State{played().ball.Left, played().ball.Top, played().sides[1].racketRight.Left, played().sides[0].points + played().sides[1].points};
    };
    QList<platform::Box> boxes;
    State atOpen{}, atClose{};
    platform::setBoxHook([&](const platform::Box &b) {
        boxes.append(b);
        atOpen = now();
        QTest::qWait(300);  // the user reads the box; twenty ticks would fall due meanwhile
        atClose = now();
        return true;
    });
    press(kKey1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, platform::BoxKind::Error);
    QVERIFY(atOpen == atClose);
    QVERIFY(courtWindow().timer.isRunning());
    QVERIFY(QTest::qWaitFor([&] { return played().ball.Top < atClose.top; }, 5000));
}

QTEST_MAIN(TstSwing)
#include "tst_swing.moc"
