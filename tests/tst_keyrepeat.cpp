// Held keys: each repeats on its own with the desktop's delay and interval, the system's own repeats are
// dropped, a released key stops at once, and losing the focus lets every key go. Driven by synthetic key
// events and a fake clock that the test moves one millisecond at a time, firing what is due as the timer
// would.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "platform/input/keyinput.h"
#include "platform/input/keyrepeat.h"
#include "tests/fixture.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>

using platform::AnsiChar;
using platform::RepeatFigures;

namespace {

RepeatFigures figures(int delay, int interval) {
    RepeatFigures f;
    f.delayMs = delay;
    f.intervalMs = interval;
    return f;
}

// A repeat engine on a fake clock, recording what it delivers.
struct Bench {
    std::int64_t now = 0;
    QByteArray delivered;
    std::function<void(AnsiChar)> onDeliver;
    platform::KeyRepeat repeat{[this](AnsiChar c) {
                                   delivered += char(c);
                                   if (onDeliver) onDeliver(c);
                               },
                               [this] { return now; }};
    // Moves the clock to `to`, firing at every millisecond.
    void runTo(std::int64_t to) {
        while (now < to) {
            ++now;
            repeat.fire();
        }
    }
};

// How many characters a key held alone for `held` ms gives: the press, then the repeats.
int expectedCount(int held, int delay, int interval) {
    return held < delay ? 1 : 2 + (held - delay) / interval;
}

// X keycodes of the keys the players hold: ↑ for player 1, S for player 2.
constexpr quint32 kUpKeycode = 111;
constexpr quint32 kSKeycode = 39;

QKeyEvent keyEvent(QEvent::Type type, int key, quint32 keycode, const QString &text,
                   bool autoRepeat = false) {
    return QKeyEvent(type, key, Qt::NoModifier, keycode, 0, 0, text, autoRepeat);
}

void send(QWidget *w, QKeyEvent event) {
    QCoreApplication::sendEvent(w, &event);
}

}  // namespace

class TstKeyRepeat : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void oneKey_data();
    void oneKey();
    void keysHeldTogether();
    void lateTimerDropsRepeats();
    void deliveryThatLetsEveryKeyGo();
    void systemRepeatsDropped();
    void withoutFiguresTheSystemRepeats();
    void focusLetsEveryKeyGo();
    void bothPlayersOnTheCourt();
    void escapeLetsGo();
};

// The delay and interval are the figures given, not constants; a key that does not repeat, or repeating
// switched off, gives its press alone.
void TstKeyRepeat::oneKey_data() {
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("count");
    for (const auto &[delay, interval] : {std::pair{660, 40}, {250, 33}, {500, 10}})
        for (int held : {delay - 1, delay, delay + interval - 1, delay + interval, 1500})
            QTest::addRow("%d/%d, held %d", delay, interval, held)
                << delay << interval << true << true << held << expectedCount(held, delay, interval);
    QTest::newRow("a key that does not repeat") << 660 << 40 << true << false << 1500 << 1;
    QTest::newRow("repeating off") << 660 << 40 << false << true << 1500 << 1;
}

void TstKeyRepeat::oneKey() {
    QFETCH(int, delay);
    QFETCH(int, interval);
    QFETCH(bool, on);
    QFETCH(bool, repeats);
    QFETCH(int, held);
    Bench b;
    RepeatFigures f = figures(delay, interval);
    f.on = on;
    b.repeat.setFigures(f);
    b.repeat.press(1, 'a', repeats);
    QCOMPARE(b.delivered, QByteArray("a"));
    b.runTo(held);
    b.repeat.release(1);
    QTEST(int(b.delivered.size()), "count");
    QVERIFY(!b.repeat.timerRunning());
    b.runTo(held + 2000);
    QTEST(int(b.delivered.size()), "count");
}

