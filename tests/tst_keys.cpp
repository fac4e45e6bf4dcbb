// The keys on the value: the order of the binding tests, the jumps, the reach, the hit zones of both
// players, the mirror stroke, the serve, the bot's match and the pause, with the sounds and the pause's
// events they make. On the windows: the sound a stroke plays, the pause, and the way real key presses
// become characters.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "platform/core/random.h"
#include "tests/fixture.h"
#include "tests/rulesfixture.h"

#include <QHash>
#include <QKeyEvent>
#include <QTest>

using platform::AnsiChar;
using Kind = MatchEventKind;

namespace {

AnsiChar cp1251(const char *utf8) {
    return *platform::charToCp1251(QString::fromUtf8(utf8)[0]);
}

// The bindings by short name, so that a table row can bind one character to several of them.
AnsiChar *bindingNamed(Match &m, const QString &name) {
    static const QStringList roles{"up",  "down",   "left",     "right",    "stop",
                                   "hit", "mirror", "spinLeft", "spinRight"};
    const int side = name.endsWith(u'1') ? 0 : name.endsWith(u'2') ? 1 : -1;
    const qsizetype role = roles.indexOf(name.chopped(1));
    if (side < 0 || role < 0) return nullptr;
    SideKeys &k = m.sides[std::size_t(side)].keys;
    AnsiChar *keys[] = {&k.up,  &k.down,   &k.left,     &k.right,    &k.stop,
                        &k.hit, &k.mirror, &k.spinLeft, &k.spinRight};
    return keys[role];
}

void bind(Match &m, const QString &names, AnsiChar c) {
    for (const QString &name : names.split(u'+')) {
        AnsiChar *key = bindingNamed(m, name);
        QVERIFY2(key, qPrintable(name));
        *key = c;
    }
}

const QStringList kPlayer2Bindings{"up2",  "down2",   "left2",     "right2",    "stop2",
                                   "hit2", "mirror2", "spinLeft2", "spinRight2"};

// Puts the ball in reach of the player's figure, its centre at d pixels from the figure's left edge.
void ballAt(Match &m, int player, int d, int above = 0) {
    const FigurePicture &fig = figureOf(m, player);
    m.ball.Left = fig.Left + d - 6;
    m.ball.Top = fig.Top + above;
}

// Steps the key handler must keep when it does not play the ball.
constexpr int kDX = 7, kDY = 3;

// The sounds a step made, and the one sound of a stroke by the player: a hit or a miss, its file numbered
// one above the number drawn.
QList<MatchEvent> sounds(const RecordingOutside &out) {
    return out.of(Kind::Sound);
}
QList<MatchEvent> strokeSound(const Match &m, int player, bool hit) {
    return {{Kind::Sound, std::uint8_t(player), std::uint8_t(hit), m.soundNo + 1}};
}

enum Stroke { Normal, SpinLeft, SpinRight, Mirror };
const char *const kStrokeKey[] = {"hit", "spinLeft", "spinRight", "mirror"};
constexpr int kSpinOf[] = {0, -3, 3, 0};

// The rows of the hit-zone table: d from, d to, ballDX, and ballDY for player 1.
struct Zone {
    int from, to, dx, dy;
};
constexpr Zone kZones[] = {{1, 1, -15, -8},   {2, 11, -6, -9},  {12, 21, -5, -10},
                           {22, 32, -4, -10}, {33, 33, 0, -12}, {34, 44, 4, -10},
                           {45, 54, 5, -10},  {55, 64, 6, -9},  {65, 65, 15, -8}};

// A settings file of the defaults with some lines replaced (numbered from 1).
QStringList settingsWith(const QHash<int, QString> &lines) {
    QStringList s = defaultSettings();
    for (auto it = lines.begin(); it != lines.end(); ++it) s[it.key() - 1] = it.value();
    return s;
}

void sendKey(int key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, mods, text, repeat);
    QCoreApplication::sendEvent(&courtWindow(), &event);
}

}  // namespace

