// The real match over a simulated link: two match values, each run by its own rollback engine from the
// handshake's terms, joined by a link with delay, jitter, loss, reordering and duplication, end every tick
// in the same state as each other and as the same keys run on one value without a network. The keys are
// the agreed characters each side's key translation gives. A point only guessed is never shown.

#include "match/networkmatch.h"
#include "platform/text/cp1251.h"
#include "rules/match.h"
#include "rules/netkeys.h"
#include "rules/replay.h"
#include "tests/netlink.h"

#include <QTest>

#include <random>
#include <vector>

Q_DECLARE_METATYPE(netsim::Conditions)

namespace {

using Engine = net::Rollback<Match>;

// The keys of a whole match, found by playing it once on one value: each player walks to the ball, strikes
// it with a stroke of any kind when it is in reach, and now and then lets it go, so that points are won and
// lost. The keys are the agreed characters each side's key translation gives; the table is then the
// script of both sides over the link, so that the same match is played with and without a network.
struct ScriptedMatch {
    std::vector<net::TickInput> ticks;
    std::vector<std::uint64_t> sums;  // the checksum after each tick
    Match end;
    int points = 0;
};

ScriptedMatch playWholeMatch(const Match &start, std::uint32_t seed) {
    const settings::KeyBindings &agreed = netplay::agreedBindings();
    const auto key = [&agreed](int player, int role) {
        return agreed[std::size_t(player * settings::kKeysPerPlayer + role)];
    };
    enum { Up, Down, Left, Right, Stop, Hit, Mirror, SpinLeft, SpinRight };
    std::mt19937 rng(seed);
    ScriptedMatch r;
    Match m = start;
    int lastDir[2] = {0, 0};
    bool lets[2] = {false, false};  // this rally the player lets the ball go
    int aim[2] = {33, 33};
    int lastDY = 0;
    bool over = false;
    for (std::uint32_t t = 0; !over && t < 60'000; ++t) {
        net::TickInput in;
        // Each time the ball turns towards a player, that player may let it go this time.
        if (m.ballDY != lastDY && m.ballDY != 0) lets[m.ballDY > 0 ? 0 : 1] = rng() % 6 == 0;
        lastDY = m.ballDY;
        for (int p = 0; p < 2; ++p) {
            net::PlayerKeys &k = in.players[std::size_t(p)];
            if (t < 4) continue;  // no keys in the first ticks
            const FigurePicture &f = p == 0 ? m.sides[0].racketRight : m.sides[1].racketRight;
            const int c = m.ball.Left + 6;
            const int want = c - aim[p];
            const int dir = f.Left + 10 < want ? 1 : f.Left - 10 > want ? -1 : 0;
            if (dir != lastDir[p]) {
                k.add(key(p, dir > 0 ? Right : dir < 0 ? Left : Stop));
                lastDir[p] = dir;
            }
            const bool towards = p == 0 ? m.ballDY >= 0 : m.ballDY <= 0;
            const bool inReach = f.Top - 17 <= m.ball.Top && m.ball.Top <= f.Top + 17;
            if (towards && inReach && !lets[p] && rng() % 3 == 0) {
                static constexpr int kStrokes[] = {Hit, Hit, Hit, SpinLeft, SpinRight, Mirror};
                k.add(key(p, kStrokes[rng() % std::size(kStrokes)]));
                // The next stroke aims elsewhere on the racket.
                aim[p] = 8 + int(rng() % 50);
            }
            // Now and then a step up or back.
            if (rng() % 400 == 0) k.add(key(p, rng() % 2 ? Up : Down));
        }
        stepMatch(m, in);
        r.ticks.push_back(in);
        r.sums.push_back(matchChecksum(m));
        for (const MatchEvent &e : m.events) {
            if (e.kind == MatchEventKind::ScoreCell) {
                ++r.points;
                lets[0] = lets[1] = false;
            }
            over = over || e.kind == MatchEventKind::MatchOver;
        }
    }
    r.end = m;
    return r;
}

net::Agreement terms(std::uint8_t firstServer, std::uint8_t swingDelay) {
    net::Agreement a;
    a.hostName = "Host";
    a.guestName = "Guest";
    a.court = net::Court::Sand;
    a.swingDelay = swingDelay;
    a.firstServer = firstServer;
    return a;
}

}  // namespace

class TestNetMatch : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void overALink_data();
    void overALink();
    void recordingPlaysBack_data();
    void recordingPlaysBack();
    void guessedPointIsNotShown_data();
    void guessedPointIsNotShown();
    void namesToldApart_data();
    void namesToldApart();
};

