#pragma once

// Rollback: each side runs the match at once on its own keys, guesses that the partner pressed nothing, and
// when the partner's keys for a past tick arrive and differ from the guess, goes back to the last tick both
// sides agree on and runs forward again on what is known. So a player's own key takes effect on the next
// tick, as in a match on one computer, whatever the distance; the partner's moves show up to a one-way
// trip late, corrected. Going back and running 8 ticks again costs a few microseconds: no key of this
// side's is held back to spare the partner's guesses.
//
// The engine is transport-free: the caller feeds it the partner's Inputs and Checksum messages and sends
// what outgoing() and takeChecksums() give; the session carries them.

#include "net/matchcontract.h"
#include "net/protocol.h"
#include "platform/core/timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace net {

// How a tick was run, so that the caller knows which of its events to carry out. Over a match every tick is
// reported exactly once as Confirmed, Corrected or Kept: that is when the partner's events of it happen.
enum class TickRun : std::uint8_t {
    Confirmed,    // its first run, on both players' known keys: everything it makes happens
    Predicted,    // its first run, on a guess of the partner's keys: only this side's own events happen
    Corrected,    // run again after a wrong guess, now on known keys: the partner's events of it happen now
    Repredicted,  // run again, still on a guess: nothing happens (its own events happened at the first run)
    Kept,         // not run again: the guess proved right, so its predicted run stands; the partner's events
                  // of that run happen now (the state given is the one after it)
};

enum class Advance : std::uint8_t {
    Ran,      // the next tick ran
    Stalled,  // this side is as far ahead of the partner's known keys as it may go: it waits
    Skipped,  // this side runs ahead of the partner's clock: it lets one tick pass to let it catch up
};

struct RollbackOptions {
    int localPlayer = 0;                   // 0: this side plays player 1 (the host), 1: player 2 (the guest)
    int roundTripMs = 0;                   // the handshake's round trip, until the match measures its own
    int tickMs = platform::kTickPeriodMs;  // 0 or less: the game's own
};

template <MatchState State>
class Rollback {
  public:
    // How far this side may run past the last tick whose keys it knows from both: the ticks of a round trip
    // (with the two clocks together the partner's keys come a one-way trip late, but a lopsided link, the
    // start and the end of a pause may take the rest) and a margin for jitter, a few packets lost in a row
    // and the two timers' phases. Up to the ticks of a 250 ms round trip and the margin, 25 ticks, 375 ms:
    // past that this side waits for the partner.
    static constexpr int kWindowMargin = 8;
    static constexpr int kMaxWindow =
        (250 + platform::kTickPeriodMs - 1) / platform::kTickPeriodMs + kWindowMargin;
    // Checksums are compared after every so many confirmed ticks.
    static constexpr int kChecksumEvery = 30;

    using Observer = std::function<void(std::uint32_t tick, TickRun run, const State &after)>;

    Rollback(const State &start, const RollbackOptions &options)
        : state_(start),
          local_(std::clamp(options.localPlayer, 0, 1)),
          tickMs_(options.tickMs > 0 ? options.tickMs : platform::kTickPeriodMs),
          rttMs_(std::max(0, options.roundTripMs)),
          states_(kStateSlots, start),
          // The guest hears that the match is on when the host's terms arrive, the host half a round trip
          // later when the guest's answer does: the guest lets as many ticks pass first, so that both run a
          // tick at the same moment and neither must be held back by skipped ticks.
          startWait_(local_ == 1 ? std::uint32_t((rttMs_ / 2 + tickMs_ / 2) / tickMs_) : 0) {}

    // A key delivered before the next tick this side runs; false when that tick already has kMaxKeysPerTick.
    bool addLocalKey(platform::AnsiChar c) { return pending_.add(c); }