class TstKeys : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The value.
    void movementOrder_data();
    void movementOrder();
    void strokeOrder_data();
    void strokeOrder();
    void exactCharacters_data();
    void exactCharacters();
    void jumps_data();
    void jumps();
    void reach_data();
    void reach();
    void hitZones_data();
    void hitZones();
    void mirror_data();
    void mirror();
    void spinKeptOutOfReach_data();
    void spinKeptOutOfReach();
    void serve_data();
    void serve();
    void botMakesPlayer2KeysDead();
    void escapePausesAndBindingsGoOn();
    // The windows.
    void strokeSounds_data();
    void strokeSounds();
    void escapeOnTheCourt();
    void realKeys_data();
    void realKeys();
    void autoRepeat_data();
    void autoRepeat();
    void noCharacter_data();
    void noCharacter();
    void cyrillicBinding();
};

// Horizontal keys set steps only, vertical keys jump at once; one character bound several times does all of
// it, the later test winning. None of it is told outside.
void TstKeys::movementOrder_data() {
    QTest::addColumn<QString>("bindings");
    QTest::addColumn<int>("p1DX");
    QTest::addColumn<int>("p2DX");
    QTest::addColumn<int>("p1Top");
    QTest::addColumn<int>("p2Top");
    QTest::newRow("right1") << "right1" << 10 << 5 << 400 << 100;
    QTest::newRow("left1") << "left1" << -10 << 5 << 400 << 100;
    QTest::newRow("stop1") << "stop1" << 0 << 5 << 400 << 100;
    QTest::newRow("left1 and right1") << "right1+left1" << -10 << 5 << 400 << 100;
    QTest::newRow("right1 and stop1") << "right1+stop1" << 0 << 5 << 400 << 100;
    QTest::newRow("up1") << "up1" << 5 << 5 << 383 << 100;
    QTest::newRow("down1") << "down1" << 5 << 5 << 417 << 100;
    QTest::newRow("up1 and down1") << "up1+down1" << 5 << 5 << 400 << 100;
    QTest::newRow("right2") << "right2" << 5 << 10 << 400 << 100;
    QTest::newRow("left2") << "left2" << 5 << -10 << 400 << 100;
    QTest::newRow("stop2") << "stop2" << 5 << 0 << 400 << 100;
    QTest::newRow("left2 and right2") << "right2+left2" << 5 << -10 << 400 << 100;
    QTest::newRow("up2") << "up2" << 5 << 5 << 400 << 83;
    QTest::newRow("down2") << "down2" << 5 << 5 << 400 << 117;
    QTest::newRow("up2 and down2") << "up2+down2" << 5 << 5 << 400 << 100;
    QTest::newRow("right1 and left2") << "right1+left2" << 10 << -10 << 400 << 100;
}

void TstKeys::movementOrder() {
    QFETCH(QString, bindings);
    Match m;
    bind(m, bindings, 'x');
    m.sides[0].dx = 5;
    m.sides[1].dx = 5;
    m.sides[0].racketRight.Top = 400;
    m.sides[1].racketRight.Top = 100;
    RecordingOutside out;
    rules::key(m, 'x', out);
    QTEST(m.sides[0].dx, "p1DX");
    QTEST(m.sides[1].dx, "p2DX");
    QTEST(m.sides[0].racketRight.Top, "p1Top");
    QTEST(m.sides[1].racketRight.Top, "p2Top");
    // Sideways the figures move only at the tick.
    QCOMPARE(m.sides[0].racketRight.Left, 230);
    QCOMPARE(m.sides[1].racketRight.Left, 230);
    QCOMPARE(out.events, QList<MatchEvent>{});
}

// Strokes of one character run in binding order: player 1's hit, spin left, spin right, mirror, then
// player 2's. The ball stands at d = 40 of the figure named by the row.
void TstKeys::strokeOrder_data() {
    QTest::addColumn<QString>("bindings");
    QTest::addColumn<int>("atPlayer");
    QTest::addColumn<int>("ballDX");
    QTest::addColumn<int>("ballDY");
    QTest::addColumn<int>("spin");
    QTest::addColumn<int>("swing1");
    QTest::addColumn<int>("swing2");
    QTest::newRow("hit1") << "hit1" << 1 << 4 << -10 << 0 << 1 << 0;
    QTest::newRow("hit1, then mirror1") << "mirror1+hit1" << 1 << -4 << 10 << 0 << 1 << 0;
    QTest::newRow("spin left, then spin right") << "spinRight1+spinLeft1" << 1 << 4 << -10 << 3 << 1 << 0;
    QTest::newRow("spin right, then mirror1") << "mirror1+spinRight1" << 1 << -4 << 10 << 0 << 1 << 0;
    QTest::newRow("both hit, ball at 1") << "hit1+hit2" << 1 << 4 << -10 << 0 << 1 << 1;
    QTest::newRow("both hit, ball at 2") << "hit1+hit2" << 2 << 4 << 10 << 0 << 1 << 1;
    QTest::newRow("hit2, then mirror2") << "mirror2+hit2" << 2 << -4 << -10 << 0 << 0 << 1;
    QTest::newRow("mirror1 misses, mirror2") << "mirror1+mirror2" << 2 << -kDX << -kDY << 0 << 1 << 1;
    QTest::newRow("hit1 at 1, then spin left 2 misses") << "hit1+spinLeft2" << 1 << 4 << -10 << 0 << 1 << 1;
}

