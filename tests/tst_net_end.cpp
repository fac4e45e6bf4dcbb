// How a network match ends, on two real sessions in one process, the guest calling the host through a relay
// on the loopback address: a side that leaves (its game closing with the match under way) keeps its record
// and its partner hears of it at once, not after the silence; a whole match played over a lossy relay ends
// on the same tick on both sides, whose records are the same bytes, and once both have ended nothing more
// passes while their end boxes are open; played with the offer of another match, both may play again on the
// same connection, and either's «Нет» or silence ends both. The test runs both sides' timers itself.

#include "tests/fixture.h"
#include "tests/netpair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using netpair::Pair;

const QString kLeft = QStringLiteral("Второй игрок вышел из игры.");

QStringList replays() {
    return QDir(QStringLiteral("replays")).entryList({QStringLiteral("*.zrp")}, QDir::Files, QDir::Name);
}

bool overIn(const Match &m) {
    return std::any_of(m.events.begin(), m.events.end(),
                       [](const MatchEvent &e) { return e.kind == MatchEventKind::MatchOver; });
}

QByteArray replayBytes(const QString &name) {
    QFile f(QStringLiteral("replays/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both sides strike every few ticks until `done` holds, a side's tick perhaps showing its end box.
bool playUntil(Pair &p, const std::function<bool()> &done, int ms) {
    const platform::AnsiChar hit = settings::readKeyLines(settings::kFileName)[5];
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        for (QPointer<netplay::NetworkMatch> *m : {&p.host, &p.guest}) {
            if (!*m) continue;
            if ((*m)->rollback().tick() % 8 == 0) (*m)->keyTyped(hit);
            (*m)->timerTick();
        }
        courtWindow().timer.setInterval(0);
        QTest::qWait(1);
    }
    return done();
}

}  // namespace

class TestNetEnd : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void leaveIsHeardAtOnce_data();
    void leaveIsHeardAtOnce();
    void wholeMatchOverALossyLink();
    void playAgain_data();
    void playAgain();
};

void TestNetEnd::leaveIsHeardAtOnce_data() {
    QTest::addColumn<bool>("hostLeaves");
    QTest::addColumn<bool>("paused");  // left from the title of a paused match, where «Выход» is
    QTest::newRow("the host leaves during play") << true << false;
    QTest::newRow("the guest leaves a paused match") << false << true;
}

// The side that leaves is deleted, as its game's end deletes the court and the match with it.
void TestNetEnd::leaveIsHeardAtOnce() {
    QFETCH(bool, hostLeaves);
    QFETCH(bool, paused);
    Game game;
    Pair p;
    QVERIFY(p.connect());
    p.start();
    QVERIFY(p.tickUntil([&p] { return p.host->rollback().confirmedTicks() >= 40; }, 5000));
    QPointer<netplay::NetworkMatch> &leaver = hostLeaves ? p.host : p.guest;
    QPointer<netplay::NetworkMatch> &stayer = hostLeaves ? p.guest : p.host;
    if (paused) {
        leaver->keyTyped(27);
        QVERIFY(p.tickUntil([&stayer] { return stayer->paused(); }, 3000));
    }
    QVERIFY(replays().isEmpty());

    delete leaver.data();
    // The side that left kept its match as it stood.
    QCOMPARE(replays().size(), 1);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(p.tickUntil([&game] { return !game.boxes.boxes.isEmpty(); }, net::kSilenceLimitMs + 1000));
    // Told, not left to the three seconds of silence.
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(game.boxes.texts(), QStringList{kLeft});
    QTRY_VERIFY_WITH_TIMEOUT(!stayer, 3000);
    QCOMPARE(replays().size(), 2);
    QVERIFY(courtWindow().playsLocal());
}

