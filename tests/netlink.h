#pragma once

// Two rollback engines joined by a simulated link, in one process, on a simulated clock of milliseconds:
// each side's timer ticks at the game's period, each packet is encoded, may be lost, delayed with jitter
// (so reordered) or duplicated, and is decoded again on arrival. The inputs are scripted per tick, so the
// same match can be run without a network and compared.

#include "net/protocol.h"
#include "net/rollback.h"
#include "tests/netstate.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace netsim {

struct Conditions {
    int oneWayMs = 0;        // the delay each way; the round trip is twice this
    int jitterMs = 0;        // each packet's delay is off by up to this either way
    double loss = 0;         // the share of input packets lost
    double duplicate = 0;    // the share of input packets that arrive twice
    double reorder = 0;      // the share of input packets held back by another round trip
    double guestFaster = 0;  // the guest's clock runs faster by this share
};

// The keys a player presses for a tick of a scripted rally: mostly none, now and then one or a few.
inline net::PlayerKeys scriptedKeys(std::uint32_t seed, int player, std::uint32_t tick) {
    std::uint32_t h = seed * 2654435761u ^ std::uint32_t(player) * 40503u ^ tick * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    net::PlayerKeys k;
    // Nothing in the first ticks.
    if (tick < 4 || h % 6 != 0) return k;
    static constexpr char kKeys[] = "ad ad  adwsq";
    const int n = 1 + int((h >> 8) % 3 == 0) + int((h >> 10) % 7 == 0);
    for (int i = 0; i < n; ++i) k.add(platform::AnsiChar(kKeys[(h >> (12 + 4 * i)) % (sizeof kKeys - 1)]));
    return k;
}

// Who presses what in a scripted match: the keys of a player for a tick.
using KeyScript = std::function<net::PlayerKeys(std::uint32_t seed, int player, std::uint32_t tick)>;

// The same match run without a network: the confirmed state after each tick, by its checksum.
template <net::MatchState State = FixtureMatch>
std::vector<std::uint64_t> playLocally(std::uint32_t seed, std::uint32_t ticks, const State &start = {},
                                       const KeyScript &script = scriptedKeys) {
    State m = start;
    std::vector<std::uint64_t> sums;
    for (std::uint32_t t = 0; t < ticks; ++t) {
        net::TickInput in;
        in.players[0] = script(seed, 0, t);
        in.players[1] = script(seed, 1, t);
        stepMatch(m, in);
        sums.push_back(matchChecksum(m));
    }
    return sums;
}

class Link {
  public:
    Link(const Conditions &c, std::uint32_t seed) : c_(c), rng_(seed) {}

    // An input packet: unsequenced and unreliable.
    void sendUnreliable(const QByteArray &bytes, std::int64_t now) {
        sentBytes_ += std::uint64_t(bytes.size()) + kOverhead;
        ++sentPackets_;
        if (chance(c_.loss)) return;
        queue(bytes, now + delay() + (chance(c_.reorder) ? 2 * c_.oneWayMs + 20 : 0));
        if (chance(c_.duplicate)) queue(bytes, now + delay());
    }
    // A checksum: reliable and in order, as ENet's reliable channel delivers it.
    void sendReliable(const QByteArray &bytes, std::int64_t now) {
        sentBytes_ += std::uint64_t(bytes.size()) + kOverhead;
        ++sentPackets_;
        lastReliable_ = std::max(lastReliable_, now + delay());
        queue(bytes, lastReliable_);
    }
    // The packets due by now, in the order they arrive.
    std::vector<QByteArray> arrived(std::int64_t now) {
        std::vector<QByteArray> out;
        std::stable_sort(inFlight_.begin(), inFlight_.end(),
                         [](const auto &a, const auto &b) { return a.at < b.at; });
        while (!inFlight_.empty() && inFlight_.front().at <= now) {
            out.push_back(inFlight_.front().bytes);
            inFlight_.erase(inFlight_.begin());
        }
        return out;
    }
    // What went on the wire: the messages with ENet's headers (12 bytes) and UDP's and IPv4's (28 bytes).
    std::uint64_t sentBytes() const { return sentBytes_; }
    std::uint64_t sentPackets() const { return sentPackets_; }

  private:
    static constexpr std::uint64_t kOverhead = 12 + 28;
    struct InFlight {
        std::int64_t at;
        QByteArray bytes;
    };
    bool chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    std::int64_t delay() {
        if (c_.jitterMs == 0) return c_.oneWayMs;
        return std::max(0, c_.oneWayMs + std::uniform_int_distribution<int>(-c_.jitterMs, c_.jitterMs)(rng_));
    }
    void queue(const QByteArray &bytes, std::int64_t at) { inFlight_.push_back({at, bytes}); }

    Conditions c_;
    std::mt19937 rng_;
    std::vector<InFlight> inFlight_;
    std::int64_t lastReliable_ = 0;
    std::uint64_t sentBytes_ = 0;
    std::uint64_t sentPackets_ = 0;
};

