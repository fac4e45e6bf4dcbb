// Two network matches in one process, each with its own real session, the guest's calling the host through
// a relay on the loopback address that the test can cut: Escape on one side pauses both, play goes on only
// once both have pressed «Продолжить» and then after the lead of two seconds counted in ticks; a partner
// that falls silent ends the match with «Соединение потеряно» and the title; two games that differ end
// with the mismatch box, and both keep their replays. The test runs both sides' timers itself.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "tests/fixture.h"
#include "tests/netpair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using netpair::Pair;

const QString kLost = QStringLiteral("Соединение потеряно");
const QString kDiffer = QStringLiteral("Игры разошлись: матч остановлен.");
const QString kWaiting = QStringLiteral("Ждём второго игрока…");

// Whether a label on the court shows this text.
bool courtShows(const QString &text) {
    for (const QLabel *label : courtWindow().findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text) return true;
    return false;
}

int replaysKept() {
    return int(QDir(QStringLiteral("replays")).entryList({QStringLiteral("*.zrp")}, QDir::Files).size());
}

}  // namespace

class TestNetPause : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void pauseWaitsForBothThenLeads();
    void silentPartnerIsLost();
    void differingGamesStopWithTheirReplays();
};

void TestNetPause::pauseWaitsForBothThenLeads() {
    Game game;
    Pair p;
    QVERIFY(p.connect());
    p.start();
    // The lead of two seconds is a whole number of ticks: 134 of 15 ms.
    QCOMPARE(netplay::kLeadTicks, 134);
    QVERIFY(p.tickUntil([&p] { return p.host->rollback().confirmedTicks() >= 40; }, 5000));

    // Escape on the guest's side pauses both: each sees the title with «Продолжить».
    p.guest->keyTyped(27);
    QVERIFY(p.guest->paused());
    QVERIFY(p.tickUntil([&p] { return p.host->paused(); }, 3000));
    QVERIFY(title().isVisible() && !courtWindow().isVisible());
    QVERIFY(title().resumeButton->isEnabled());
    const std::uint32_t hostAt = p.host->rollback().tick(), guestAt = p.guest->rollback().tick();

    // The host goes on alone: it waits for the guest and says so; nothing runs meanwhile.
    p.host->resume();
    QVERIFY(p.host->waitingForPartner());
    QVERIFY(courtWindow().isVisible());
    QVERIFY(courtShows(kWaiting));
    for (int i = 0; i < 40; ++i) p.tick();
    QVERIFY(p.host->paused() && p.guest->paused());
    QCOMPARE(p.host->rollback().tick(), hostAt);
    QCOMPARE(p.guest->rollback().tick(), guestAt);

    // The guest presses «Продолжить» on its title: both lead for two seconds of ticks, then play on.
    title().resumeButton->click();
    QVERIFY(!p.guest->paused());
    QElapsedTimer clock;
    clock.start();
    while (p.host->paused() && clock.elapsed() < 3000) {
        courtWindow().local().setInterval(0);
        QTest::qWait(5);
    }
    QVERIFY(!p.host->paused());
    QVERIFY(!courtShows(kWaiting));
    for (int i = 0; i < netplay::kLeadTicks; ++i) p.tick();
    QCOMPARE(p.host->rollback().tick(), hostAt);
    QCOMPARE(p.guest->rollback().tick(), guestAt);
    // Then play goes on; a side may hold a tick or two more while its partner's keys are on their way.
    QVERIFY(p.tickUntil(
        [&] { return p.host->rollback().tick() > hostAt && p.guest->rollback().tick() > guestAt; }, 3000));
    // And the two still agree as they go on.
    const std::uint64_t compared = p.host->rollback().stats().checksumsCompared;
    QVERIFY(p.tickUntil([&] { return p.host->rollback().stats().checksumsCompared >= compared + 2; }, 5000));
    QVERIFY(!p.host->rollback().mismatch() && !p.guest->rollback().mismatch());
    QVERIFY(game.boxes.boxes.isEmpty());
}

void TestNetPause::silentPartnerIsLost() {
    Game game;
    Pair p;
    QVERIFY(p.connect());
    p.start();
    QVERIFY(p.tickUntil([&p] { return p.host->rollback().confirmedTicks() >= 40; }, 5000));
    // Nothing passes either way any more: each side hears its partner fall silent.
    p.relay->cut = true;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(p.tickUntil([&game] { return game.boxes.boxes.size() >= 2; }, 6000));
    // Not before the three seconds of silence, as ENet counts them: from the oldest packet still unanswered,
    // which may have left up to one of its pings (250 ms) before the cut.
    QVERIFY2(clock.elapsed() >= net::kSilenceLimitMs - 250, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(game.boxes.texts(), QStringList({kLost, kLost}));
    QVERIFY(title().isVisible() && !courtWindow().isVisible());
    QVERIFY(!title().resumeButton->isEnabled());
    QVERIFY(courtWindow().playsLocal());
    QTRY_VERIFY_WITH_TIMEOUT(!p.host && !p.guest, 3000);
    QCOMPARE(replaysKept(), 2);
}

void TestNetPause::differingGamesStopWithTheirReplays() {
    Game game;
    Pair p;
    QVERIFY(p.connect());
    // The guest starts from another swing delay than the host's: the first checksums differ.
    net::Agreement other = p.guestSession->agreement();
    other.swingDelay = std::uint8_t(other.swingDelay + 1);
    p.start(other);
    QVERIFY(p.tickUntil([&game] { return game.boxes.boxes.size() >= 2; }, 5000));
    QCOMPARE(game.boxes.texts(), QStringList({kDiffer, kDiffer}));
    QVERIFY(title().isVisible() && !courtWindow().isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!p.host && !p.guest, 5000);
    // Both sides' records are kept, to show where the two went apart.
    QCOMPARE(replaysKept(), 2);
}

QTEST_MAIN(TestNetPause)
#include "tst_net_pause.moc"