void TstKeys::strokeOrder() {
    QFETCH(QString, bindings);
    QFETCH(int, atPlayer);
    Match m;
    bind(m, bindings, 'x');
    ballAt(m, atPlayer, 40);
    setFlight(m, kDX, kDY, 99);
    RecordingOutside out;
    rules::key(m, 'x', out);
    QTEST(m.ballDX, "ballDX");
    QTEST(m.ballDY, "ballDY");
    QTEST(m.spin, "spin");
    QTEST(m.sides[0].swing, "swing1");
    QTEST(m.sides[1].swing, "swing2");
    QVERIFY(!out.tellsABox());
}

// Characters are compared exactly: another case is another character.
void TstKeys::exactCharacters_data() {
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("acts");
    QTest::newRow("x, x") << int('x') << int('x') << true;
    QTest::newRow("x, X") << int('x') << int('X') << false;
    QTest::newRow("X, x") << int('X') << int('x') << false;
    QTest::newRow("ф, ф") << int(cp1251("ф")) << int(cp1251("ф")) << true;
    QTest::newRow("ф, Ф") << int(cp1251("ф")) << int(cp1251("Ф")) << false;
    QTest::newRow("H, h") << int('H') << int('h') << false;
}

void TstKeys::exactCharacters() {
    QFETCH(int, bound);
    QFETCH(int, typed);
    QFETCH(bool, acts);
    Match m;
    bind(m, "right1+hit1+left2", AnsiChar(bound));
    ballAt(m, 1, 33);
    RecordingOutside out;
    rules::key(m, AnsiChar(typed), out);
    QCOMPARE(m.sides[0].dx, acts ? 10 : 0);
    QCOMPARE(m.sides[1].dx, acts ? -10 : 0);
    QCOMPARE(m.sides[0].swing, acts ? 1 : 0);
    QCOMPARE(m.ballDY, acts ? -12 : 0);
    QCOMPARE(out.events.isEmpty(), !acts);
}

// The limits are tested before a jump, strictly, so a jump may overshoot by up to 16 px.
void TstKeys::jumps_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("1 up from 329") << "up1" << 329 << 312;
    QTest::newRow("1 up from 328") << "up1" << 328 << 328;
    QTest::newRow("1 up from 584") << "up1" << 584 << 567;
    QTest::newRow("1 down from 583") << "down1" << 583 << 600;
    QTest::newRow("1 down from 584") << "down1" << 584 << 584;
    QTest::newRow("1 down from 328") << "down1" << 328 << 345;
    QTest::newRow("2 down from 279") << "down2" << 279 << 296;
    QTest::newRow("2 down from 280") << "down2" << 280 << 280;
    QTest::newRow("2 up from 25") << "up2" << 25 << 8;
    QTest::newRow("2 up from 24") << "up2" << 24 << 24;
    QTest::newRow("2 up from 280") << "up2" << 280 << 263;
}

void TstKeys::jumps() {
    QFETCH(QString, key);
    QFETCH(int, from);
    Match m;
    bind(m, key, 'x');
    FigurePicture &fig = figureOf(m, key.endsWith(u'1') ? 1 : 2);
    fig.Top = from;
    RecordingOutside out;
    rules::key(m, 'x', out);
    QTEST(fig.Top, "to");
    QCOMPARE(fig.Left, 230);
}

// In reach means within 17 px of the striker's Top, both bounds included; out of reach the stroke plays the
// miss sound and changes nothing else.
void TstKeys::reach_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("above");
    QTest::addColumn<bool>("reached");
    for (int player : {1, 2})
        for (int above : {-18, -17, 0, 17, 18})
            QTest::addRow("player %d, ball %+d", player, above) << player << above << (qAbs(above) <= 17);
}

