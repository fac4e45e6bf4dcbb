// Network play's costs. A rollback of 8 ticks with its re-simulation (goal under 0.5 ms), on the real match
// and on the small fixture match of the tests; the bytes each way in a scripted rally over a simulated link
// (goal under 8 KB/s), headers of ENet, UDP and IPv4 estimated, with what the engine did meanwhile:
// rollbacks, their depth, stalls and skipped ticks; and the ticks from a key press to its figure moving on
// the presser's own screen, in a network match at each input delay and in a local match.

#include "match/match.h"
#include "match/netkeys.h"
#include "match/netplay.h"
#include "net/rollback.h"
#include "tests/netlink.h"
#include "tests/netstate.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// An agreed key of a player by its role (0 up ... 5 stroke ... 8 spin to the right).
platform::AnsiChar agreedKey(int player, int role) {
    return netplay::agreedBindings()[std::size_t(player * settings::kKeysPerPlayer + role)];
}

// The real match as a network match starts it, past the wait before the first serve and with the ball
// served, so that every tick moves the ball and the figures.
Match servedMatch() {
    net::Agreement a;
    a.court = net::Court::Sand;
    a.swingDelay = 2;
    Match m = netplay::startingMatch(a);
    while (m.waitTicks > 0) stepMatch(m, {});
    net::TickInput serve;
    serve.players[0].add(agreedKey(0, 5));
    stepMatch(m, serve);
    return m;
}

// The fixture's scripted keys, as the real match's agreed keys of the player.
net::PlayerKeys agreedScript(std::uint32_t seed, int player, std::uint32_t tick) {
    net::PlayerKeys k;
    for (const platform::AnsiChar c : netsim::scriptedKeys(seed, player, tick)) {
        const char *roles = "wsad q";
        const char *at = std::strchr(roles, char(c));
        k.add(agreedKey(player, at ? int(at - roles) : 5));
    }
    return k;
}

// A side 8 ticks past the last tick it knows the partner's keys of, its own keys pressed in all of them.
template <class State>
net::Rollback<State> eightAhead(const State &start, platform::AnsiChar walk) {
    net::Rollback<State> e(start, {0, 0, 0});
    for (std::uint32_t t = 0; t < 100; ++t) {
        for (const platform::AnsiChar c : netsim::scriptedKeys(1, 0, t)) e.addLocalKey(c);
        e.advance();
        net::Inputs known;
        known.startTick = t;
        known.keys = {net::PlayerKeys()};
        known.received = t + 1;
        e.receive(known, 1);
    }
    e.synchronize();
    for (int i = 0; i < 8; ++i) {
        e.addLocalKey(walk);
        e.advance();
    }
    return e;
}

template <class State>
void rollback8(benchmark::State &state, const State &start, platform::AnsiChar walk,
               platform::AnsiChar late) {
    const net::Rollback<State> prepared = eightAhead(start, walk);
    // The partner pressed a key in the oldest of the 8: all 8 run again.
    net::Inputs packet;
    packet.startTick = prepared.confirmedTicks();
    packet.keys.assign(8, net::PlayerKeys());
    packet.keys[0].add(late);
    std::uint64_t rolled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        net::Rollback<State> e = prepared;
        state.ResumeTiming();
        e.receive(packet, 2);
        e.synchronize();
        benchmark::DoNotOptimize(e.state());
        rolled += e.stats().rolledTicks;
    }
    state.counters["ticks_rerun"] = double(rolled) / double(state.iterations());
}

void BM_Rollback8Ticks(benchmark::State &state) {
    rollback8(state, FixtureMatch{}, 'd', 'a');
}
BENCHMARK(BM_Rollback8Ticks)->Unit(benchmark::kMicrosecond);

// The real match in a rally: the partner's late key turns its figure, so the 8 ticks run again differ.
void BM_Rollback8TicksMatch(benchmark::State &state) {
    rollback8(state, servedMatch(), agreedKey(0, 3), agreedKey(1, 2));
}
BENCHMARK(BM_Rollback8TicksMatch)->Unit(benchmark::kMicrosecond);

