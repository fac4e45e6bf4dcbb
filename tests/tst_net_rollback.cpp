// Rollback: two engines joined by a simulated link end in the same state as each other and as the same keys
// run without a network, every tick confirmed once; each side's own keys take effect on the next tick at any
// distance; a wrong guess is corrected from the right tick; a side runs ahead of the partner's keys as far
// as its round trip needs, within a bound; a difference between the two sides is found by the checksums.

#include "net/rollback.h"
#include "tests/netlink.h"
#include "tests/netstate.h"

#include <QTest>

using Engine = net::Rollback<FixtureMatch>;

Q_DECLARE_METATYPE(netsim::Conditions)

namespace {

net::PlayerKeys keys(const char *text) {
    net::PlayerKeys k;
    for (; *text; ++text) k.add(platform::AnsiChar(*text));
    return k;
}

net::Inputs inputsFrom(std::uint32_t start, std::vector<net::PlayerKeys> k) {
    net::Inputs in;
    in.startTick = start;
    in.keys = std::move(k);
    return in;
}

}  // namespace

class TestNetRollback : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void overALink_data();
    void overALink();
    void ownKeysOnTheNextTick_data();
    void ownKeysOnTheNextTick();
    void wrongGuessIsCorrectedFromItsTick();
    void waitsRatherThanRunFurtherAhead();
    void windowFollowsTheRoundTrip_data();
    void windowFollowsTheRoundTrip();
    void guestStartsHalfARoundTripLate();
    void differentMatchesAreFoundOut();
    void keysBeyondATicksLimitAreDropped();
};

void TestNetRollback::overALink_data() {
    QTest::addColumn<netsim::Conditions>("conditions");
    QTest::addColumn<uint>("seed");
    //                                     one way, jitter, loss, duplicate, reorder, guest faster
    QTest::newRow("same machine") << netsim::Conditions{0, 0, 0, 0, 0, 0} << 1u;
    QTest::newRow("lan") << netsim::Conditions{2, 1, 0, 0, 0, 0} << 2u;
    QTest::newRow("25 ms, jitter") << netsim::Conditions{25, 10, 0, 0, 0, 0} << 3u;
    QTest::newRow("50 ms, 10% loss") << netsim::Conditions{50, 10, 0.10, 0, 0, 0} << 4u;
    QTest::newRow("100 ms, loss, dup, reorder") << netsim::Conditions{100, 20, 0.10, 0.10, 0.10, 0} << 5u;
    QTest::newRow("125 ms, heavy jitter, loss") << netsim::Conditions{125, 60, 0.10, 0.05, 0.05, 0} << 6u;
    QTest::newRow("250 ms each way, loss") << netsim::Conditions{250, 30, 0.10, 0.05, 0.05, 0} << 7u;
    QTest::newRow("guest's clock 2% fast") << netsim::Conditions{40, 10, 0.10, 0.05, 0.05, 0.02} << 8u;
}

void TestNetRollback::overALink() {
    QFETCH(netsim::Conditions, conditions);
    QFETCH(uint, seed);
    const std::uint32_t ticks = 1500;  // 22 s of play
    const netsim::Result<> r = netsim::playOverLink(conditions, seed, ticks);
    QVERIFY2(r.finished, "the match did not reach its end");
    const std::vector<std::uint64_t> local = netsim::playLocally(seed, ticks);
    for (int i = 0; i < 2; ++i) {
        const netsim::SideResult<> &s = r.side[i];
        QVERIFY2(!s.mismatch, "the checksums differed");
        QVERIFY(s.stats.checksumsCompared >= ticks / 30 - 2);
        for (std::uint32_t t = 0; t < ticks; ++t) {
            if (s.timesConfirmed[t] != 1)
                QFAIL(qPrintable(QStringLiteral("side %1 confirmed tick %2 %3 times")
                                     .arg(i)
                                     .arg(t)
                                     .arg(s.timesConfirmed[t])));
            if (s.confirmed[t] != local[t])
                QFAIL(qPrintable(
                    QStringLiteral("side %1 differs from the local match at tick %2").arg(i).arg(t)));
        }
    }
    // Over a delay the guesses were wrong now and then, and corrected.
    if (conditions.oneWayMs >= 25) QVERIFY(r.side[0].stats.rollbacks > 0 && r.side[1].stats.rollbacks > 0);
    // A faster clock is held back by skipped ticks rather than left to stall against the window.
    if (conditions.guestFaster > 0) QVERIFY(r.side[1].stats.skips > 0);
}