// Both sides strike every few ticks, so that every serve is played and points are won until the match is
// over. Each side's end box stays open, as a player leaves it: the first while the other side plays on to
// its own end, then both for a while.
void TestNetEnd::wholeMatchOverALossyLink() {
    Game game;
    Pair p;
    QVERIFY(p.connect());
    // No input delay on either side, as over a link of no round trip: each side runs every tick first on
    // its guess of the other's keys, and hears of them by the next.
    net::Agreement hostTerms = p.hostSession->agreement(), guestTerms = p.guestSession->agreement();
    hostTerms.roundTripMs = guestTerms.roundTripMs = 0;
    p.start(guestTerms, hostTerms);
    p.relay->loss = 0.1;
    const platform::AnsiChar hit = settings::readKeyLines(settings::kFileName)[5];
    int endBoxes = 0;
    int passedWithBothEnded = -1;
    platform::setBoxHook([&](const platform::Box &box) {
        if (!box.text.startsWith(QStringLiteral("Игра окончена"))) return true;
        if (++endBoxes == 1) {
            p.relay->loss = 0;
            p.tickUntil([&endBoxes] { return endBoxes == 2; }, 5000);
        } else {
            // What the second side sent as it ended is through first.
            QTest::qWait(100);
            const int before = p.relay->passed();
            QTest::qWait(500);
            passedWithBothEnded = p.relay->passed() - before;
        }
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    bool held = false;
    while (endBoxes == 0 && clock.elapsed() < 60000) {
        // A side's tick may show its end box, and the other side end and go in its loop.
        for (QPointer<netplay::NetworkMatch> *m : {&p.host, &p.guest}) {
            if (!*m) continue;
            if ((*m)->rollback().tick() % 8 == 0) (*m)->keyTyped(hit);
            (*m)->timerTick();
        }
        // Both have just run the match's last tick, each on its guess of the other's keys. The guest hears
        // of the host's keys of it only together with those of several ticks after it, as over a link that
        // stalls a moment; the host hears of the guest's as they come.
        if (!held && p.host && overIn(p.host->state())) {
            p.relay->holdHost(30);
            held = true;
        }
        courtWindow().timer.setInterval(0);
        QTest::qWait(1);
    }
    QVERIFY(held);
    QCOMPARE(endBoxes, 2);
    QTRY_VERIFY_WITH_TIMEOUT(!p.host && !p.guest, 3000);
    QVERIFY(game.boxes.boxes.isEmpty());
    // An acknowledgement at most: no more keys, no keeping alive.
    QVERIFY2(passedWithBothEnded >= 0 && passedWithBothEnded <= 2,
             qPrintable(QString::number(passedWithBothEnded)));

    // Both records are the same bytes, and end on the tick that ended the match.
    const QStringList kept = replays();
    QCOMPARE(kept.size(), 2);
    const QByteArray first = replayBytes(kept[0]), second = replayBytes(kept[1]);
    QCOMPARE(first.size(), second.size());
    QVERIFY(first == second);
    const auto read = decodeReplay(first);
    QVERIFY(std::holds_alternative<Replay>(read));
    ReplayPlayer player(std::get<Replay>(read));
    bool endedOnTheLast = false;
    while (player.next() == ReplayPlayer::Result::Ticked) endedOnTheLast = overIn(player.value());
    QVERIFY(player.ticksRun() > 1000);
    QVERIFY(endedOnTheLast);
}

void TestNetEnd::playAgain_data() {
    // The answers in the order the questions come: the side that ends second is asked first, while the
    // first still has its end box open; "late" answers «Ещё раз» after the time is up.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("again");
    QTest::newRow("both again") << QStringList{"yes", "yes"} << true;
    QTest::newRow("the second refuses") << QStringList{"yes", "no"} << false;
    // The other side is told, asked or not, as its partner's «Нет» may come before its own question.
    QTest::newRow("the first refuses") << QStringList{"no", "yes"} << false;
    QTest::newRow("the second answers too late") << QStringList{"yes", "late"} << false;
}

void TestNetEnd::playAgain() {
    QFETCH(QStringList, answers);
    QFETCH(bool, again);
    const QString kDeclined = QStringLiteral("Второй игрок не хочет играть ещё раз.");
    const int limitMs = 800;
    Game game;
    Pair p;
    QVERIFY(p.connect());
    const net::Session *hostSession = p.hostSession.get(), *guestSession = p.guestSession.get();
    p.start();
    p.offerRematch(limitMs);
    int endBoxes = 0;
    QStringList asked, told;
    int passedWhileLate = -1;
    platform::setBoxHook([&](const platform::Box &box) {
        if (box.text.startsWith(QStringLiteral("Игра окончена"))) {
            if (++endBoxes == 1)
                playUntil(
                    p, [&endBoxes] { return endBoxes == 2; }, 5000);
            return true;
        }
        if (box.kind != platform::BoxKind::Question) {
            told << box.text;
            return true;
        }
        asked << box.text;
        [&] { QCOMPARE(box.timeoutMs, limitMs); }();
        const QString answer = answers.value(asked.size() - 1);
        if (answer == QLatin1String("late")) {
            // ENet's pings keep the connection, nothing more: no keys go while the players decide.
            const int before = p.relay->passed();
            QTest::qWait(limitMs + 300);
            passedWhileLate = p.relay->passed() - before;
        }
        return answer != QLatin1String("no");
    });
    QVERIFY(playUntil(
        p, [&endBoxes] { return endBoxes == 2; }, 60000));
    QCOMPARE(replays().size(), 2);
    if (again) {
        QTRY_COMPARE_WITH_TIMEOUT(p.rematchTerms.size(), std::size_t(2), 3000);
        QCOMPARE(asked, QStringList(2, QStringLiteral("Сыграть ещё раз с тем же игроком?")));
        QVERIFY(told.isEmpty());
        QCOMPARE(p.host->session(), hostSession);
        QCOMPARE(p.guest->session(), guestSession);
        for (const net::Agreement &terms : p.rematchTerms) {
            QCOMPARE(terms.hostName, QByteArray("Host"));
            QCOMPARE(terms.guestName, QByteArray("Guest"));
            QCOMPARE(terms.court, net::Court::Sand);
            // The guest served first last time.
            QCOMPARE(terms.firstServer, std::uint8_t(1));
        }
        QCOMPARE(p.guest->localPlayer(), 1);
        // The second match is played on both sides, each confirming the other's keys.
        QVERIFY(p.tickUntil(
            [&p] {
                return p.host->rollback().confirmedTicks() >= 40 &&
                       p.guest->rollback().confirmedTicks() >= 40;
            },
            5000));
        QCOMPARE(p.host->state().server, 1);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!p.host && !p.guest, limitMs + 3000);
    QVERIFY(p.rematchTerms.empty());
    QVERIFY(!asked.isEmpty() && asked.size() <= answers.size());
    // The side that would play again is told it will not, the one that refused is not.
    QCOMPARE(told, QStringList{kDeclined});
    if (answers.last() == QLatin1String("late"))
        QVERIFY2(passedWhileLate >= 0 && passedWhileLate < 40, qPrintable(QString::number(passedWhileLate)));
}

QTEST_MAIN(TestNetEnd)
#include "tst_net_end.moc"