    // Corrects what the partner's keys proved wrong, then runs the next tick on the keys given since the
    // last run, unless this side must wait or let one pass; a tick is let pass only while no key waits, so
    // a key never waits for it. The keys given meanwhile stay for the run that comes.
    Advance advance(const Observer &observer = {}) {
        synchronize(observer);
        if (current_ - confirmed_ >= std::uint32_t(window()) ||
            current_ + 1 - partnerHolds_ > std::uint32_t(kMaxInputsPerPacket)) {
            ++stalls_;
            return Advance::Stalled;
        }
        if (pending_.empty() && (startWait_ > 0 || shouldSkip())) {
            if (startWait_ > 0) --startWait_;
            ++skips_;
            lastSkip_ = current_;
            return Advance::Skipped;
        }
        const std::uint32_t t = current_;
        localSlot(t) = pending_;
        pending_ = PlayerKeys();
        const bool known = t < remoteKnown_;
        const TickInput input = inputOf(t, known);
        stateBefore(t) = state_;
        used(t) = input.players[remotePlayer()];
        stepMatch(state_, input);
        ++current_;
        if (known) confirmTo(current_);
        if (observer) observer(t, known ? TickRun::Confirmed : TickRun::Predicted, state_);
        return Advance::Ran;
    }

    // Goes back to the first tick whose guess the partner's keys proved wrong and runs forward again. The
    // ticks whose keys became known are reported in order. advance() does this first; a caller that does
    // not run a tick now may call it alone.
    void synchronize(const Observer &observer = {}) {
        const std::uint32_t newConfirmed = std::min(remoteKnown_, current_);
        std::uint32_t t = confirmed_;
        for (; t < newConfirmed; ++t) {
            if (remote(t) != used(t)) break;
            if (observer) observer(t, TickRun::Kept, t + 1 == current_ ? state_ : stateBefore(t + 1));
        }
        if (t < newConfirmed) {
            const std::uint32_t depth = current_ - t;
            ++rollbacks_;
            rolledTicks_ += depth;
            maxDepth_ = std::max(maxDepth_, depth);
            state_ = stateBefore(t);
            for (; t < current_; ++t) {
                const bool known = t < remoteKnown_;
                const TickInput input = inputOf(t, known);
                stateBefore(t) = state_;
                used(t) = input.players[remotePlayer()];
                stepMatch(state_, input);
                if (observer) observer(t, known ? TickRun::Corrected : TickRun::Repredicted, state_);
            }
        }
        confirmTo(newConfirmed);
    }

    // The partner's keys, clock and acknowledgement. Keys this side already holds are kept as they were;
    // keys past a gap wait for the packet that fills it (every packet starts at the oldest the partner
    // has not seen acknowledged).
    void receive(const Inputs &packet, std::uint32_t nowMs) {
        partnerHolds_ = std::max(partnerHolds_, std::min(packet.received, current_));
        for (std::size_t i = 0; i < packet.keys.size(); ++i) {
            const std::uint32_t t = packet.startTick + std::uint32_t(i);
            if (t < remoteKnown_) continue;
            if (t > remoteKnown_ || t >= confirmed_ + kRing) break;
            remote(t) = packet.keys[i];
            ++remoteKnown_;
        }
        if (packet.echo != 0) {
            const std::int64_t sample = std::int64_t(nowMs) - packet.echo - packet.echoAge;
            if (sample >= 0 && sample < 10'000) {
                rttMs_ = measuredRtt_ ? (7 * rttMs_ + int(sample) + 4) / 8 : int(sample);
                measuredRtt_ = true;
            }
        }
        if (packet.stamp != 0 && packet.stamp >= partnerStamp_) {
            partnerStamp_ = packet.stamp;
            partnerStampAt_ = nowMs;
            // Where the partner's clock stands now: its tick when it sent, and half a round trip since.
            const double partnerNow = double(packet.tick) + rttMs_ / 2.0 / tickMs_;
            advantages_[advantageCount_++ % advantages_.size()] = double(current_) - partnerNow;
            partnerAdvantage_ = packet.advantage;
        }
    }