void TestNetMatch::namesToldApart_data() {
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("guest");
    QTest::addColumn<QString>("shownHost");
    QTest::addColumn<QString>("shownGuest");
    QTest::newRow("two names") << QByteArray("Ann") << QByteArray("Bob") << "Ann"
                               << "Bob";
    QTest::newRow("one name") << platform::toCp1251(QStringLiteral("Андрей"))
                              << platform::toCp1251(QStringLiteral("Андрей")) << QStringLiteral("Андрей (1)")
                              << QStringLiteral("Андрей (2)");
    QTest::newRow("one differs by case") << QByteArray("ann") << QByteArray("Ann") << "ann"
                                         << "Ann";
    QTest::newRow("both empty") << QByteArray() << QByteArray() << " (1)"
                                << " (2)";
}

// Where both players have one name, the panel and the end's box still tell them apart.
void TestNetMatch::namesToldApart() {
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, guest);
    net::Agreement a;
    a.hostName = host;
    a.guestName = guest;
    const auto [shownHost, shownGuest] = netplay::shownNames(a);
    QTEST(shownHost, "shownHost");
    QTEST(shownGuest, "shownGuest");
}

void TestNetMatch::overALink_data() {
    QTest::addColumn<netsim::Conditions>("conditions");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("firstServer");
    QTest::addColumn<int>("swingDelay");
    //                                     one way, jitter, loss, duplicate, reorder, guest faster
    QTest::newRow("same machine") << netsim::Conditions{0, 0, 0, 0, 0, 0} << 1u << 0 << 2;
    QTest::newRow("lan, guest serves") << netsim::Conditions{2, 1, 0, 0, 0, 0} << 2u << 1 << 2;
    QTest::newRow("25 ms, jitter, 10% loss") << netsim::Conditions{25, 10, 0.10, 0, 0, 0} << 3u << 0 << 2;
    QTest::newRow("50 ms, loss, dup, reorder")
        << netsim::Conditions{50, 20, 0.10, 0.10, 0.10, 0} << 4u << 1 << 4;
    QTest::newRow("100 ms, heavy jitter") << netsim::Conditions{100, 60, 0.10, 0.05, 0.05, 0} << 5u << 0 << 2;
    QTest::newRow("125 ms, guest's clock fast")
        << netsim::Conditions{125, 30, 0.10, 0.05, 0.05, 0.02} << 6u << 1 << 2;
    QTest::newRow("125 ms, swing delay 0")
        << netsim::Conditions{125, 20, 0.10, 0.10, 0.10, 0} << 7u << 0 << 0;
}

void TestNetMatch::overALink() {
    QFETCH(netsim::Conditions, conditions);
    QFETCH(uint, seed);
    QFETCH(int, firstServer);
    QFETCH(int, swingDelay);
    const Match start =
        startingMatch(netplay::matchSetup(terms(std::uint8_t(firstServer), std::uint8_t(swingDelay))));
    const ScriptedMatch local = playWholeMatch(start, seed);
    // A whole match: three games of six points.
    QCOMPARE(local.points, 18);
    const auto ticks = std::uint32_t(local.ticks.size());
    const auto script = [&local](std::uint32_t, int player, std::uint32_t tick) {
        return tick < local.ticks.size() ? local.ticks[tick].players[std::size_t(player)] : net::PlayerKeys();
    };
    const netsim::Result<Match> r = netsim::playOverLink(conditions, seed, ticks, start, script);
    QVERIFY2(r.finished, "the match was not confirmed to its end");

    for (int i = 0; i < 2; ++i) {
        const auto &s = r.side[i];
        QVERIFY2(!s.mismatch, "the checksums differed");
        QVERIFY(s.stats.checksumsCompared >= ticks / 30 - 2);
        for (std::uint32_t t = 0; t < ticks; ++t) {
            if (s.timesConfirmed[t] != 1)
                QFAIL(qPrintable(QStringLiteral("side %1 confirmed tick %2 %3 times")
                                     .arg(i)
                                     .arg(t)
                                     .arg(s.timesConfirmed[t])));
            if (s.confirmed[t] != local.sums[t])
                QFAIL(qPrintable(
                    QStringLiteral("side %1 differs from the local match at tick %2").arg(i).arg(t)));
        }
        QVERIFY(r.last[i] == local.end);
    }
    // Over a slow link the partner's keys came late, so the match was really rolled back and run again.
    if (conditions.oneWayMs >= 25) QVERIFY(r.side[0].stats.rollbacks > 0 && r.side[1].stats.rollbacks > 0);
}

