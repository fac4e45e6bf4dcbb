// When the strokes of a network match sound: two rollback engines play the real match over a simulated link,
// and each side keeps the sounds the network match lets through as its ticks run. Each side hears its own
// strokes at once and its partner's once their keys are known, each stroke once, at the tick it was struck,
// so that over the match each side hears the sounds of the confirmed match. The link keeps a stroke of each
// player from the other side until that side has run the tick on its guess of no key, so that the guess is
// wrong and the tick is run again.

#include "match/networkmatch.h"
#include "rules/match.h"
#include "rules/netkeys.h"
#include "rules/start.h"
#include "tests/netlink.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(netsim::Conditions)

namespace {

using Engine = net::Rollback<Match>;

struct Sound {
    std::uint32_t tick = 0;
    MatchEvent e;
    friend bool operator==(const Sound &, const Sound &) = default;
};

struct Heard {
    std::uint32_t tick = 0;
    net::TickRun run = net::TickRun::Confirmed;
    MatchEvent e;
};

// Rallies played once on one value: each player walks to the ball and strikes it when it is in reach, now and
// then swings too soon and misses first, now and then lets it go. The keys are the agreed characters; the
// sounds are the confirmed match's, as stepping the value on those keys makes them.
struct Script {
    std::vector<net::TickInput> ticks;
    std::vector<Sound> sounds;
};

Script playRallies(const Match &start, std::uint32_t ticks, std::uint32_t seed) {
    const settings::KeyBindings &agreed = netplay::agreedBindings();
    const auto key = [&agreed](int player, int role) {
        return agreed[std::size_t(player * settings::kKeysPerPlayer + role)];
    };
    enum { Up, Down, Left, Right, Stop, Hit, Mirror, SpinLeft, SpinRight };
    static constexpr int kStrokes[] = {Hit, Hit, SpinLeft, SpinRight, Mirror};
    std::mt19937 rng(seed);
    Script s;
    Match m = start;
    int lastDir[2] = {0, 0};
    bool lets[2] = {false, false};   // this time the player lets the ball go
    bool early[2] = {false, false};  // this time the player swings too soon first
    int lastDY = 0;
    for (std::uint32_t t = 0; t < ticks; ++t) {
        net::TickInput in;
        if (m.ballDY != lastDY && m.ballDY != 0) {
            const int p = m.ballDY > 0 ? 0 : 1;
            lets[p] = rng() % 5 == 0;
            early[p] = rng() % 3 == 0;
        }
        lastDY = m.ballDY;
        for (int p = 0; p < 2 && t >= 4; ++p) {  // no keys in the first ticks
            net::PlayerKeys &k = in.players[std::size_t(p)];
            const FigurePicture &f = m.sides[std::size_t(p)].racketRight;
            const int want = m.ball.Left + 6 - 33;
            const int dir = f.Left + 10 < want ? 1 : f.Left - 10 > want ? -1 : 0;
            if (dir != lastDir[p]) {
                k.add(key(p, dir > 0 ? Right : dir < 0 ? Left : Stop));
                lastDir[p] = dir;
            }
            const bool towards = p == 0 ? m.ballDY >= 0 : m.ballDY <= 0;
            const int gap = std::abs(m.ball.Top - f.Top);
            if (!towards || lets[p]) continue;
            if (early[p] && gap > 17 && gap <= 40) {
                k.add(key(p, Hit));
                early[p] = false;
            } else if (gap <= 17 && rng() % 2 == 0) {
                k.add(key(p, kStrokes[rng() % std::size(kStrokes)]));
            }
        }
        stepMatch(m, in);
        s.ticks.push_back(in);
        for (const MatchEvent &e : m.events) {
            if (e.kind == MatchEventKind::Sound) s.sounds.push_back({t, e});
            // After a point the server serves, and whoever takes the serve decides afresh.
            if (e.kind == MatchEventKind::ScoreCell) lets[0] = lets[1] = early[0] = early[1] = false;
        }
    }
    return s;
}

net::Agreement terms(std::uint8_t firstServer) {
    net::Agreement a;
    a.hostName = "Host";
    a.guestName = "Guest";
    a.court = net::Court::Sand;
    a.swingDelay = 2;
    a.firstServer = firstServer;
    return a;
}

struct SideHeard {
    std::vector<Heard> heard;  // what the rule let through, in the order it sounded
    // The runs of the tick of the partner's stroke this side was kept from, and whether the stroke was in it.
    std::vector<std::pair<net::TickRun, bool>> unheardTickRuns;
};

// Both sides over the link as the network match runs them, with each side's packets that tell of its stroke
// at unheard[side] lost until the partner has run that tick. False when the match was not confirmed to its
// end.
bool playBothSides(const netsim::Conditions &c, std::uint32_t seed, const Match &start, const Script &script,
                   const std::array<std::uint32_t, 2> &unheard, std::array<SideHeard, 2> &out) {
    const auto ticks = std::uint32_t(script.ticks.size());
    const int rtt = 2 * c.oneWayMs;
    std::unique_ptr<Engine> engines[2];
    netsim::Link links[2] = {netsim::Link(c, seed * 3 + 1), netsim::Link(c, seed * 3 + 2)};
    // The host starts when the guest's last word of the handshake arrives.
    double nextTickAt[2] = {double(c.oneWayMs), 0};
    const double period[2] = {double(platform::kTickPeriodMs),
                              platform::kTickPeriodMs / (1.0 + c.guestFaster)};
    bool keysGiven[2] = {false, false};
    for (int i = 0; i < 2; ++i)
        engines[i] = std::make_unique<Engine>(
            start,
            net::RollbackOptions{.localPlayer = i, .roundTripMs = rtt, .tickMs = platform::kTickPeriodMs});

    const std::int64_t limit = std::int64_t(ticks) * platform::kTickPeriodMs * 3 + 60'000;
    for (std::int64_t now = 0; now < limit; ++now) {
        for (int i = 0; i < 2; ++i) {
            Engine &e = *engines[i];
            const std::uint32_t kept = unheard[std::size_t(1 - i)];
            for (const QByteArray &bytes : links[1 - i].arrived(now)) {
                const auto message = net::decode(bytes);
                if (!message) continue;
                if (const auto *in = std::get_if<net::Inputs>(&*message)) {
                    // Lost on the way: it tells of the partner's stroke before this side has run its tick.
                    if (in->startTick + in->keys.size() > kept && e.tick() <= kept) continue;
                    e.receive(*in, std::uint32_t(now + 1));
                }
                if (const auto *sum = std::get_if<net::Checksum>(&*message)) e.receive(*sum);
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (now < nextTickAt[i]) continue;
            nextTickAt[i] += period[i];
            Engine &e = *engines[i];
            SideHeard &side = out[std::size_t(i)];
            if (!keysGiven[i]) {
                const std::uint32_t t = e.tick();
                if (t < ticks)
                    for (const platform::AnsiChar k : script.ticks[t].players[std::size_t(i)])
                        e.addLocalKey(k);
                keysGiven[i] = true;
            }
            const std::uint32_t partnersUnheard = unheard[std::size_t(1 - i)];
            const auto ran = e.advance(
                [&side, i, ticks, partnersUnheard](std::uint32_t t, net::TickRun run, const Match &after) {
                    if (t >= ticks) return;
                    bool partnerStruck = false;
                    for (const MatchEvent &ev : after.events) {
                        if (ev.kind != MatchEventKind::Sound) continue;
                        partnerStruck = partnerStruck || ev.a != i + 1;
                        if (netplay::soundsNow(ev, i, run)) side.heard.push_back({t, run, ev});
                    }
                    if (t == partnersUnheard) side.unheardTickRuns.emplace_back(run, partnerStruck);
                });
            if (ran == net::Advance::Ran) keysGiven[i] = false;
            links[i].sendUnreliable(net::encode(e.outgoing(std::uint32_t(now + 1))), now);
            for (const net::Checksum &sum : e.takeChecksums()) links[i].sendReliable(net::encode(sum), now);
        }
        if (engines[0]->confirmedTicks() >= ticks && engines[1]->confirmedTicks() >= ticks)
            return !engines[0]->mismatch() && !engines[1]->mismatch();
    }
    return false;
}

const char *runName(net::TickRun run) {
    switch (run) {
        case net::TickRun::Confirmed:
            return "confirmed";
        case net::TickRun::Predicted:
            return "predicted";
        case net::TickRun::Corrected:
            return "corrected";
        case net::TickRun::Repredicted:
            return "repredicted";
        case net::TickRun::Kept:
            return "kept";
    }
    return "?";
}

QString describe(const Sound &s) {
    return QStringLiteral("player %1's %2 %3 at tick %4")
        .arg(s.e.a)
        .arg(s.e.b ? "hit" : "miss")
        .arg(s.e.value)
        .arg(s.tick);
}

}  // namespace

class TestNetSounds : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void strokesSoundOnceEachSide_data();
    void strokesSoundOnceEachSide();
};