    // The partner's checksum of its confirmed match; compared with this side's own when both are there.
    void receive(const Checksum &theirs) {
        if (theirs.ticks == 0 || theirs.ticks % kChecksumEvery != 0) return;
        if (const auto mine = findSum(mySums_, theirs.ticks)) {
            compare(*mine, theirs.sum, theirs.ticks);
        } else if (theirs.ticks > confirmed_ && theirs.ticks <= confirmed_ + kRing) {
            remember(theirSums_, theirs);
        }
    }

    // The packet to send now: every key of this side the partner has not acknowledged.
    Inputs outgoing(std::uint32_t nowMs) const {
        Inputs p;
        p.startTick = partnerHolds_;
        p.keys.reserve(current_ - partnerHolds_);
        for (std::uint32_t t = partnerHolds_; t < current_; ++t) p.keys.push_back(localKeys(t));
        p.received = remoteKnown_;
        p.tick = current_;
        p.advantage = std::int8_t(std::clamp(std::lround(averageAdvantage()), -100l, 100l));
        p.stamp = nowMs;
        p.echo = partnerStamp_;
        p.echoAge = std::uint16_t(std::clamp<std::int64_t>(std::int64_t(nowMs) - partnerStampAt_, 0, 65535));
        return p;
    }

    // The checksums made since the last call, to send on the reliable channel.
    std::deque<Checksum> takeChecksums() { return std::exchange(outbox_, {}); }

    // The first confirmed tick count whose checksums differed: the match can no longer be trusted.
    std::optional<std::uint32_t> mismatch() const { return mismatch_; }

    // Both players' keys of a tick whose partner keys are known, while it is still held (as long as the
    // observer hears of it): what a recording of the confirmed match writes down.
    TickInput knownInput(std::uint32_t t) const {
        TickInput in;
        in.players[local_] = localKeys(t);
        in.players[remotePlayer()] = remoteKeys_[t % kRing];
        return in;
    }

    // This side's own keys of a tick it has run, while it is held.
    PlayerKeys ownKeys(std::uint32_t t) const { return localKeys(t); }

    const State &state() const { return state_; }
    // The match after its first `ticks` ticks, for confirmedTicks() <= ticks <= tick(): what was run of it
    // on the partner's known keys, and on guesses from confirmedTicks() on.
    const State &stateAfter(std::uint32_t ticks) const {
        return ticks >= current_ ? state_ : states_[ticks % kStateSlots];
    }
    std::uint32_t tick() const { return current_; }
    std::uint32_t confirmedTicks() const { return confirmed_; }
    int roundTripMs() const { return rttMs_; }
    // How many ticks this side may run past the last confirmed one now: the ticks of the measured round
    // trip and kWindowMargin, at most kMaxWindow.
    int window() const {
        return std::clamp((rttMs_ + tickMs_ - 1) / tickMs_ + kWindowMargin, kWindowMargin, kMaxWindow);
    }
    int localPlayer() const { return local_; }

    struct Stats {
        std::uint64_t rollbacks = 0;
        std::uint64_t rolledTicks = 0;  // ticks run again, over all rollbacks
        std::uint32_t maxDepth = 0;
        std::uint64_t stalls = 0;
        std::uint64_t skips = 0;
        std::uint64_t checksumsCompared = 0;
    };
    Stats stats() const { return {rollbacks_, rolledTicks_, maxDepth_, stalls_, skips_, compared_}; }

  private:
    // Keys are kept for as long as they may still be sent or compared: both are bounded by the window and
    // the packet's limit, well inside this ring.
    static constexpr std::uint32_t kRing = 128;
    static constexpr std::uint32_t kStateSlots = kMaxWindow + 1;
    static constexpr std::size_t kSumsKept = 8;
    // Ticks between two skips, so that a skip's effect is seen on the partner's clock before the next.
    static constexpr std::uint32_t kSkipSpacing = 20;

    int remotePlayer() const { return 1 - local_; }
    PlayerKeys &localSlot(std::uint32_t t) { return localKeys_[t % kRing]; }
    const PlayerKeys &localKeys(std::uint32_t t) const { return localKeys_[t % kRing]; }
    PlayerKeys &remote(std::uint32_t t) { return remoteKeys_[t % kRing]; }
    PlayerKeys &used(std::uint32_t t) { return usedKeys_[t % kRing]; }
    State &stateBefore(std::uint32_t t) { return states_[t % kStateSlots]; }

