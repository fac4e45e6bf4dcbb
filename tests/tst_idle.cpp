// The court timer's sleep: while the court is hidden and nothing can move, its timer sleeps, and waking
// makes the skipped ticks' swing pacing up, so the match goes on exactly where the ticks would have left it.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "platform/core/timer.h"
#include "tests/fixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace {

// The court as at start-up after its first tick: hidden, nothing moving, the twins beside the figures.
void settle() {
    courtWindow().timerTick();
    QVERIFY(courtWindow().timer.isSleeping());
}

}  // namespace

class IdleTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void sleepsOnlyWhileNothingCanMove_data();
    void sleepsOnlyWhileNothingCanMove();
    void skippedTicksPaceTheSwingsAsTicks_data();
    void skippedTicksPaceTheSwingsAsTicks();
    void hiddenMatchGoesOn();
    void timerCountsTheTicksItSlept();
};

void IdleTest::sleepsOnlyWhileNothingCanMove_data() {
    QTest::addColumn<std::function<void()>>("change");
    QTest::addColumn<bool>("sleeps");
    QTest::newRow("at rest") << std::function<void()>([] {}) << true;
    QTest::newRow("ball flying") << std::function<void()>([] { played().ballDY = -12; }) << false;
    QTest::newRow("ball sideways") << std::function<void()>([] { played().ballDX = 4; }) << false;
    QTest::newRow("spin") << std::function<void()>([] { played().spin = 3; }) << false;
    QTest::newRow("player 1 walking") << std::function<void()>([] { played().sides[0].dx = -10; }) << false;
    QTest::newRow("player 2 walking") << std::function<void()>([] { played().sides[1].dx = 10; }) << false;
    QTest::newRow("bot") << std::function<void()>([] { played().bot = true; }) << false;
    QTest::newRow("swing") << std::function<void()>([] {
        played().animDelay = 5;
        played().sides[1].swing = 1;
    }) << false;
    QTest::newRow("ball left of the figures")
        << std::function<void()>([] { played().ball.Left = 100; }) << true;
    QTest::newRow("court shown") << std::function<void()>([] { courtWindow().show(); }) << false;
}

// A tick that leaves something able to move keeps the timer awake; one that leaves all at rest puts it to
// sleep, still running with its interval of 1 ms.
void IdleTest::sleepsOnlyWhileNothingCanMove() {
    QFETCH(std::function<void()>, change);
    QFETCH(bool, sleeps);
    Game g;
    settle();
    change();
    courtWindow().timerTick();
    // A figure may have turned towards the ball; from then on nothing changes.
    courtWindow().timerTick();
    QCOMPARE(courtWindow().timer.isSleeping(), sleeps);
    QVERIFY(courtWindow().timer.isRunning());
    QCOMPARE(courtWindow().timer.Interval(), 1);
    courtWindow().hide();
}

void IdleTest::skippedTicksPaceTheSwingsAsTicks_data() {
    QTest::addColumn<QString>("delay");
    QTest::addColumn<int>("animTick");
    QTest::addColumn<int>("ticks");
    QTest::newRow("delay 0") << "0" << 0 << 7;
    QTest::newRow("delay 1") << "1" << 0 << 3;
    QTest::newRow("delay 2, odd") << "2" << 1 << 5;
    QTest::newRow("delay 3, one tick") << "3" << 2 << 1;
    QTest::newRow("delay 3, many") << "3" << 0 << 1000;
    QTest::newRow("count above a new delay") << "4" << 9 << 6;
    QTest::newRow("delay 10") << "10" << 3 << 12345;
    QTest::newRow("negative delay") << "-2" << 1 << 4;
}

// Waking makes up the skipped ticks exactly as that many ticks would have counted.
void IdleTest::skippedTicksPaceTheSwingsAsTicks() {
    QFETCH(QString, delay);
    QFETCH(int, animTick);
    QFETCH(int, ticks);
    Game g;
    settle();
    played().animDelay = delay.toInt();
    played().animTick = animTick;
    for (int i = 0; i < ticks; ++i) courtWindow().timerTick();
    const int ticked = played().animTick;
    played().animTick = animTick;
    courtWindow().catchUpTicks(ticks);
    QCOMPARE(played().animTick, ticked);
}

// A match whose court was closed by the window manager is not paused: its ticks go on, hidden.
void IdleTest::hiddenMatchGoesOn() {
    Game g;
    courtWindow().show();
    played().ball.Top = 300;
    played().ballDY = -2;
    courtWindow().close();
    QVERIFY(title().isVisible());
    QVERIFY(QTest::qWaitFor([] { return played().ball.Top <= 290; }, 5000));
    QVERIFY(!courtWindow().timer.isSleeping());
}

// The timer hands over the ticks that fell due while it slept, and then fires again.
void IdleTest::timerCountsTheTicksItSlept() {
    int fired = 0;
    QElapsedTimer sinceTick;
    platform::Timer t(
        [&] {
            ++fired;
            sinceTick.start();
        },
        1);
    QVERIFY(QTest::qWaitFor([&] { return fired >= 2; }, 5000));
    qint64 missed = -1;
    t.sleep([&](qint64 n) { missed = n; });
    QVERIFY(t.isRunning());
    QTest::qWait(20 * platform::kTickPeriodMs);
    QCOMPARE(fired, 2);
    const qint64 slept = sinceTick.elapsed();
    t.wake();
    QVERIFY(!t.isSleeping());
    QVERIFY(missed >= slept / platform::kTickPeriodMs - 1);
    QVERIFY(missed <= slept / platform::kTickPeriodMs + 1);
    QVERIFY(QTest::qWaitFor([&] { return fired >= 4; }, 5000));
}

QTEST_MAIN(IdleTest)
#include "tst_idle.moc"