void TestNetRollback::ownKeysOnTheNextTick_data() {
    QTest::addColumn<netsim::Conditions>("conditions");
    //                                     one way, jitter, loss, duplicate, reorder, guest faster
    QTest::newRow("same machine") << netsim::Conditions{0, 0, 0, 0, 0, 0};
    QTest::newRow("50 ms round trip") << netsim::Conditions{25, 5, 0.05, 0, 0, 0};
    QTest::newRow("100 ms, reorder") << netsim::Conditions{50, 10, 0.05, 0.05, 0.05, 0};
    QTest::newRow("150 ms") << netsim::Conditions{75, 15, 0.05, 0, 0, 0};
    QTest::newRow("200 ms") << netsim::Conditions{100, 20, 0.05, 0, 0, 0};
    QTest::newRow("200 ms, 10% loss") << netsim::Conditions{100, 20, 0.10, 0, 0, 0};
    QTest::newRow("100 ms, guest's clock 2% fast") << netsim::Conditions{50, 10, 0.05, 0, 0, 0.02};
}

// Each side's timer fires with the keys pressed since the last firing: the tick it runs must be theirs, so
// the figure of this side is where its keys alone put it (the fixture's figures answer to their own keys
// only), and no firing with keys waiting may stall or let its tick pass.
void TestNetRollback::ownKeysOnTheNextTick() {
    QFETCH(netsim::Conditions, conditions);
    const std::uint32_t ticks = 1500, seed = 9;
    std::vector<std::int32_t> own[2];
    {
        FixtureMatch m;
        for (std::uint32_t t = 0; t < ticks; ++t) {
            stepMatch(m, {{netsim::scriptedKeys(seed, 0, t), netsim::scriptedKeys(seed, 1, t)}});
            own[0].push_back(m.x[0]);
            own[1].push_back(m.x[1]);
        }
    }
    std::uint32_t before[2] = {0, 0};
    int waited[2] = {0, 0}, misplaced[2] = {0, 0};
    const netsim::Frame<> frame = [&](int side, const Engine &e) {
        const std::uint32_t t = before[side];
        if (t < ticks && !netsim::scriptedKeys(seed, side, t).empty() && e.tick() == t) ++waited[side];
        if (e.tick() > 0 && e.tick() <= ticks && e.state().x[side] != own[side][e.tick() - 1])
            ++misplaced[side];
        before[side] = e.tick();
    };
    const netsim::Result<> r =
        netsim::playOverLink(conditions, seed, ticks, {}, netsim::scriptedKeys, {}, frame);
    QVERIFY(r.finished);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(waited[i], 0);
        QCOMPARE(misplaced[i], 0);
        QCOMPARE(r.side[i].stats.stalls, 0u);
        QVERIFY(!r.side[i].mismatch);
    }
}

void TestNetRollback::wrongGuessIsCorrectedFromItsTick() {
    Engine e(FixtureMatch{}, {.localPlayer = 0});
    std::vector<std::pair<std::uint32_t, net::TickRun>> runs;
    auto record = [&runs](std::uint32_t t, net::TickRun run, const FixtureMatch &) {
        runs.emplace_back(t, run);
    };
    for (int i = 0; i < 6; ++i) QCOMPARE(e.advance(record), net::Advance::Ran);
    QCOMPARE(runs.size(), 6u);
    for (const auto &[t, run] : runs) QCOMPARE(run, net::TickRun::Predicted);

    // The partner pressed nothing in ticks 0 and 1 and a key in tick 2: 0 and 1 stand, 2 to 5 run again.
    runs.clear();
    e.receive(inputsFrom(0, {keys(""), keys(""), keys("d"), keys("")}), 1);
    e.synchronize(record);
    const std::vector<std::pair<std::uint32_t, net::TickRun>> expected = {
        {0, net::TickRun::Kept},      {1, net::TickRun::Kept},        {2, net::TickRun::Corrected},
        {3, net::TickRun::Corrected}, {4, net::TickRun::Repredicted}, {5, net::TickRun::Repredicted}};
    QCOMPARE(runs, expected);
    QCOMPARE(e.confirmedTicks(), 4u);
    QCOMPARE(e.stats().rollbacks, 1u);
    QCOMPARE(e.stats().maxDepth, 4u);

    FixtureMatch direct;
    for (const char *k : {"", "", "d", "", "", ""})
        stepMatch(direct, net::TickInput{{net::PlayerKeys(), keys(k)}});
    QCOMPARE(e.state(), direct);

    // Keys already confirmed are not taken again from a late or forged packet.
    e.receive(inputsFrom(0, {keys("a"), keys("a"), keys("a"), keys("a"), keys("")}), 2);
    runs.clear();
    e.synchronize(record);
    QCOMPARE(runs.size(), 1u);
    QCOMPARE(runs[0], std::make_pair(4u, net::TickRun::Kept));
    QCOMPARE(e.state(), direct);
}

void TestNetRollback::waitsRatherThanRunFurtherAhead() {
    Engine e(FixtureMatch{}, {.localPlayer = 1});
    const int window = e.window();
    for (int i = 0; i < window; ++i) QCOMPARE(e.advance(), net::Advance::Ran);
    QCOMPARE(e.advance(), net::Advance::Stalled);
    QCOMPARE(e.tick(), std::uint32_t(window));
    // The keys pressed while waiting are not lost: they go to the next tick that runs.
    QVERIFY(e.addLocalKey('d'));
    QCOMPARE(e.advance(), net::Advance::Stalled);
    e.receive(inputsFrom(0, {keys("")}), 1);
    QCOMPARE(e.advance(), net::Advance::Ran);
    // This side's packet carries all its keys the partner has not acknowledged, the key pressed while
    // waiting at the tick that ran next.
    const net::Inputs out = e.outgoing(5);
    QCOMPARE(out.startTick, 0u);
    QCOMPARE(out.keys.size(), std::size_t(window + 1));
    QCOMPARE(out.keys[std::size_t(window)], keys("d"));
    QCOMPARE(out.received, 1u);
    QCOMPARE(out.echo, 0u);
}