    TickInput inputOf(std::uint32_t t, bool known) {
        TickInput in;
        in.players[local_] = localKeys(t);
        if (known) in.players[remotePlayer()] = remote(t);
        return in;
    }

    double averageAdvantage() const {
        const std::size_t n = std::min<std::size_t>(advantageCount_, advantages_.size());
        if (n == 0) return 0;
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += advantages_[i];
        return sum / double(n);
    }

    // As the rollback libraries do: both sides measure how far ahead they are, and the one ahead by a whole
    // tick or more (half the difference of the two views, which cancels a lopsided round trip) lets a tick
    // pass now and then.
    bool shouldSkip() const {
        if (advantageCount_ < advantages_.size()) return false;
        if (current_ < lastSkip_ + kSkipSpacing) return false;
        return (averageAdvantage() - double(partnerAdvantage_)) / 2.0 >= 1.0;
    }

    void confirmTo(std::uint32_t newConfirmed) {
        for (std::uint32_t c = (confirmed_ / kChecksumEvery + 1) * kChecksumEvery; c <= newConfirmed;
             c += kChecksumEvery) {
            const State &s = c == current_ ? state_ : stateBefore(c);
            const Checksum mine{c, matchChecksum(s)};
            outbox_.push_back(mine);
            remember(mySums_, mine);
            if (const auto theirs = findSum(theirSums_, c)) compare(mine.sum, *theirs, c);
        }
        confirmed_ = std::max(confirmed_, newConfirmed);
    }

    static std::optional<std::uint64_t> findSum(const std::deque<Checksum> &sums, std::uint32_t ticks) {
        for (const Checksum &s : sums)
            if (s.ticks == ticks) return s.sum;
        return std::nullopt;
    }
    static void remember(std::deque<Checksum> &sums, const Checksum &c) {
        for (const Checksum &s : sums)
            if (s.ticks == c.ticks) return;
        sums.push_back(c);
        if (sums.size() > kSumsKept) sums.pop_front();
    }
    void compare(std::uint64_t mine, std::uint64_t theirs, std::uint32_t ticks) {
        ++compared_;
        if (mine != theirs && !mismatch_) mismatch_ = ticks;
    }

    State state_;
    int local_;
    int tickMs_;
    int rttMs_;
    bool measuredRtt_ = false;

    PlayerKeys pending_;
    std::array<PlayerKeys, kRing> localKeys_{};
    std::array<PlayerKeys, kRing> remoteKeys_{};
    std::array<PlayerKeys, kRing> usedKeys_{};
    std::vector<State> states_;  // the state before each tick from confirmed_ to current_ - 1

    std::uint32_t current_ = 0;       // the next tick to run; this side's keys of the ticks before it are set
    std::uint32_t confirmed_ = 0;     // ticks 0 to confirmed_ - 1 are final
    std::uint32_t remoteKnown_ = 0;   // the partner's keys of ticks 0 to remoteKnown_ - 1 are here
    std::uint32_t partnerHolds_ = 0;  // the partner acknowledged this side's keys up to here
    std::uint32_t startWait_;         // the ticks still to let pass at the start

    std::uint32_t partnerStamp_ = 0;
    std::uint32_t partnerStampAt_ = 0;
    std::array<double, 16> advantages_{};
    std::size_t advantageCount_ = 0;
    std::int8_t partnerAdvantage_ = 0;
    std::uint32_t lastSkip_ = 0;

    std::deque<Checksum> outbox_;
    std::deque<Checksum> mySums_;
    std::deque<Checksum> theirSums_;
    std::optional<std::uint32_t> mismatch_;

    std::uint64_t rollbacks_ = 0;
    std::uint64_t rolledTicks_ = 0;
    std::uint32_t maxDepth_ = 0;
    std::uint64_t stalls_ = 0;
    std::uint64_t skips_ = 0;
    std::uint64_t compared_ = 0;
};

}  // namespace net
