// The swing of the racket on the value: which picture each figure of a player shows after a stroke key and
// after each tick, for both players and both kinds of delay, a stroke during a swing, and a picture that
// cannot be loaded. On the windows: the pictures loaded from their files, the box of a step that fails, a
// file changed between two strokes, and the match waiting while that box is open.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "platform/ui/picture.h"
#include "tests/fixture.h"
#include "tests/rulesfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using platform::AnsiChar;
using Kind = MatchEventKind;

namespace {

// Two players, each striking with their own key, the ball out of everyone's reach, no sound.
constexpr AnsiChar kKey1 = 'x', kKey2 = 'y';
void setUpStrokes(Match &m, int delay) {
    m.sides[0].keys.hit = kKey1;
    m.sides[1].keys.hit = kKey2;
    m.ball.Top = 300;
    m.animDelay = delay;
    m.animTick = 0;
}

AnsiChar keyOf(int player) {
    return player == 1 ? kKey1 : kKey2;
}

// Which phase both figures of the player show: 0 at rest, 1 or 2 in a swing, -1 for anything else (two
// figures that do not agree, or the built-in pictures).
int phaseOf(Match &m, int player) {
    const FigureLook::Shown main = sideOf(m, player).racketRight.Picture.shown();
    const FigureLook::Shown twin = sideOf(m, player).racketLeft.Picture.shown();
    if (main != twin) return -1;
    switch (main) {
        case FigureLook::Rest:
            return 0;
        case FigureLook::Swing1:
            return 1;
        case FigureLook::Swing2:
            return 2;
        default:
            return -1;
    }
}

int loadsOf(Match &m, int player) {
    return sideOf(m, player).racketRight.Picture.generation() +
           sideOf(m, player).racketLeft.Picture.generation();
}

// The pictures of a player's figures loaded for a phase: the main figure's, then its twin's.
QList<MatchEvent> phaseLoads(Match &m, int player, FigureLook::Shown shown) {
    const FigureLook &main = sideOf(m, player).racketRight.Picture;
    const FigureLook &twin = sideOf(m, player).racketLeft.Picture;
    return {{Kind::Picture, main.figure(), shown, main.generation()},
            {Kind::Picture, twin.figure(), shown, twin.generation()}};
}

// On the windows: the court's pixels of each figure against the files, which the tests tell apart.
QImage pictureFile(const QString &path) {
    platform::TransparentPicture p;
    p.LoadFromFile(path.startsWith(u':') ? path : QStringLiteral("image/") + path + QStringLiteral(".bmp"));
    return p.image();
}

// The files of a player's two figures: the stem, then "" at rest, "1" and "2" in a swing.
struct Stems {
    FigureLook::Figure main, twin;
    QString mainStem, twinStem;
};

Stems stemsOf(int player) {
    if (player == 1)
        return {FigureLook::P1, FigureLook::PP1, QStringLiteral("p1left"), QStringLiteral("p1right")};
    return {FigureLook::P2, FigureLook::PP2, QStringLiteral("p2right"), QStringLiteral("p2left")};
}

// Which phase the court shows for the player, by the pixels: -1 for anything else.
int shownPhase(int player) {
    const Stems st = stemsOf(player);
    const char *const phases[] = {"", "1", "2"};
    for (int phase = 0; phase < 3; ++phase) {
        if (courtWindow().figureImage(st.main) == pictureFile(st.mainStem + phases[phase]) &&
            courtWindow().figureImage(st.twin) == pictureFile(st.twinStem + phases[phase]))
            return phase;
    }
    return -1;
}

// Whether the court draws the figure with exactly the picture's pixels where it is not transparent; on a
// larger court each is a block, whose top left pixel is looked at.
bool drawnAs(const FigurePicture &fig, const QImage &picture) {
    const QImage court = courtWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const court::View &view = courtWindow().view();
    const QPoint at = view.toWindow(fig.rect()).topLeft();
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 0) continue;
            ++drawn;
            const QPoint block(int(x * view.scale), int(y * view.scale));
            if (court.pixel(at + block) != picture.pixel(x, y)) return false;
        }
    return drawn > 0;
}

}  // namespace

