// Rollback: two engines joined by a simulated link end in the same state as each other and as the same keys
// run without a network, every tick confirmed once; a wrong guess is corrected from the right tick; a
// difference between the two sides is found by the checksums.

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
    void wrongGuessIsCorrectedFromItsTick();
    void waitsRatherThanRunFurtherAhead();
    void differentMatchesAreFoundOut();
    void keysBeyondATicksLimitAreDropped();
    void inputDelayFromTheRoundTrip_data();
    void inputDelayFromTheRoundTrip();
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
    // Over a delay longer than the input delay hides, the guesses were wrong now and then, and corrected.
    if (conditions.oneWayMs >= 100) QVERIFY(r.side[0].stats.rollbacks > 0 && r.side[1].stats.rollbacks > 0);
    // A faster clock is held back by skipped ticks rather than left to stall against the window.
    if (conditions.guestFaster > 0) QVERIFY(r.side[1].stats.skips > 0);
}

void TestNetRollback::wrongGuessIsCorrectedFromItsTick() {
    Engine e(FixtureMatch{}, {0, 0, 0});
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
    Engine e(FixtureMatch{}, {1, 2, 0});
    for (int i = 0; i < Engine::kWindow; ++i) QCOMPARE(e.advance(), net::Advance::Ran);
    QCOMPARE(e.advance(), net::Advance::Stalled);
    QCOMPARE(e.tick(), std::uint32_t(Engine::kWindow));
    // The keys pressed while waiting are not lost: they go to the next tick that runs.
    QVERIFY(e.addLocalKey('d'));
    QCOMPARE(e.advance(), net::Advance::Stalled);
    e.receive(inputsFrom(0, {keys("")}), 1);
    QCOMPARE(e.advance(), net::Advance::Ran);
    // This side's packet carries all its keys the partner has not acknowledged, the input delay's empty ticks
    // first, the key pressed while waiting at the tick it was given for.
    const net::Inputs out = e.outgoing(5);
    QCOMPARE(out.startTick, 0u);
    QCOMPARE(out.keys.size(), std::size_t(Engine::kWindow + 1 + 2));
    QCOMPARE(out.keys[Engine::kWindow + 2], keys("d"));
    QCOMPARE(out.received, 1u);
    QCOMPARE(out.echo, 0u);
}

void TestNetRollback::differentMatchesAreFoundOut() {
    FixtureMatch other;
    other.sum = 18;
    Engine a(FixtureMatch{}, {0, 0, 0});
    Engine b(other, {1, 0, 0});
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
    Engine e(FixtureMatch{}, {0, 0, 0});
    for (int i = 0; i < net::kMaxKeysPerTick; ++i) QVERIFY(e.addLocalKey('a'));
    QVERIFY(!e.addLocalKey('d'));
    e.advance();
    QCOMPARE(e.state().x[0], 100 - 9 * net::kMaxKeysPerTick);
    QVERIFY(e.addLocalKey('d'));
}

void TestNetRollback::inputDelayFromTheRoundTrip_data() {
    QTest::addColumn<int>("rtt");
    QTest::addColumn<int>("delay");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("lan") << 2 << 1;
    QTest::newRow("one tick") << 30 << 1;
    QTest::newRow("just over") << 31 << 2;
    QTest::newRow("100 ms") << 100 << 4;
    QTest::newRow("far") << 400 << 4;
}

void TestNetRollback::inputDelayFromTheRoundTrip() {
    QFETCH(int, rtt);
    QFETCH(int, delay);
    QCOMPARE(net::inputDelayFor(rtt, 15), delay);
}

QTEST_GUILESS_MAIN(TestNetRollback)
#include "tst_net_rollback.moc"