void TstKeys::reach() {
    QFETCH(int, player);
    QFETCH(int, above);
    QFETCH(bool, reached);
    Match m;
    m.soundOn = true;
    bind(m, player == 1 ? "hit1" : "hit2", 'x');
    ballAt(m, player, 33, above);
    setFlight(m, kDX, kDY, 3);
    RecordingOutside out;
    rules::key(m, 'x', out);
    QCOMPARE(sideOf(m, player).swing, 1);
    if (reached) {
        QCOMPARE(m.ballDX, 0);
        QCOMPARE(m.ballDY, player == 1 ? -12 : 12);
        QCOMPARE(m.spin, 0);
        QVERIFY(m.soundNo >= 1 && m.soundNo <= 4);
    } else {
        QCOMPARE(m.ballDX, kDX);
        QCOMPARE(m.ballDY, kDY);
        QCOMPARE(m.spin, 3);
        QVERIFY(m.soundNo >= 1 && m.soundNo <= 5);
    }
    QCOMPARE(sounds(out), strokeSound(m, player, reached));
    QVERIFY(!out.tellsABox());
}

// Every d from 0 to 66, for both players and the three strokes that use the table: the flight from the
// table's row (player 2's going down), the hit sound exactly on the figure, the stroke's spin always. One row
// of the table is one row here, tried at each of its d.
void TstKeys::hitZones_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("onFigure");
    QTest::addColumn<int>("ballDX");
    QTest::addColumn<int>("ballDY");
    for (int player : {1, 2}) {
        const int down = player == 1 ? 1 : -1;
        QTest::addRow("player %d, d 0, beside", player) << player << 0 << 0 << false << kDX << kDY;
        for (const Zone &z : kZones)
            QTest::addRow("player %d, d %d to %d", player, z.from, z.to)
                << player << z.from << z.to << true << z.dx << down * z.dy;
        QTest::addRow("player %d, d 66, beside", player) << player << 66 << 66 << false << kDX << kDY;
    }
}

void TstKeys::hitZones() {
    QFETCH(int, player);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, onFigure);
    QFETCH(int, ballDX);
    QFETCH(int, ballDY);
    Match m;
    m.soundOn = true;
    figureOf(m, player).Left = 100;
    for (int d = from; d <= to; ++d) {
        for (Stroke kind : {Normal, SpinLeft, SpinRight}) {
            const QString key = QString::fromLatin1(kStrokeKey[kind]) + QString::number(player);
            const QByteArray at = QStringLiteral("%1 at d %2").arg(key).arg(d).toLatin1();
            bind(m, key, 'x');
            ballAt(m, player, d);
            setFlight(m, kDX, kDY, 99);
            m.soundNo = 0;
            RecordingOutside out;
            rules::key(m, 'x', out);
            bind(m, key, 0);
            QVERIFY2(m.ballDX == ballDX, QByteArray(at + ": ballDX " + QByteArray::number(m.ballDX)));
            QVERIFY2(m.ballDY == ballDY, QByteArray(at + ": ballDY " + QByteArray::number(m.ballDY)));
            QVERIFY2(m.spin == kSpinOf[kind], QByteArray(at + ": spin " + QByteArray::number(m.spin)));
            // A hit draws a sound number of 1 to 4, and nothing sounds beside the figure.
            const QList<MatchEvent> want = onFigure ? strokeSound(m, player, true) : QList<MatchEvent>{};
            QVERIFY2(sounds(out) == want,
                     QByteArray(at + ": sounds " + QByteArray::number(sounds(out).size())));
            QVERIFY2(onFigure ? m.soundNo >= 1 && m.soundNo <= 4 : m.soundNo == 0,
                     QByteArray(at + ": sound number " + QByteArray::number(m.soundNo)));
            QVERIFY(!out.tellsABox());
        }
    }
}