class TstSwing : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The value.
    void strokeStartsSwing_data();
    void strokeStartsSwing();
    void timing_data();
    void timing();
    void secondStrokeStartsOver();
    void otherPlayerUndisturbed();
    void failedLoadEndsTheKey();
    void failedLoadEndsTheStep();
    void failedRestLoadKeepsPhase();
    // The windows.
    void picturesDiffer();
    void picturesShown_data();
    void picturesShown();
    void failedStepShown_data();
    void failedStepShown();
    void fileBetweenStrokes_data();
    void fileBetweenStrokes();
    void matchWaitsWhileTheBoxIsOpen_data();
    void matchWaitsWhileTheBoxIsOpen();
};

// Each stroke key loads swing picture 1 into both of the player's figures, in reach or not, and nothing
// into the other player's.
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
    Match m;
    setUpStrokes(m, 0);
    if (inReach) m.ball.Top = figureOf(m, player).Top;
    const int otherLoads = loadsOf(m, 3 - player);
    RecordingOutside out;
    rules::key(m, keyOf(player), out);
    QCOMPARE(sideOf(m, player).swing, 1);
    QCOMPARE(phaseOf(m, player), 1);
    QCOMPARE(out.of(Kind::Picture), phaseLoads(m, player, FigureLook::Swing1));
    QCOMPARE(sideOf(m, 3 - player).swing, 0);
    QCOMPARE(loadsOf(m, 3 - player), otherLoads);
    QVERIFY(!out.tellsABox());
}

// The phase shown after the stroke key and after each following tick. With delay 3, right after an animation
// step, picture 1 shows for 3 ticks and picture 2 for 3; with 0 or 1 every tick is a step. At rest a step
// loads nothing.
void TstSwing::timing_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<int>>("phases");
    for (int player : {1, 2}) {
        QTest::addRow("player %d, delay 0", player) << player << 0 << QList<int>{1, 2, 0, 0};
        QTest::addRow("player %d, delay 1", player) << player << 1 << QList<int>{1, 2, 0, 0};
        QTest::addRow("player %d, delay 3", player)
            << player << 3 << QList<int>{1, 1, 1, 2, 2, 2, 0, 0, 0, 0};
    }
}

void TstSwing::timing() {
    QFETCH(int, player);
    QFETCH(int, delay);
    QFETCH(QList<int>, phases);
    Match m;
    setUpStrokes(m, delay);
    RecordingOutside out;
    rules::key(m, keyOf(player), out);
    QCOMPARE(phaseOf(m, player), phases[0]);
    int loadsAtRest = -1;
    for (int tick = 1; tick < phases.size(); ++tick) {
        rules::tick(m, out);
        QCOMPARE(phaseOf(m, player), phases[tick]);
        QCOMPARE(sideOf(m, player).swing, phases[tick]);
        if (phases[tick] == 0) {
            const int loads = loadsOf(m, player);
            if (loadsAtRest >= 0) QCOMPARE(loads, loadsAtRest);
            loadsAtRest = loads;
        }
    }
    QVERIFY(!out.tellsABox());
}

// A stroke key during a swing loads picture 1 again and the swing starts over.
void TstSwing::secondStrokeStartsOver() {
    Match m;
    setUpStrokes(m, 0);
    RecordingOutside out;
    rules::key(m, kKey1, out);
    rules::tick(m, out);
    QCOMPARE(phaseOf(m, 1), 2);
    rules::key(m, kKey1, out);
    QCOMPARE(m.sides[0].swing, 1);
    QCOMPARE(phaseOf(m, 1), 1);
    rules::tick(m, out);
    QCOMPARE(phaseOf(m, 1), 2);
    rules::tick(m, out);
    QCOMPARE(phaseOf(m, 1), 0);
    // Even in phase 1 a stroke key loads picture 1 again.
    rules::key(m, kKey1, out);
    const int loads = m.sides[0].racketRight.Picture.generation();
    out.clear();
    rules::key(m, kKey1, out);
    QCOMPARE(m.sides[0].racketRight.Picture.generation(), loads + 1);
    QCOMPARE(out.of(Kind::Picture), phaseLoads(m, 1, FigureLook::Swing1));
    QCOMPARE(phaseOf(m, 1), 1);
}