// Two keys held at once each repeat as if held alone, in their own phase; releasing one stops it at once
// and leaves the other going.
void TstKeyRepeat::keysHeldTogether() {
    Bench b;
    b.repeat.setFigures(figures(660, 40));
    b.repeat.press(1, 'u');
    b.runTo(137);
    b.repeat.press(2, 's');
    QVERIFY(b.repeat.timerRunning());
    b.runTo(1200);
    b.repeat.release(1);
    b.runTo(1637);
    b.repeat.release(2);
    QCOMPARE(int(b.delivered.count('u')), expectedCount(1200, 660, 40));
    QCOMPARE(int(b.delivered.count('s')), expectedCount(1500, 660, 40));
    QVERIFY(!b.repeat.timerRunning());
    // A key pressed again while held (the system's repeat of it) changes nothing.
    b.delivered.clear();
    b.repeat.press(3, 'x');
    b.runTo(1637 + 300);
    b.repeat.press(3, 'x');
    b.runTo(1637 + 660);
    QCOMPARE(b.delivered, QByteArray("xx"));
}

// A timer that comes late (a busy moment) gives one repeat per key, not the missed ones in a burst.
void TstKeyRepeat::lateTimerDropsRepeats() {
    Bench b;
    b.repeat.setFigures(figures(500, 40));
    b.repeat.press(1, 'a');
    b.repeat.press(2, 'b');
    b.now = 500 + 10 * 40;
    b.repeat.fire();
    QCOMPARE(b.delivered, QByteArray("abab"));
    b.runTo(b.now + 39);
    QCOMPARE(b.delivered, QByteArray("abab"));
    b.runTo(b.now + 1);
    QCOMPARE(b.delivered, QByteArray("ababab"));
}

// A character that hides the court (Escape) lets every key go while the repeats are being delivered: the
// keys after it get nothing more.
void TstKeyRepeat::deliveryThatLetsEveryKeyGo() {
    Bench b;
    b.repeat.setFigures(figures(100, 20));
    bool armed = false;
    b.onDeliver = [&](AnsiChar c) {
        if (armed && c == 27) b.repeat.releaseAll();
    };
    b.repeat.press(1, 'a');
    b.repeat.press(2, 27);
    b.repeat.press(3, 'b');
    armed = true;
    b.runTo(300);
    QCOMPARE(b.delivered, QByteArray("a\x1b"
                                     "b"
                                     "a\x1b"));
    QVERIFY(!b.repeat.timerRunning());
    // Pressed at the very moment, a key that lets go is not held afterwards.
    b.repeat.press(4, 27);
    QVERIFY(!b.repeat.isHeld(4));
}

// With the system's figures known, its own repeats (flagged, or as presses of a held key) are dropped and
// only a real release lets go.
void TstKeyRepeat::systemRepeatsDropped() {
    Bench b;
    platform::KeyInput input([&](AnsiChar c) { b.delivered += char(c); }, [](AnsiChar) { return false; });
    input.setSources(
        {[] { return nullptr; }, [] { return figures(500, 50); }, [] { return 0; }, [](bool) {}});
    input.repeat().setClock([&] { return b.now; });
    const auto press = [&](bool autoRepeat) {
        input.keyPress(keyEvent(QEvent::KeyPress, Qt::Key_W, 25, "w", autoRepeat));
    };
    press(false);
    press(true);
    input.keyRelease(keyEvent(QEvent::KeyRelease, Qt::Key_W, 25, "w", true));
    press(true);
    press(false);
    QCOMPARE(b.delivered, QByteArray("w"));
    b.now = 500;
    input.repeat().fire();
    QCOMPARE(b.delivered, QByteArray("ww"));
    input.keyRelease(keyEvent(QEvent::KeyRelease, Qt::Key_W, 25, "w"));
    b.now = 5000;
    input.repeat().fire();
    QCOMPARE(b.delivered, QByteArray("ww"));
}

// Where the system does not say how it repeats, its own repeats come through as they always did.
void TstKeyRepeat::withoutFiguresTheSystemRepeats() {
    QByteArray delivered;
    platform::KeyInput input([&](AnsiChar c) { delivered += char(c); }, [](AnsiChar) { return false; });
    input.setSources({[] { return nullptr; }, [] { return std::nullopt; }, [] { return 0; },
                      [](bool) { QFAIL("marked"); }});
    input.focusIn();
    input.keyPress(keyEvent(QEvent::KeyPress, Qt::Key_W, 25, "w"));
    for (int i = 0; i < 3; ++i) input.keyPress(keyEvent(QEvent::KeyPress, Qt::Key_W, 25, "w", true));
    QCOMPARE(delivered, QByteArray("wwww"));
    QVERIFY(!input.repeat().timerRunning());
}

