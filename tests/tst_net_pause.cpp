// Two network matches in one process, each with its own real session, the guest's calling the host through
// a relay on the loopback address that the test can cut: Escape on one side pauses both, play goes on only
// once both have pressed «Продолжить» and then after the lead of two seconds counted in ticks; a partner
// that falls silent ends the match with «Соединение потеряно» and the title; two games that differ end
// with the mismatch box, and both keep their replays. The test runs both sides' timers itself.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/netplay.h"
#include "net/session.h"
#include "tests/fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkDatagram>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <functional>

namespace {

// Passes datagrams between the guest and the host, until cut.
class Relay {
  public:
    explicit Relay(std::uint16_t hostPort) : hostPort_(hostPort) {
        socket_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket_.receiveDatagram();
                if (cut) continue;
                if (d.senderPort() == hostPort_) {
                    if (guestPort_ != 0) socket_.writeDatagram(d.data(), QHostAddress::LocalHost, guestPort_);
                } else {
                    guestPort_ = std::uint16_t(d.senderPort());
                    socket_.writeDatagram(d.data(), QHostAddress::LocalHost, hostPort_);
                }
            }
        });
    }
    std::uint16_t port() const { return socket_.localPort(); }
    bool cut = false;

  private:
    QUdpSocket socket_;
    std::uint16_t hostPort_;
    std::uint16_t guestPort_ = 0;
};

const QString kLost = QStringLiteral("Соединение потеряно");
const QString kDiffer = QStringLiteral("Игры разошлись: матч остановлен.");
const QString kWaiting = QStringLiteral("Ждём второго игрока…");

// A host and a guest agreed through the relay, each driving its own network match.
struct Pair {
    std::unique_ptr<net::Session> hostSession, guestSession;
    std::unique_ptr<Relay> relay;
    QPointer<netplay::NetMatch> host, guest;

    // A match still under way goes with the test, before its windows do.
    ~Pair() {
        delete host.data();
        delete guest.data();
    }

    bool connect() {
        QString error;
        hostSession = net::Session::host(0, 4271, {"Host", net::Court::Sand, 2, 0}, &error);
        if (!hostSession) return false;
        relay = std::make_unique<Relay>(hostSession->port());
        guestSession = net::Session::join(QStringLiteral("127.0.0.1"), relay->port(), 4271, "Guest", &error);
        if (!guestSession) return false;
        QSignalSpy hostIn(hostSession.get(), &net::Session::established);
        QSignalSpy guestIn(guestSession.get(), &net::Session::established);
        QElapsedTimer clock;
        clock.start();
        while ((hostIn.isEmpty() || guestIn.isEmpty()) && clock.elapsed() < 5000) QTest::qWait(5);
        return !hostIn.isEmpty() && !guestIn.isEmpty();
    }
    // Both matches, the guest's on these terms (its own by default).
    void start(std::optional<net::Agreement> guestTerms = std::nullopt) {
        const net::Agreement h = hostSession->agreement();
        const net::Agreement g = guestTerms.value_or(guestSession->agreement());
        host = new netplay::NetMatch(std::move(hostSession), h);
        guest = new netplay::NetMatch(std::move(guestSession), g);
        // As the start of a network match leaves the title: «Продолжить» is there for a pause.
        Form1->BitBtn1->setEnabled(true);
    }
    // One tick of both sides' timers, then what has arrived; the court's own timer stays off, since the
    // test is both sides' timer.
    void tick() {
        for (netplay::NetMatch *m : {host.data(), guest.data()})
            if (m) m->timerTick();
        Form2->Timer1.setInterval(0);
        QTest::qWait(platform::kTickPeriodMs);
        Form2->Timer1.setInterval(0);
    }
    // Ticks until `done` holds, or gives up after `ms`.
    bool tickUntil(const std::function<bool()> &done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) tick();
        return done();
    }
};

// Whether a label on the court shows this text.
bool courtShows(const QString &text) {
    for (const QLabel *label : Form2->findChildren<QLabel *>())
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
    QVERIFY(Form1->isVisible() && !Form2->isVisible());
    QVERIFY(Form1->BitBtn1->isEnabled());
    const std::uint32_t hostAt = p.host->rollback().tick(), guestAt = p.guest->rollback().tick();

    // The host goes on alone: it waits for the guest and says so; nothing runs meanwhile.
    p.host->resume();
    QVERIFY(p.host->waitingForPartner());
    QVERIFY(Form2->isVisible());
    QVERIFY(courtShows(kWaiting));
    for (int i = 0; i < 40; ++i) p.tick();
    QVERIFY(p.host->paused() && p.guest->paused());
    QCOMPARE(p.host->rollback().tick(), hostAt);
    QCOMPARE(p.guest->rollback().tick(), guestAt);

    // The guest presses «Продолжить» on its title: both lead for two seconds of ticks, then play on.
    Form1->BitBtn1->click();
    QVERIFY(!p.guest->paused());
    QElapsedTimer clock;
    clock.start();
    while (p.host->paused() && clock.elapsed() < 3000) {
        Form2->Timer1.setInterval(0);
        QTest::qWait(5);
    }
    QVERIFY(!p.host->paused());
    QVERIFY(!courtShows(kWaiting));
    for (int i = 0; i < netplay::kLeadTicks; ++i) p.tick();
    QCOMPARE(p.host->rollback().tick(), hostAt);
    QCOMPARE(p.guest->rollback().tick(), guestAt);
    p.tick();
    QCOMPARE(p.host->rollback().tick(), hostAt + 1);
    QCOMPARE(p.guest->rollback().tick(), guestAt + 1);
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
    QVERIFY(Form1->isVisible() && !Form2->isVisible());
    QVERIFY(!Form1->BitBtn1->isEnabled());
    QVERIFY(!netplay::NetMatch::current());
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
    QVERIFY(Form1->isVisible() && !Form2->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!p.host && !p.guest, 5000);
    // Both sides' records are kept, to show where the two went apart.
    QCOMPARE(replaysKept(), 2);
}

QTEST_MAIN(TestNetPause)
#include "tst_net_pause.moc"
