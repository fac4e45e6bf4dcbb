// Network play's costs. A rollback of 8 ticks with its re-simulation (goal under 0.5 ms), on the real match
// and on the small fixture match of the tests; the bytes each way in a scripted rally over a simulated link
// (goal under 8 KB/s), headers of ENet, UDP and IPv4 estimated (net_traffic counts them on real ENet), with
// what the engine did meanwhile: rollbacks, their depth, stalls and skipped ticks; and the ticks from a key
// press to its figure moving on the presser's own screen, in a network match on each side and in a local
// match.

#include "match/networkmatch.h"
#include "net/rollback.h"
#include "rules/match.h"
#include "rules/netkeys.h"
#include "tests/netlink.h"
#include "tests/netstate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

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
    Match m = startingMatch(netplay::matchSetup(a));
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
    net::Rollback<State> e(start, {.localPlayer = 0});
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
// side's input of the next tick, run at once whatever the partner's keys. Args: the side (0 host, 1 guest)
// and the handshake's round trip in ms; the local match's count is given beside it (net_keys measures it
// over the simulated link).
void BM_KeyToMove(benchmark::State &state) {
    const int side = int(state.range(0));
    const Match start = servedMatch();
    const platform::AnsiChar left = agreedKey(side, 2);
    const auto at = [side](const Match &m) { return m.sides[std::size_t(side)].racketRight.Left; };
    int network = 0, local = 0;
    for (auto _ : state) {
        net::Rollback<Match> e(start, {.localPlayer = side, .roundTripMs = int(state.range(1))});
        e.addLocalKey(left);
        const int from = at(e.state());
        for (network = 1; network < 20; ++network) {
            e.advance();  // the partner's keys never arrive: its figure is predicted throughout
            if (at(e.state()) != from) break;
        }
        Match m = start;
        rules::key(m, left, rules::keepInValue());
        for (local = 1; local < 20; ++local) {
            stepMatch(m, {});
            if (at(m) != from) break;
        }
        benchmark::DoNotOptimize(m);
    }
    state.counters["network_ticks"] = network;
    state.counters["local_ticks"] = local;
}
BENCHMARK(BM_KeyToMove)->ArgsProduct({{0, 1}, {0, 100, 200}})->Iterations(1);