// The mirror stroke reverses the flight only inside L + 2 to L + 64, and sounds on the whole figure.
void TstKeys::mirror_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("fromDX");
    QTest::addColumn<int>("fromDY");
    QTest::addColumn<int>("toDX");
    QTest::addColumn<int>("toDY");
    QTest::addColumn<bool>("sound");
    for (int player : {1, 2}) {
        const int dy = player == 1 ? 9 : -9;
        QTest::addRow("player %d, d 0", player) << player << 0 << -5 << dy << -5 << dy << false;
        QTest::addRow("player %d, d 1", player) << player << 1 << -5 << dy << -5 << dy << true;
        QTest::addRow("player %d, d 2", player) << player << 2 << -5 << dy << 5 << -dy << true;
        QTest::addRow("player %d, d 33", player) << player << 33 << -5 << dy << 5 << -dy << true;
        QTest::addRow("player %d, d 64", player) << player << 64 << -5 << dy << 5 << -dy << true;
        QTest::addRow("player %d, d 65", player) << player << 65 << -5 << dy << -5 << dy << true;
        QTest::addRow("player %d, d 66", player) << player << 66 << -5 << dy << -5 << dy << false;
        QTest::addRow("player %d, at rest", player) << player << 33 << 0 << 0 << 0 << 0 << true;
    }
}

void TstKeys::mirror() {
    QFETCH(int, player);
    QFETCH(int, d);
    QFETCH(bool, sound);
    QFETCH(int, fromDX);
    QFETCH(int, fromDY);
    Match m;
    m.soundOn = true;
    bind(m, player == 1 ? "mirror1" : "mirror2", 'x');
    ballAt(m, player, d);
    setFlight(m, fromDX, fromDY, -3);
    RecordingOutside out;
    rules::key(m, 'x', out);
    QTEST(m.ballDX, "toDX");
    QTEST(m.ballDY, "toDY");
    QCOMPARE(m.spin, 0);
    QCOMPARE(sounds(out), sound ? strokeSound(m, player, true) : QList<MatchEvent>{});
    QCOMPARE(sideOf(m, player).swing, 1);
}

// Out of reach no stroke touches the spin, nor the flight.
void TstKeys::spinKeptOutOfReach_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("spin");
    for (Stroke kind : {Normal, SpinLeft, SpinRight, Mirror})
        for (int spin : {-3, 3}) QTest::addRow("%s, spin %d", kStrokeKey[kind], spin) << int(kind) << spin;
}

void TstKeys::spinKeptOutOfReach() {
    QFETCH(int, kind);
    QFETCH(int, spin);
    Match m;
    bind(m, QString::fromLatin1(kStrokeKey[kind]) + u'1', 'x');
    ballAt(m, 1, 33, -18);
    setFlight(m, kDX, kDY, spin);
    RecordingOutside out;
    rules::key(m, 'x', out);
    QCOMPARE(m.spin, spin);
    QCOMPARE(m.ballDX, kDX);
    QCOMPARE(m.ballDY, kDY);
    QCOMPARE(m.sides[0].swing, 1);
}

// From the home and serve positions a normal stroke serves straight at 12 px per tick; a mirror stroke
// leaves the resting ball at rest.
void TstKeys::serve_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("ballDY");
    QTest::newRow("player 1 serves") << 1 << "hit1" << -12;
    QTest::newRow("player 2 serves") << 2 << "hit2" << 12;
    QTest::newRow("player 1 mirrors") << 1 << "mirror1" << 0;
    QTest::newRow("player 2 mirrors") << 2 << "mirror2" << 0;
}

void TstKeys::serve() {
    QFETCH(int, player);
    QFETCH(QString, key);
    Match m;
    bind(m, key, 'x');
    m.ball.Left = 257;
    m.ball.Top = kSideGeometry[player - 1].serveTop;
    QCOMPARE(m.ball.Top, player == 1 ? 568 : 40);
    RecordingOutside out;
    rules::key(m, 'x', out);
    QCOMPARE(m.ballDX, 0);
    QTEST(m.ballDY, "ballDY");
}