// Ticks from a key to the presser's figure moving on its own screen. In a local match the key runs on the
// value the moment it comes and the figure moves on the next tick; in a network match the key is this
// side's input of the tick after the input delay, run at once whatever the partner's keys. Arg: the input
// delay; the local match's count is given beside it.
void BM_KeyToMove(benchmark::State &state) {
    const int delay = int(state.range(0));
    const Match start = servedMatch();
    const platform::AnsiChar left = agreedKey(0, 2);
    int network = 0, local = 0;
    for (auto _ : state) {
        net::Rollback<Match> e(start, {0, delay, 0});
        e.addLocalKey(left);
        const int from = e.state().p1.Left;
        for (network = 1; network < 20; ++network) {
            e.advance();  // the partner's keys never arrive: its figure is predicted throughout
            if (e.state().p1.Left != from) break;
        }
        Match m = start;
        rules::key(m, left, rules::keepInValue());
        for (local = 1; local < 20; ++local) {
            stepMatch(m, {});
            if (m.p1.Left != from) break;
        }
        benchmark::DoNotOptimize(m);
    }
    state.counters["network_ticks"] = network;
    state.counters["local_ticks"] = local;
}
BENCHMARK(BM_KeyToMove)->DenseRange(0, 4)->Iterations(1);

// The bytes each way on the real match, a minute of play from the first serve's wait, with what the
// engine did. Arg: the one-way delay in ms; jitter of a fifth of it, 10 % loss, 5 % duplicated, 5 % held
// back.
void BM_MatchOverLink(benchmark::State &state) {
    const int oneWay = int(state.range(0));
    const netsim::Conditions c{oneWay, oneWay / 5, 0.10, 0.05, 0.05, 0};
    net::Agreement a;
    a.swingDelay = 2;
    const Match start = netplay::startingMatch(a);
    netsim::Result<Match> r;
    for (auto _ : state) r = netsim::playOverLink(c, 11, 4000, start, agreedScript);
    const double seconds = double(r.elapsedMs) / 1000.0;
    for (int i = 0; i < 2; ++i) {
        const char *who = i == 0 ? "host" : "guest";
        const auto &s = r.side[i];
        state.counters[std::string(who) + "_bytes_per_s"] = double(s.bytesSent) / seconds;
        state.counters[std::string(who) + "_rollbacks_per_s"] = double(s.stats.rollbacks) / seconds;
        state.counters[std::string(who) + "_max_depth"] = s.stats.maxDepth;
        state.counters[std::string(who) + "_mean_depth"] =
            s.stats.rollbacks ? double(s.stats.rolledTicks) / double(s.stats.rollbacks) : 0;
    }
    state.counters["input_delay"] = r.side[0].inputDelay;
    state.counters["mismatches"] = double(bool(r.side[0].mismatch) + bool(r.side[1].mismatch));
}
BENCHMARK(BM_MatchOverLink)->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arg: the one-way delay in ms; jitter of a fifth of it, 10 % loss, 5 % duplicated, 5 % held back.
void BM_RallyOverLink(benchmark::State &state) {
    const int oneWay = int(state.range(0));
    const netsim::Conditions c{oneWay, oneWay / 5, 0.10, 0.05, 0.05, 0};
    netsim::Result<> r;
    for (auto _ : state) r = netsim::playOverLink(c, 11, 4000);  // a minute of play
    const double seconds = double(r.elapsedMs) / 1000.0;
    for (int i = 0; i < 2; ++i) {
        const char *who = i == 0 ? "host" : "guest";
        const auto &s = r.side[i];
        state.counters[std::string(who) + "_bytes_per_s"] = double(s.bytesSent) / seconds;
        state.counters[std::string(who) + "_rollbacks_per_s"] = double(s.stats.rollbacks) / seconds;
        state.counters[std::string(who) + "_max_depth"] = s.stats.maxDepth;
        state.counters[std::string(who) + "_mean_depth"] =
            s.stats.rollbacks ? double(s.stats.rolledTicks) / double(s.stats.rollbacks) : 0;
        state.counters[std::string(who) + "_skips"] = double(s.stats.skips);
        state.counters[std::string(who) + "_stalls"] = double(s.stats.stalls);
    }
    state.counters["input_delay"] = r.side[0].inputDelay;
    state.counters["mismatches"] = double(bool(r.side[0].mismatch) + bool(r.side[1].mismatch));
}
BENCHMARK(BM_RallyOverLink)->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