void TestNetSounds::strokesSoundOnceEachSide_data() {
    QTest::addColumn<netsim::Conditions>("conditions");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("firstServer");
    //                                     one way, jitter, loss, duplicate, reorder, guest faster
    QTest::newRow("no delay") << netsim::Conditions{0, 0, 0, 0, 0, 0} << 1u << 0;
    QTest::newRow("50 ms, jitter, guest serves") << netsim::Conditions{50, 20, 0, 0, 0, 0} << 2u << 1;
    QTest::newRow("50 ms, loss, dup, reorder") << netsim::Conditions{50, 20, 0.10, 0.05, 0.10, 0} << 3u << 0;
    QTest::newRow("125 ms, loss, guest's clock fast")
        << netsim::Conditions{125, 30, 0.10, 0.05, 0.05, 0.02} << 4u << 1;
}

void TestNetSounds::strokesSoundOnceEachSide() {
    QFETCH(netsim::Conditions, conditions);
    QFETCH(uint, seed);
    QFETCH(int, firstServer);
    const Match start = startingMatch(netplay::matchSetup(terms(std::uint8_t(firstServer))));
    const Script script = playRallies(start, 3000, seed);

    // The stroke each side is kept from: the guest's first, and the host's first after that.
    std::array<std::uint32_t, 2> unheard = {0, 0};
    for (const Sound &s : script.sounds)
        if (s.e.a == 2 && s.tick > std::uint32_t(kServeWaitTicks)) {
            unheard[1] = s.tick;
            break;
        }
    for (const Sound &s : script.sounds)
        if (s.e.a == 1 && s.tick > unheard[1] + 30) {
            unheard[0] = s.tick;
            break;
        }
    QVERIFY2(unheard[0] > 0 && unheard[1] > 0, "the rallies lack a stroke of each player");

    std::array<SideHeard, 2> sides;
    QVERIFY2(playBothSides(conditions, seed, start, script, unheard, sides),
             "the match was not confirmed alike to its end");

    for (int side = 0; side < 2; ++side) {
        const int own = side + 1;
        const char *name = side == 0 ? "host" : "guest";
        // The partner's stroke was unknown when this side first ran its tick, and sounded when it was run
        // again.
        const auto &runs = sides[std::size_t(side)].unheardTickRuns;
        const std::uint32_t partners = unheard[std::size_t(1 - side)];
        QVERIFY2(!runs.empty() && runs.front() == std::make_pair(net::TickRun::Predicted, false),
                 qPrintable(QStringLiteral("the %1 knew of the stroke at tick %2").arg(name).arg(partners)));
        const auto &heard = sides[std::size_t(side)].heard;
        QVERIFY2(
            std::find_if(heard.begin(), heard.end(),
                         [own, partners](const Heard &h) {
                             return h.tick == partners && h.e.a != own && h.run == net::TickRun::Corrected;
                         }) != heard.end(),
            qPrintable(QStringLiteral("the %1 did not hear the stroke at tick %2 as it corrected the tick")
                           .arg(name)
                           .arg(partners)));

        std::vector<Sound> heardOf[2];
        for (const Heard &h : heard) {
            const bool mine = h.e.a == own;
            const bool allowed = mine ? h.run == net::TickRun::Confirmed || h.run == net::TickRun::Predicted
                                      : h.run == net::TickRun::Confirmed ||
                                            h.run == net::TickRun::Corrected || h.run == net::TickRun::Kept;
            if (!allowed)
                QFAIL(qPrintable(QStringLiteral("the %1 heard %2 on a %3 run")
                                     .arg(name, describe({h.tick, h.e}), runName(h.run))));
            heardOf[h.e.a - 1].push_back({h.tick, h.e});
        }
        // Each player's strokes, as this side heard them, are the confirmed match's, once each and in order.
        // Which of the hit or miss sounds plays is drawn from the match's generator, which the partner's
        // strokes draw from too: a stroke of this side's own, sounded at once, may come after a stroke of
        // the partner's not known yet, and then another of its sounds plays than the confirmed match's.
        for (int p = 0; p < 2; ++p) {
            std::vector<Sound> want;
            for (const Sound &s : script.sounds)
                if (s.e.a == p + 1) want.push_back(s);
            QVERIFY(!want.empty());
            const std::vector<Sound> &got = heardOf[p];
            const auto same = [mine = p + 1 == own](const Sound &a, const Sound &b) {
                return mine ? a.tick == b.tick && a.e.kind == b.e.kind && a.e.a == b.e.a && a.e.b == b.e.b
                            : a == b;
            };
            for (std::size_t n = 0; n < std::max(got.size(), want.size()); ++n) {
                if (n < got.size() && n < want.size() && same(got[n], want[n])) continue;
                QFAIL(qPrintable(QStringLiteral("the %1 heard %2 where the match has %3")
                                     .arg(name, n < got.size() ? describe(got[n]) : QStringLiteral("nothing"),
                                          n < want.size() ? describe(want[n]) : QStringLiteral("nothing"))));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestNetSounds)
#include "tst_net_sounds.moc"