// Against the bot none of player 2's bindings does anything, while player 1's still do.
void TstKeys::botMakesPlayer2KeysDead() {
    Match m;
    m.bot = true;
    m.soundOn = true;
    for (int i = 0; i < kPlayer2Bindings.size(); ++i) bind(m, kPlayer2Bindings[i], AnsiChar('a' + i));
    m.sides[1].racketRight.Top = 100;
    m.sides[1].dx = 5;
    ballAt(m, 2, 33);
    setFlight(m, kDX, kDY, 3);
    RecordingOutside out;
    for (int i = 0; i < kPlayer2Bindings.size(); ++i) {
        rules::key(m, AnsiChar('a' + i), out);
        QCOMPARE(m.sides[1].dx, 5);
        QCOMPARE(m.sides[1].racketRight.Top, 100);
        QCOMPARE(m.sides[1].swing, 0);
        QCOMPARE(m.ballDX, kDX);
        QCOMPARE(m.ballDY, kDY);
        QCOMPARE(m.spin, 3);
    }
    QCOMPARE(out.events, QList<MatchEvent>{});

    // One character for both players: only player 1 moves and strikes, with every kind of stroke.
    bind(m, "right1+mirror1+spinLeft1+right2+mirror2", 'x');
    ballAt(m, 1, 40);
    setFlight(m, kDX, kDY, 0);
    rules::key(m, 'x', out);
    QCOMPARE(m.sides[0].dx, 10);
    QCOMPARE(m.sides[0].swing, 1);
    QCOMPARE(m.ballDX, -4);
    QCOMPARE(m.ballDY, 10);
    QCOMPARE(m.spin, 0);
    QCOMPARE(m.sides[1].dx, 5);
    QCOMPARE(m.sides[1].swing, 0);
    for (const MatchEvent &e : out.events) QVERIFY(e.kind != Kind::Sound || e.a == 1);

    // Two players again: the same keys work.
    m.bot = false;
    rules::key(m, 'x', out);
    QCOMPARE(m.sides[1].dx, 10);
    QCOMPARE(m.sides[1].swing, 1);
}

// Escape pauses: the timer stops, the title window shows, the court and the score panel hide, in that
// order; the same character is still tested against every binding.
void TstKeys::escapePausesAndBindingsGoOn() {
    Match m;
    bind(m, "right1+up2+hit2", 27);
    m.sides[1].racketRight.Top = 100;
    RecordingOutside out;
    rules::key(m, 27, out);
    QCOMPARE(out.events.mid(0, 4),
             (QList<MatchEvent>{
                 {Kind::Interval, 0, 0, 0}, {Kind::TitleShown}, {Kind::CourtHidden}, {Kind::PanelHidden}}));
    QCOMPARE(m.interval, 0);
    QCOMPARE(m.sides[0].dx, 10);
    QCOMPARE(m.sides[1].racketRight.Top, 83);
    QCOMPARE(m.sides[1].swing, 1);
    QVERIFY(!out.tellsABox());
}

// A stroke on the court plays its sound: a hit on the hit's player, a miss on the miss's, each read from
// its file.
void TstKeys::strokeSounds_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<bool>("reached");
    for (int player : {1, 2})
        for (bool reached : {true, false})
            QTest::addRow("player %d, %s", player, reached ? "hit" : "miss") << player << reached;
}

void TstKeys::strokeSounds() {
    QFETCH(int, player);
    QFETCH(bool, reached);
    Game g;
    played().soundOn = true;
    bind(played(), player == 1 ? "hit1" : "hit2", 'x');
    ballAt(played(), player, 33, reached ? 0 : 18);
    courtWindow().keyTyped('x');
    QCOMPARE(courtWindow().sounds.hit.hasSound(), reached);
    QCOMPARE(courtWindow().sounds.miss.hasSound(), !reached);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Escape on the shown court: the timer stops, the title window shows, the court and the score panel hide.
void TstKeys::escapeOnTheCourt() {
    Game g;
    panel().show();
    QVERIFY(courtWindow().isVisible());
    QVERIFY(!title().isVisible());
    courtWindow().local().setInterval(1);
    played().sides[0].keys.right = 27;
    QTest::keyClick(&courtWindow(), Qt::Key_Escape);
    QCOMPARE(courtWindow().timer.Interval(), 0);
    QVERIFY(title().isVisible());
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!panel().isVisible());
    QCOMPARE(played().sides[0].dx, 10);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Real key presses on the shown court with the shipped arrow bindings, the stop on Tab ("$") and the hit on
// Enter ("^"): the arrows type "H" "P" "K" "M", and Tab reaches the handler instead of moving the focus.
void TstKeys::realKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<char>("typed");  // a character typed as such, in place of the key
    QTest::addColumn<int>("p1DX");
    QTest::addColumn<int>("p1Top");
    QTest::addColumn<int>("swing1");
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << '\0' << 5 << 483 << 0;
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << '\0' << 5 << 517 << 0;
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << '\0' << -10 << 500 << 0;
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << '\0' << 10 << 500 << 0;
    QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << '\0' << 0 << 500 << 0;
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << '\0' << 0 << 500 << 0;
    QTest::newRow("enter") << int(Qt::Key_Return) << 0 << '\0' << 5 << 500 << 1;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << '\0' << 5 << 500 << 1;
    QTest::newRow("H typed") << 0 << 0 << 'H' << 5 << 483 << 0;
    QTest::newRow("h typed") << 0 << 0 << 'h' << 5 << 500 << 0;
}