template <net::MatchState State = FixtureMatch>
struct SideResult {
    std::vector<std::uint64_t> confirmed;  // the checksum after each tick, when it was confirmed
    std::vector<int> timesConfirmed;       // how often each tick was reported confirmed
    std::vector<int> predictedRuns;        // how often each tick ran on a guess
    typename net::Rollback<State>::Stats stats;
    std::optional<std::uint32_t> mismatch;
    std::uint64_t bytesSent = 0;
};

template <net::MatchState State = FixtureMatch>
struct Result {
    bool finished = false;
    std::int64_t elapsedMs = 0;
    SideResult<State> side[2];
    State last[2];  // each side's match when it had confirmed every tick
};

// Hears every tick each side runs, with that side's engine, as a caller of the engine would.
template <net::MatchState State = FixtureMatch>
using Watch = std::function<void(int side, std::uint32_t tick, net::TickRun run, const State &after,
                                 const net::Rollback<State> &engine)>;

// Sees each side's engine after each firing of its timer: its state is what that side's screen shows.
template <net::MatchState State = FixtureMatch>
using Frame = std::function<void(int side, const net::Rollback<State> &engine)>;

// Plays `ticks` scripted ticks over the link until both sides have confirmed them all, or gives up after a
// simulated minute beyond what the match needs.
template <net::MatchState State = FixtureMatch>
Result<State> playOverLink(const Conditions &c, std::uint32_t seed, std::uint32_t ticks,
                           const State &start = {}, const KeyScript &script = scriptedKeys,
                           const Watch<State> &watch = {}, const Frame<State> &frame = {}) {
    using Engine = net::Rollback<State>;
    const int rtt = 2 * c.oneWayMs;
    Result<State> result;
    struct Side {
        std::unique_ptr<Engine> engine;
        double nextTickAt = 0;
        double period = platform::kTickPeriodMs;
        bool keysGiven = false;
    } sides[2];
    Link links[2] = {Link(c, seed * 3 + 1), Link(c, seed * 3 + 2)};  // links[i] carries side i's packets
    for (int i = 0; i < 2; ++i) {
        sides[i].engine = std::make_unique<Engine>(
            start,
            net::RollbackOptions{.localPlayer = i, .roundTripMs = rtt, .tickMs = platform::kTickPeriodMs});
        result.side[i].confirmed.assign(ticks, 0);
        result.side[i].timesConfirmed.assign(ticks, 0);
        result.side[i].predictedRuns.assign(ticks, 0);
    }
    // The host starts when the guest's last word of the handshake arrives, one way after the guest.
    sides[0].nextTickAt = c.oneWayMs;
    sides[1].period = platform::kTickPeriodMs / (1.0 + c.guestFaster);

    const std::int64_t limit = std::int64_t(ticks) * platform::kTickPeriodMs * 3 + 60'000;
    for (std::int64_t now = 0; now < limit; ++now) {
        for (int i = 0; i < 2; ++i) {
            Engine &e = *sides[i].engine;
            for (const QByteArray &bytes : links[1 - i].arrived(now)) {
                const auto message = net::decode(bytes);
                if (!message) continue;
                if (const auto *in = std::get_if<net::Inputs>(&*message))
                    e.receive(*in, std::uint32_t(now + 1));
                if (const auto *sum = std::get_if<net::Checksum>(&*message)) e.receive(*sum);
            }
        }
        for (int i = 0; i < 2; ++i) {
            Side &s = sides[i];
            if (now < s.nextTickAt) continue;
            s.nextTickAt += s.period;
            Engine &e = *s.engine;
            SideResult<State> &r = result.side[i];
            if (!s.keysGiven) {
                // The keys pressed before this firing, for the tick it is to run.
                const std::uint32_t t = e.tick();
                if (t < ticks)
                    for (const platform::AnsiChar k : script(seed, i, t)) e.addLocalKey(k);
                s.keysGiven = true;
            }
            const auto ran = e.advance(
                [&r, &result, &e, &watch, i, ticks](std::uint32_t t, net::TickRun run, const State &m) {
                    if (t >= ticks) return;
                    if (watch) watch(i, t, run, m, e);
                    if (run == net::TickRun::Predicted || run == net::TickRun::Repredicted)
                        ++r.predictedRuns[t];
                    if (run == net::TickRun::Confirmed || run == net::TickRun::Corrected ||
                        run == net::TickRun::Kept) {
                        ++r.timesConfirmed[t];
                        r.confirmed[t] = matchChecksum(m);
                        if (t + 1 == ticks) result.last[i] = m;
                    }
                });
            if (ran == net::Advance::Ran) s.keysGiven = false;
            if (frame) frame(i, e);
            links[i].sendUnreliable(net::encode(e.outgoing(std::uint32_t(now + 1))), now);
            for (const net::Checksum &sum : e.takeChecksums()) links[i].sendReliable(net::encode(sum), now);
        }
        if (sides[0].engine->confirmedTicks() >= ticks && sides[1].engine->confirmedTicks() >= ticks) {
            result.finished = true;
            result.elapsedMs = now;
            break;
        }
    }
    for (int i = 0; i < 2; ++i) {
        result.side[i].stats = sides[i].engine->stats();
        result.side[i].mismatch = sides[i].engine->mismatch();
        result.side[i].bytesSent = links[i].sentBytes();
    }
    return result;
}

}  // namespace netsim
