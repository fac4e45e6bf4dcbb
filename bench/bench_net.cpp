// Network play's costs. A rollback of 8 ticks with its re-simulation (goal under 0.5 ms), on the small
// fixture match of the tests until the real match is joined to the engine; and the bytes each way in a
// scripted rally over a simulated link (goal under 8 KB/s), headers of ENet, UDP and IPv4 included, with
// what the engine did meanwhile: rollbacks, their depth, stalls and skipped ticks.

#include "net/rollback.h"
#include "tests/netlink.h"
#include "tests/netstate.h"

#include <benchmark/benchmark.h>

namespace {

using Engine = net::Rollback<FixtureMatch>;

// A side 8 ticks past the last tick it knows the partner's keys of, its own keys pressed in all of them.
Engine eightAhead() {
    Engine e(FixtureMatch{}, {0, 0, 0});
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
        e.addLocalKey('d');
        e.advance();
    }
    return e;
}

void BM_Rollback8Ticks(benchmark::State &state) {
    const Engine prepared = eightAhead();
    // The partner pressed a key in the oldest of the 8: all 8 run again.
    net::Inputs late;
    late.startTick = prepared.confirmedTicks();
    late.keys.assign(8, net::PlayerKeys());
    late.keys[0].add('a');
    std::uint64_t rolled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine e = prepared;
        state.ResumeTiming();
        e.receive(late, 2);
        e.synchronize();
        benchmark::DoNotOptimize(e.state());
        rolled += e.stats().rolledTicks;
    }
    state.counters["ticks_rerun"] = double(rolled) / double(state.iterations());
}
BENCHMARK(BM_Rollback8Ticks)->Unit(benchmark::kMicrosecond);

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