void TestNetRollback::windowFollowsTheRoundTrip_data() {
    QTest::addColumn<int>("handshakeMs");
    QTest::addColumn<int>("measuredMs");  // -1: none measured yet
    QTest::addColumn<int>("window");
    const int margin = Engine::kWindowMargin;
    QTest::newRow("same machine") << 0 << -1 << margin;
    QTest::newRow("lan") << 2 << -1 << 1 + margin;
    QTest::newRow("100 ms") << 100 << -1 << 7 + margin;
    QTest::newRow("200 ms") << 200 << -1 << 14 + margin;
    QTest::newRow("250 ms, the bound") << 250 << -1 << 17 + margin;
    QTest::newRow("far, held at the bound") << 600 << -1 << 17 + margin;
    QTest::newRow("measured longer") << 10 << 200 << 14 + margin;
    QTest::newRow("measured shorter") << 300 << 40 << 3 + margin;
}

// With no word from the partner, a side runs as many ticks as its window and then waits; the window is the
// ticks of the round trip and the margin, within the bound, and follows the round trip the match measures.
void TestNetRollback::windowFollowsTheRoundTrip() {
    QFETCH(int, handshakeMs);
    QFETCH(int, measuredMs);
    QFETCH(int, window);
    QCOMPARE(Engine::kMaxWindow, 17 + Engine::kWindowMargin);
    Engine e(FixtureMatch{}, {.localPlayer = 0, .roundTripMs = handshakeMs, .tickMs = 15});
    if (measuredMs >= 0) {
        // The partner echoes this side's stamp: it came back measuredMs later.
        const std::uint32_t sent = e.outgoing(1000).stamp;
        net::Inputs echo;
        echo.echo = sent;
        e.receive(echo, sent + std::uint32_t(measuredMs));
        QCOMPARE(e.roundTripMs(), measuredMs);
    }
    QCOMPARE(e.window(), window);
    int ran = 0;
    while (e.advance() == net::Advance::Ran) ++ran;
    QCOMPARE(ran, window);
    QCOMPARE(e.advance(), net::Advance::Stalled);
}

// The guest hears that the match is on half a round trip before the host: it lets as many ticks pass (three
// of 90 ms), but never one while a key of its own waits.
void TestNetRollback::guestStartsHalfARoundTripLate() {
    Engine guest(FixtureMatch{}, {.localPlayer = 1, .roundTripMs = 90, .tickMs = 15});
    Engine host(FixtureMatch{}, {.localPlayer = 0, .roundTripMs = 90, .tickMs = 15});
    QCOMPARE(guest.advance(), net::Advance::Skipped);
    guest.addLocalKey('d');
    QCOMPARE(guest.advance(), net::Advance::Ran);
    QCOMPARE(guest.state().x[1], 109);
    QCOMPARE(guest.advance(), net::Advance::Skipped);
    QCOMPARE(guest.advance(), net::Advance::Skipped);
    QCOMPARE(guest.advance(), net::Advance::Ran);
    QCOMPARE(guest.tick(), 2u);
    QCOMPARE(host.advance(), net::Advance::Ran);
}

void TestNetRollback::differentMatchesAreFoundOut() {
    FixtureMatch other;
    other.sum = 18;
    Engine a(FixtureMatch{}, {.localPlayer = 0});
    Engine b(other, {.localPlayer = 1});
    for (int i = 0; i < 100; ++i) {
        a.advance();
        b.advance();
        a.receive(b.outgoing(1), 1);
        b.receive(a.outgoing(1), 1);
        for (const auto &c : a.takeChecksums()) b.receive(c);
        for (const auto &c : b.takeChecksums()) a.receive(c);
    }
    QCOMPARE(a.mismatch(), std::optional<std::uint32_t>(30));
    QCOMPARE(b.mismatch(), std::optional<std::uint32_t>(30));
}

void TestNetRollback::keysBeyondATicksLimitAreDropped() {
    Engine e(FixtureMatch{}, {.localPlayer = 0});
    for (int i = 0; i < net::kMaxKeysPerTick; ++i) QVERIFY(e.addLocalKey('a'));
    QVERIFY(!e.addLocalKey('d'));
    e.advance();
    QCOMPARE(e.state().x[0], 100 - 9 * net::kMaxKeysPerTick);
    QVERIFY(e.addLocalKey('d'));
}

QTEST_GUILESS_MAIN(TestNetRollback)
#include "tst_net_rollback.moc"