void TestNetMatch::recordingPlaysBack_data() {
    QTest::addColumn<netsim::Conditions>("conditions");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("firstServer");
    QTest::newRow("same machine") << netsim::Conditions{0, 0, 0, 0, 0, 0} << 11u << 0;
    QTest::newRow("100 ms, jitter, loss, reorder")
        << netsim::Conditions{50, 20, 0.10, 0.05, 0.10, 0.01} << 12u << 1;
}

// Each side writes down its confirmed match as the network match does, from the engine's known keys as each
// tick is confirmed; the file read back plays through the rules to the same state at every tick, and ends.
void TestNetMatch::recordingPlaysBack() {
    QFETCH(netsim::Conditions, conditions);
    QFETCH(uint, seed);
    QFETCH(int, firstServer);
    const Match start = startingMatch(netplay::matchSetup(terms(std::uint8_t(firstServer), 2)));
    const ScriptedMatch local = playWholeMatch(start, seed);
    const auto ticks = std::uint32_t(local.ticks.size());
    const auto script = [&local](std::uint32_t, int player, std::uint32_t tick) {
        return tick < local.ticks.size() ? local.ticks[tick].players[std::size_t(player)] : net::PlayerKeys();
    };
    ReplaySetup setup{ReplayKind::Network, replayProgramVersion(), QStringLiteral("Host"),
                      QStringLiteral("Guest"), false};
    MatchRecorder recorders[2] = {MatchRecorder(start, setup), MatchRecorder(start, setup)};
    std::uint32_t nextConfirmed[2] = {0, 0};
    bool inOrder = true;
    const netsim::Watch<Match> record = [&](int side, std::uint32_t t, net::TickRun run, const Match &after,
                                            const net::Rollback<Match> &engine) {
        if (run != net::TickRun::Confirmed && run != net::TickRun::Corrected && run != net::TickRun::Kept)
            return;
        inOrder = inOrder && t == nextConfirmed[side];
        nextConfirmed[side] = t + 1;
        recorders[side].tick(engine.knownInput(t), after);
    };
    const netsim::Result<Match> r = netsim::playOverLink(conditions, seed, ticks, start, script, record);
    QVERIFY(r.finished);
    QVERIFY2(inOrder, "the confirmed ticks were not heard in order, once each");
    if (conditions.oneWayMs > 0) QVERIFY(r.side[0].stats.rollbacks > 0 && r.side[1].stats.rollbacks > 0);

    for (int side = 0; side < 2; ++side) {
        const auto read = decodeReplay(encodeReplay(recorders[side].finish()));
        QVERIFY(std::holds_alternative<Replay>(read));
        const Replay &replay = std::get<Replay>(read);
        QCOMPARE(replay.setup.kind, ReplayKind::Network);
        QCOMPARE(replay.ticks, qint64(ticks));
        QVERIFY(replay.start == start);
        ReplayPlayer player(replay);
        for (std::uint32_t t = 0; t < ticks; ++t) {
            const ReplayPlayer::Result result = player.next();
            if (result != ReplayPlayer::Result::Ticked || matchChecksum(player.value()) != local.sums[t])
                QFAIL(qPrintable(QStringLiteral("side %1's replay differs at tick %2 (%3)")
                                     .arg(side)
                                     .arg(t)
                                     .arg(int(result))));
        }
        QVERIFY(player.value() == local.end);
        QCOMPARE(player.next(), ReplayPlayer::Result::Ended);
    }
}

void TestNetMatch::guessedPointIsNotShown_data() {
    QTest::addColumn<int>("guesser");
    QTest::addColumn<bool>("returned");
    QTest::newRow("host guesses, guest returns") << 0 << true;
    QTest::newRow("host guesses, guest misses") << 0 << false;
    QTest::newRow("guest guesses, host returns") << 1 << true;
    QTest::newRow("guest guesses, host misses") << 1 << false;
}