// The bytes each way on the real match, a minute of play from the first serve's wait, with what the
// engine did. Arg: the one-way delay in ms; jitter of a fifth of it, 10 % loss, 5 % duplicated, 5 % held
// back.
void BM_MatchOverLink(benchmark::State &state) {
    const int oneWay = int(state.range(0));
    const netsim::Conditions c{oneWay, oneWay / 5, 0.10, 0.05, 0.05, 0};
    net::Agreement a;
    a.swingDelay = 2;
    const Match start = startingMatch(netplay::matchSetup(a));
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
    state.counters["mismatches"] = double(bool(r.side[0].mismatch) + bool(r.side[1].mismatch));
}
BENCHMARK(BM_RallyOverLink)->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// How the partner's figure looks on a player's own screen. Both players walk, step up and back, and strike,
// each on its own keys, over a link; each side's screen shows its engine's match after each firing of its
// timer. Against the same match run without a network: the largest step a figure makes by itself in one
// tick (the larger of the sideways and the up-or-down distance, in pixels; the return to the places of a
// serve after a point left out), the partner's largest jump between two frames on the screen (likewise,
// frames across a point left out), and the largest part of a jump that the match itself did not make: the
// correction of a wrong guess, seen as the figure jumping. Arg: the round trip in ms; jitter of a fifth of
// the one-way delay each way, 5 % loss.
void BM_PartnerJump(benchmark::State &state) {
    const int rtt = int(state.range(0));
    const netsim::Conditions c{rtt / 2, rtt / 10, 0.05, 0, 0, 0};
    net::Agreement a;
    a.swingDelay = 2;
    const Match start = startingMatch(netplay::matchSetup(a));
    constexpr std::uint32_t kTicks = 4000;  // a minute of play
    const auto step = [](const FigurePicture &from, const FigurePicture &to) {
        return std::max(std::abs(to.Left - from.Left), std::abs(to.Top - from.Top));
    };
    // The truth: both figures after each tick (index 0: the start), and where a point was scored.
    std::vector<FigurePicture> truth[2] = {{start.sides[0].racketRight}, {start.sides[1].racketRight}};
    std::vector<int> points{0};  // points scored up to each tick
    int ownStep = 0;
    {
        Match m = start;
        for (std::uint32_t t = 0; t < kTicks; ++t) {
            const Match before = m;
            net::TickInput in;
            in.players[0] = agreedScript(11, 0, t);
            in.players[1] = agreedScript(11, 1, t);
            stepMatch(m, in);
            const bool point = std::any_of(m.events.begin(), m.events.end(), [](const MatchEvent &e) {
                return e.kind == MatchEventKind::ScoreCell;
            });
            if (!point)
                ownStep = std::max({ownStep, step(before.sides[0].racketRight, m.sides[0].racketRight),
                                    step(before.sides[1].racketRight, m.sides[1].racketRight)});
            truth[0].push_back(m.sides[0].racketRight);
            truth[1].push_back(m.sides[1].racketRight);
            points.push_back(points.back() + int(point));
        }
    }
    int jump[2] = {0, 0}, correction[2] = {0, 0}, beyond[2] = {0, 0};
    struct Shown {
        FigurePicture figure;
        std::uint32_t tick;
    };
    std::optional<Shown> last[2];
    netsim::Result<Match> r;
    for (auto _ : state) {
        r = netsim::playOverLink<Match>(
            c, 11, kTicks, start, agreedScript, {}, [&](int side, const net::Rollback<Match> &e) {
                const int partner = 1 - side;
                const std::uint32_t t = std::min(e.tick(), kTicks);
                const FigurePicture &now =
                    partner == 0 ? e.state().sides[0].racketRight : e.state().sides[1].racketRight;
                if (last[side] && e.tick() <= kTicks) {
                    const Shown &was = *last[side];
                    const FigurePicture &from = truth[partner][was.tick], &to = truth[partner][t];
                    const int off = std::max(std::abs((now.Left - was.figure.Left) - (to.Left - from.Left)),
                                             std::abs((now.Top - was.figure.Top) - (to.Top - from.Top)));
                    correction[side] = std::max(correction[side], off);
                    if (points[t] == points[was.tick]) {
                        const int d = step(was.figure, now);
                        jump[side] = std::max(jump[side], d);
                        if (d > ownStep) ++beyond[side];
                    }
                }
                last[side] = Shown{now, t};
            });
    }
    const double seconds = double(r.elapsedMs) / 1000.0;
    state.counters["own_largest_step_px"] = ownStep;
    for (int i = 0; i < 2; ++i) {
        const char *who = i == 0 ? "host" : "guest";
        const auto &s = r.side[i];
        state.counters[std::string(who) + "_partner_jump_px"] = jump[i];
        state.counters[std::string(who) + "_partner_correction_px"] = correction[i];
        state.counters[std::string(who) + "_jumps_beyond_step_per_s"] = double(beyond[i]) / seconds;
        state.counters[std::string(who) + "_rollbacks_per_s"] = double(s.stats.rollbacks) / seconds;
        state.counters[std::string(who) + "_max_depth"] = s.stats.maxDepth;
        state.counters[std::string(who) + "_mean_depth"] =
            s.stats.rollbacks ? double(s.stats.rolledTicks) / double(s.stats.rollbacks) : 0;
    }
    state.counters["mismatches"] = double(bool(r.side[0].mismatch) + bool(r.side[1].mismatch));
}
BENCHMARK(BM_PartnerJump)->Arg(0)->Arg(50)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