// Getting the keys reads the figures afresh and has the system mark its repeats; losing them lets every
// key go and stops the marking.
void TstKeyRepeat::focusLetsEveryKeyGo() {
    Bench b;
    QList<bool> marks;
    RepeatFigures current = figures(500, 50);
    platform::KeyInput input([&](AnsiChar c) { b.delivered += char(c); }, [](AnsiChar) { return false; });
    input.setSources(
        {[] { return nullptr; }, [&] { return current; }, [] { return 0; }, [&](bool on) { marks << on; }});
    input.repeat().setClock([&] { return b.now; });
    current = figures(200, 25);  // `xset r rate 200 40` while the court was away
    input.focusIn();
    QCOMPARE(marks, QList<bool>{true});
    input.keyPress(keyEvent(QEvent::KeyPress, Qt::Key_W, 25, "w"));
    input.keyPress(keyEvent(QEvent::KeyPress, Qt::Key_Up, kUpKeycode, ""));
    b.now = 200;
    input.repeat().fire();
    QCOMPARE(b.delivered, QByteArray("wHwH"));
    input.focusOut();
    QCOMPARE(marks, (QList<bool>{true, false}));
    QVERIFY(!input.repeat().timerRunning());
    b.now = 2000;
    input.repeat().fire();
    QCOMPARE(b.delivered, QByteArray("wHwH"));
    // The keys that were held are pressed anew once the focus is back.
    input.focusIn();
    input.keyPress(keyEvent(QEvent::KeyPress, Qt::Key_W, 25, "w"));
    QCOMPARE(b.delivered, QByteArray("wHwHw"));
}

// Player 1 holding ↑ and player 2 holding S on the court: both figures move as far as either alone;
// releasing one stops it at once; the focus going away stops the other.
void TstKeyRepeat::bothPlayersOnTheCourt() {
    Game g;
    std::int64_t now = 0;
    courtWindow().keyInput.setSources(
        {[] { return nullptr; }, [] { return figures(300, 50); }, [] { return 0; }, [](bool) {}});
    courtWindow().keyInput.repeat().setClock([&] { return now; });
    played().sides[0].keys.up = 'H';
    played().sides[1].keys.down = 's';
    played().sides[0].racketRight.Top = 584;
    played().sides[1].racketRight.Top = 24;
    const auto runTo = [&](int to) {
        while (now < to) {
            ++now;
            courtWindow().keyInput.repeat().fire();
        }
    };
    send(&courtWindow(), keyEvent(QEvent::KeyPress, Qt::Key_Up, kUpKeycode, ""));
    runTo(20);
    send(&courtWindow(), keyEvent(QEvent::KeyPress, Qt::Key_S, kSKeycode, "s"));
    runTo(420);
    send(&courtWindow(), keyEvent(QEvent::KeyRelease, Qt::Key_Up, kUpKeycode, ""));
    runTo(520);
    QCOMPARE(played().sides[0].racketRight.Top, 584 - 17 * expectedCount(420, 300, 50));
    QCOMPARE(played().sides[1].racketRight.Top, 24 + 17 * expectedCount(500, 300, 50));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&courtWindow(), &out);
    runTo(2000);
    QCOMPARE(played().sides[1].racketRight.Top, 24 + 17 * expectedCount(500, 300, 50));
    QVERIFY(!courtWindow().keyInput.repeat().timerRunning());
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Escape pauses while a key is held: the court goes, and the held key with it.
void TstKeyRepeat::escapeLetsGo() {
    Game g;
    std::int64_t now = 0;
    courtWindow().show();
    courtWindow().keyInput.setSources(
        {[] { return nullptr; }, [] { return figures(300, 50); }, [] { return 0; }, [](bool) {}});
    courtWindow().keyInput.repeat().setClock([&] { return now; });
    played().sides[1].keys.down = 's';
    send(&courtWindow(), keyEvent(QEvent::KeyPress, Qt::Key_S, kSKeycode, "s"));
    send(&courtWindow(), keyEvent(QEvent::KeyPress, Qt::Key_Escape, 9, "\x1b"));
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(title().isVisible());
    QVERIFY(!courtWindow().keyInput.repeat().timerRunning());
    now = 5000;
    courtWindow().keyInput.repeat().fire();
    QCOMPARE(played().sides[1].racketRight.Top, 24 + 17);
}

QTEST_MAIN(TstKeyRepeat)
#include "tst_keyrepeat.moc"