// One side serves; its partner's keys stop coming as the ball reaches the partner, so that this side guesses
// the partner let it go by and its engine scores the point. Until the partner's keys tell, the court shows
// no point: the score as it was, the ball on the partner's side, not at the serve spot, while this side's
// own figure still walks on its keys from the next tick. Then it shows what the keys say: the ball on its
// way back, or the point.
void TestNetMatch::guessedPointIsNotShown() {
    QFETCH(int, guesser);
    QFETCH(bool, returned);
    enum { Left = 2, Hit = 5 };
    const int partner = 1 - guesser;
    const auto key = [](int player, int role) {
        return netplay::agreedBindings()[std::size_t(player * settings::kKeysPerPlayer + role)];
    };
    const Match start = startingMatch(netplay::matchSetup(terms(std::uint8_t(guesser), 2)));

    // The keys on one value: the serve once play may start, the partner's stroke (or none) as the ball
    // comes into its reach.
    std::vector<net::TickInput> script;
    std::uint32_t reach = 0;
    {
        Match m = start;
        bool served = false;
        for (std::uint32_t t = 0; reach == 0 && t < 1000; ++t) {
            net::TickInput in;
            const FigurePicture &f = m.sides[std::size_t(partner)].racketRight;
            if (!served && m.waitTicks == 0 && m.interval == 1) {
                in.players[std::size_t(guesser)].add(key(guesser, Hit));
                served = true;
            } else if (served && f.Top - 17 <= m.ball.Top && m.ball.Top <= f.Top + 17) {
                reach = t;
                if (returned) in.players[std::size_t(partner)].add(key(partner, Hit));
            }
            stepMatch(m, in);
            script.push_back(in);
        }
    }
    QVERIFY(reach > 0);

    Engine e(start, {.localPlayer = guesser});
    netplay::ShownMatch shown;
    const auto run = [&e, &shown](const net::PlayerKeys &own) {
        for (const platform::AnsiChar c : own) e.addLocalKey(c);
        const net::Advance ran =
            e.advance([&shown](std::uint32_t t, net::TickRun, const Match &after) { shown.heard(t, after); });
        shown.follow(e);
        return ran;
    };
    for (std::uint32_t t = 0; t < reach; ++t) {
        QCOMPARE(run(script[t].players[std::size_t(guesser)]), net::Advance::Ran);
        net::Inputs known;
        known.startTick = t;
        known.keys = {script[t].players[std::size_t(partner)]};
        known.received = e.tick();
        e.receive(known, 1);
    }

    // The partner's keys stop: this side runs on, and its guess scores the point a few ticks on.
    const std::uint32_t confirmed = reach;
    int heldTicks = 0;
    int walked = 0;
    int ownLeft = e.state().sides[std::size_t(guesser)].racketRight.Left;
    for (int n = 0; heldTicks < 3 && n < Engine::kWindowMargin; ++n) {
        net::PlayerKeys own;
        if (heldTicks == 1) own.add(key(guesser, Left));
        QCOMPARE(run(own), net::Advance::Ran);
        QCOMPARE(e.confirmedTicks(), confirmed);
        const Match &v = shown.value(e);
        QCOMPARE(v.pointsPlayed, 0);
        QCOMPARE(v.sides[0].points + v.sides[1].points, 0);
        QVERIFY2(partner == 1 ? v.ball.Top < 300 : v.ball.Top > 300, "the ball is back at the serve spot");
        if (shown.holding()) {
            QCOMPARE(e.state().pointsPlayed, 1);
            ++heldTicks;
            // The walk pressed since the last tick moves this side's figure on this one.
            const int left = v.sides[std::size_t(guesser)].racketRight.Left;
            if (heldTicks >= 2) {
                QCOMPARE(left, ownLeft - 10);
                ++walked;
            }
            ownLeft = left;
        } else {
            QCOMPARE(v, e.state());
            ownLeft = v.sides[std::size_t(guesser)].racketRight.Left;
        }
    }
    QCOMPARE(heldTicks, 3);
    QCOMPARE(walked, 2);

    // Then the partner's keys arrive.
    net::Inputs late;
    late.startTick = confirmed;
    for (std::uint32_t t = confirmed; t < e.tick(); ++t)
        late.keys.push_back(t < script.size() ? script[t].players[std::size_t(partner)] : net::PlayerKeys());
    e.receive(late, 2);
    QCOMPARE(run({}), net::Advance::Ran);
    QCOMPARE(e.confirmedTicks(), e.tick() - 1);
    QVERIFY(!shown.holding());
    const Match &v = shown.value(e);
    if (returned) {
        QCOMPARE(v.pointsPlayed, 0);
        QVERIFY(guesser == 0 ? v.ballDY > 0 : v.ballDY < 0);
        // This side's figure walked on from where the court showed it.
        QCOMPARE(v.sides[std::size_t(guesser)].racketRight.Left, ownLeft - 10);
    } else {
        QCOMPARE(v.pointsPlayed, 1);
        QCOMPARE(v.sides[std::size_t(guesser)].points, 1);
    }
}

QTEST_GUILESS_MAIN(TestNetMatch)
#include "tst_netmatch.moc"