void TstKeys::realKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(char, typed);
    Game g;
    g.dir.writeSettings(settingsWith({{8, "$"}, {9, "^"}}));
    courtWindow().show();
    QVERIFY(g.boxes.boxes.isEmpty());
    QCOMPARE(played().sides[0].keys.stop, AnsiChar(9));
    // With the focus on the court, as in play, so that a Tab that moved the focus would show.
    courtWindow().local().setInterval(0);
    QVERIFY(QTest::qWaitForWindowActive(&courtWindow()));
    QVERIFY(courtWindow().hasFocus());
    played().sides[0].dx = 5;
    played().sides[0].racketRight.Top = 500;
    if (typed)
        QTest::keyClick(&courtWindow(), typed);
    else
        QTest::keyClick(&courtWindow(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(played().sides[0].dx, "p1DX");
    QTEST(played().sides[0].racketRight.Top, "p1Top");
    QTEST(played().sides[0].swing, "swing1");
    QVERIFY(courtWindow().hasFocus());
}

// A held key gives one character per auto-repeat.
void TstKeys::autoRepeat_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("arrow") << int(Qt::Key_Up) << QString();
    QTest::newRow("letter") << int(Qt::Key_W) << QStringLiteral("w");
}

void TstKeys::autoRepeat() {
    QFETCH(int, key);
    QFETCH(QString, text);
    Game g;
    played().sides[0].keys.up = text.isEmpty() ? 'H' : AnsiChar(text[0].unicode());
    sendKey(key, text);
    for (int i = 0; i < 3; ++i) sendKey(key, text, Qt::NoModifier, true);
    QCOMPARE(played().sides[0].racketRight.Top, 584 - 4 * 17);
}

// A key that types nothing the code page has never reaches the handler, which would reseed first.
void TstKeys::noCharacter_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handled");
    QTest::newRow("shift") << int(Qt::Key_Shift) << QString() << false;
    QTest::newRow("F12") << int(Qt::Key_F12) << QString() << false;
    QTest::newRow("delete") << int(Qt::Key_Delete) << QStringLiteral("\x7f") << false;
    QTest::newRow("greek lambda") << 0x39b << QStringLiteral("λ") << false;
    QTest::newRow("chinese") << 0x4e2d << QStringLiteral("中") << false;
    QTest::newRow("a") << int(Qt::Key_A) << QStringLiteral("a") << true;
    QTest::newRow("euro sign") << int(Qt::Key_unknown) << QStringLiteral("€") << true;
}

void TstKeys::noCharacter() {
    QFETCH(int, key);
    QFETCH(QString, text);
    Game g;
    // No time of day in milliseconds is this large.
    platform::RandSeed = 0xFFFFFFFFu;
    sendKey(key, text);
    QTEST(platform::RandSeed != 0xFFFFFFFFu, "handled");
}

// Cyrillic letters typed on a Russian layout meet Cyrillic bindings from the settings file.
void TstKeys::cyrillicBinding() {
    Game g;
    g.dir.writeSettings(settingsWith({{9, QStringLiteral("ф")}, {7, QStringLiteral("Ж")}}));
    courtWindow().show();
    QCOMPARE(played().sides[0].keys.hit, cp1251("ф"));
    QTest::sendKeyEvent(QTest::Press, &courtWindow(), Qt::Key(0x424), QStringLiteral("ф"), Qt::NoModifier);
    QCOMPARE(played().sides[0].swing, 1);
    played().sides[0].dx = 5;
    QTest::sendKeyEvent(QTest::Press, &courtWindow(), Qt::Key(0x416), QStringLiteral("ж"), Qt::NoModifier);
    QCOMPARE(played().sides[0].dx, 5);
    QTest::sendKeyEvent(QTest::Press, &courtWindow(), Qt::Key(0x416), QStringLiteral("Ж"), Qt::ShiftModifier);
    QCOMPARE(played().sides[0].dx, 10);
}

QTEST_MAIN(TstKeys)
#include "tst_keys.moc"