// One player's stroke leaves the other player's swing where it was.
void TstSwing::otherPlayerUndisturbed() {
    Match m;
    setUpStrokes(m, 0);
    RecordingOutside out;
    rules::key(m, kKey2, out);
    rules::tick(m, out);
    QCOMPARE(phaseOf(m, 2), 2);
    rules::key(m, kKey1, out);
    QCOMPARE(phaseOf(m, 1), 1);
    QCOMPARE(phaseOf(m, 2), 2);
    QCOMPARE(m.sides[1].swing, 2);
    rules::tick(m, out);
    QCOMPARE(phaseOf(m, 1), 2);
    QCOMPARE(phaseOf(m, 2), 0);
    rules::key(m, kKey2, out);
    QCOMPARE(phaseOf(m, 1), 2);
    QCOMPARE(phaseOf(m, 2), 1);
}

// The twin's swing picture cannot be loaded: the step fails there, and nothing more is done for that
// character, neither the rest of the stroke nor the later bindings; what came before stays done, and the
// twin keeps the picture it had.
void TstSwing::failedLoadEndsTheKey() {
    Match m;
    m.soundOn = true;
    m.sides[0].keys.right = 'x';
    m.sides[0].keys.hit = 'x';
    m.sides[0].keys.mirror = 'x';
    m.sides[1].keys.right = 'x';
    m.sides[1].keys.hit = 'x';
    m.ball.Left = 257;
    m.ball.Top = 584;
    setFlight(m, 7, 3, -3);
    const FigureLook twinBefore = m.sides[0].racketLeft.Picture;
    RecordingOutside out;
    out.failAt(Kind::Picture, 2);
    QVERIFY_THROWS_EXCEPTION(RefusedEvent, rules::key(m, 'x', out));
    QCOMPARE(out.events.last(),
             (MatchEvent{Kind::Picture, FigureLook::PP1, FigureLook::Swing1, twinBefore.generation() + 1}));
    QCOMPARE(m.sides[0].dx, 10);
    QCOMPARE(m.sides[0].racketRight.Picture.shown(), FigureLook::Swing1);
    QVERIFY(m.sides[0].racketLeft.Picture == twinBefore);
    QCOMPARE(m.sides[0].swing, 0);
    QCOMPARE(m.ballDX, 7);
    QCOMPARE(m.ballDY, 3);
    QCOMPARE(m.spin, -3);
    QCOMPARE(m.soundNo, 0);
    QVERIFY(!out.has(Kind::Sound));
    QCOMPARE(m.sides[1].dx, 0);
    QCOMPARE(m.sides[1].swing, 0);
}

// A picture that cannot be loaded at an animation step: the step ends there, so player 2 waits a step, and
// the next step goes on as if the failed one had not been.
void TstSwing::failedLoadEndsTheStep() {
    Match m;
    setUpStrokes(m, 0);
    m.sides[1].keys.hit = kKey1;
    RecordingOutside out;
    rules::key(m, kKey1, out);
    out.clear();
    out.failAt(Kind::Picture);
    QVERIFY_THROWS_EXCEPTION(RefusedEvent, rules::tick(m, out));
    QCOMPARE(out.events.last().a, FigureLook::P1);
    QCOMPARE(out.events.last().b, FigureLook::Swing2);
    QCOMPARE(m.sides[0].swing, 2);
    QCOMPARE(m.sides[0].racketRight.Picture.shown(), FigureLook::Swing1);
    QCOMPARE(m.sides[1].swing, 1);
    QCOMPARE(phaseOf(m, 2), 1);
    out.clear();
    rules::tick(m, out);
    QCOMPARE(phaseOf(m, 1), 0);
    QCOMPARE(phaseOf(m, 2), 2);
    QCOMPARE(out.of(Kind::Picture),
             phaseLoads(m, 1, FigureLook::Rest) + phaseLoads(m, 2, FigureLook::Swing2));
}

// The rest picture cannot be loaded at the step that ends a swing: the pictures of phase 2 stay, and the
// phase is not set back to rest.
void TstSwing::failedRestLoadKeepsPhase() {
    Match m;
    setUpStrokes(m, 0);
    RecordingOutside out;
    rules::key(m, kKey1, out);
    rules::tick(m, out);
    out.failAt(Kind::Picture);
    QVERIFY_THROWS_EXCEPTION(RefusedEvent, rules::tick(m, out));
    QCOMPARE(out.events.last().b, FigureLook::Rest);
    QCOMPARE(m.sides[0].swing, 3);
    QCOMPARE(phaseOf(m, 1), 2);
}

// The tests on the windows tell the pictures apart by their pixels.
void TstSwing::picturesDiffer() {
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

// The court loads each picture the match shows from its file: the swing's two and the rest picture, for
// each figure of both players.
void TstSwing::picturesShown_data() {
    QTest::addColumn<int>("player");
    QTest::newRow("player 1") << 1;
    QTest::newRow("player 2") << 2;
}

void TstSwing::picturesShown() {
    QFETCH(int, player);
    Game g;
    setUpStrokes(played(), 0);
    courtWindow().keyTyped(keyOf(player));
    QCOMPARE(shownPhase(player), 1);
    courtWindow().timerTick();
    QCOMPARE(shownPhase(player), 2);
    courtWindow().timerTick();
    QCOMPARE(shownPhase(player), 0);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// A step that fails on the court: one error box that says why, and each figure keeps the picture it had.
// Player 1 strikes, and the ticks follow.
void TstSwing::failedStepShown_data() {
    QTest::addColumn<QString>("missing");  // the picture file removed
    QTest::addColumn<bool>("delayValid");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("main");  // what player 1's figures show after
    QTest::addColumn<QString>("twin");
    QTest::newRow("swing picture at the key")
        << "p1right1" << true << 0 << "Cannot open file image/p1right1.bmp."
        << "p1left1"
        << ":/figures/pp1.bmp";
    QTest::newRow("swing picture at a tick")
        << "p1left2" << true << 1 << "Cannot open file image/p1left2.bmp."
        << "p1left1"
        << "p1right1";
    QTest::newRow("rest picture at the swing's end")
        << "p1left" << true << 2 << "Cannot open file image/p1left.bmp."
        << "p1left2"
        << "p1right2";
    QTest::newRow("a delay that is no integer") << "" << false << 1 << "'0' is not a valid integer value."
                                                << "p1left1"
                                                << "p1right1";
}

void TstSwing::failedStepShown() {
    QFETCH(QString, missing);
    QFETCH(bool, delayValid);
    QFETCH(int, ticks);
    QFETCH(QString, main);
    QFETCH(QString, twin);
    Game g;
    if (!missing.isEmpty()) QVERIFY(QFile::remove(g.dir.file("image/" + missing + ".bmp")));
    setUpStrokes(played(), 0);
    played().animDelayValid = delayValid;
    courtWindow().keyTyped(kKey1);
    for (int i = 0; i < ticks; ++i) courtWindow().timerTick();
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QTEST(g.boxes.boxes[0].text, "box");
    QVERIFY(courtWindow().figureImage(FigureLook::P1) == pictureFile(main));
    QVERIFY(courtWindow().figureImage(FigureLook::PP1) == pictureFile(twin));
    // The next tick does not try the failed picture again; a delay that is no integer fails every tick.
    courtWindow().timerTick();
    QCOMPARE(g.boxes.boxes.size(), delayValid ? 1 : 2);
}

// A swing picture's file between two strokes, at 1x and on a larger court: the same bytes show the very
// picture decoded at the first stroke, new bytes their own picture, and a file removed or broken fails the
// second stroke with its box while the figure keeps its rest picture.
void TstSwing::fileBetweenStrokes_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("box");  // how it starts; none when empty
    QTest::newRow("the same bytes") << "same" << 1.0 << "";
    QTest::newRow("the same bytes, larger court") << "same" << 2.0 << "";
    QTest::newRow("new bytes") << "new" << 1.0 << "";
    QTest::newRow("new bytes, larger court") << "new" << 2.0 << "";
    QTest::newRow("removed") << "removed" << 1.0 << "Cannot open file ";
    QTest::newRow("broken, larger court") << "broken" << 2.0 << "Bitmap image is not valid: ";
}

void TstSwing::fileBetweenStrokes() {
    QFETCH(QString, change);
    QFETCH(qreal, scale);
    QFETCH(QString, box);
    Game g;
    if (scale != 1) courtWindow().placeAt({scale, QRect(QPoint(0, 0), court::kCourtSize * scale)});
    setUpStrokes(played(), 0);
    const Side &side = played().sides[0];
    const FigurePicture &fig = side.racketRight.Visible ? side.racketRight : side.racketLeft;
    const Stems st = stemsOf(1);
    const QString stem = fig.Picture.figure() == st.main ? st.mainStem : st.twinStem;
    const QString file = FigureLook::file(fig.Picture.figure(), FigureLook::Swing1);
    courtWindow().keyTyped(kKey1);
    const qint64 firstStroke = courtWindow().figureImage(fig.Picture.figure()).cacheKey();
    QVERIFY(drawnAs(fig, pictureFile(stem + "1")));
    courtWindow().timerTick();
    courtWindow().timerTick();
    QCOMPARE(shownPhase(1), 0);
    QVERIFY(drawnAs(fig, pictureFile(stem)));

    QImage expected = pictureFile(stem + "1");
    if (change == "same") {
        writeBytes(g.dir.file(file), g.dir.read(file));
    } else if (change == "new") {
        writeBytes(g.dir.file(file), g.dir.read("image/p2right1.bmp"));
        expected = pictureFile("p2right1");
    } else {
        if (change == "removed")
            QVERIFY(QFile::remove(g.dir.file(file)));
        else
            writeBytes(g.dir.file(file), "BM this is no bitmap at all");
        expected = pictureFile(stem);
    }
    courtWindow().keyTyped(kKey1);
    if (box.isEmpty()) {
        QVERIFY(g.boxes.boxes.isEmpty());
    } else {
        QCOMPARE(g.boxes.boxes.size(), 1);
        QVERIFY2(g.boxes.boxes[0].text.startsWith(box + file), qPrintable(g.boxes.boxes[0].text));
    }
    QCOMPARE(courtWindow().figureImage(fig.Picture.figure()), expected);
    if (change == "same") QCOMPARE(courtWindow().figureImage(fig.Picture.figure()).cacheKey(), firstStroke);
    QVERIFY(fig.Visible);
    QVERIFY(drawnAs(fig, expected));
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
        return State{played().ball.Left, played().ball.Top, played().sides[1].racketRight.Left,
                     played().sides[0].points + played().sides[1].points};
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
    courtWindow().keyTyped(kKey1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, platform::BoxKind::Error);
    QVERIFY(atOpen == atClose);
    QVERIFY(courtWindow().timer.isRunning());
    QVERIFY(QTest::qWaitFor([&] { return played().ball.Top < atClose.top; }, 5000));
}

QTEST_MAIN(TstSwing)
#include "tst_swing.moc"
