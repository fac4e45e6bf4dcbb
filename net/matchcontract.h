#pragma once

// What network play asks of a match, and all it knows of one.
//
// A tick's input is, for each of the two players, the key characters delivered before that tick, in the
// order they came. A match state is any copyable value with two free functions found by argument-dependent
// lookup:
//
//     void stepMatch(State &state, const TickInput &input);      // one tick, deterministic, no side effects
//     std::uint64_t matchChecksum(const State &state);          // equal states give equal sums
//
// What a tick makes happen outside (a sound, a message) stays in the state for the caller to carry out: the
// rollback engine tells with every tick it runs whether that run is a tick's first, on a guessed partner
// input or on known ones, or a run again after a correction (see TickRun in net/rollback.h).

#include "platform/text/cp1251.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace net {

// The characters one player may deliver in one tick. A tick lasts 15 ms; a player's own keyboard repeat and
// a controller give far fewer, so anything beyond this in one tick can only be a flood and is dropped.
inline constexpr int kMaxKeysPerTick = 8;

// One player's key characters of one tick, in order: a fixed size, so a tick's input is a plain value.
class PlayerKeys {
  public:
    constexpr PlayerKeys() = default;

    // False, and the key is dropped, when the tick already holds kMaxKeysPerTick characters.
    constexpr bool add(platform::AnsiChar c) {
        if (count_ >= kMaxKeysPerTick) return false;
        keys_[count_++] = c;
        return true;
    }
    constexpr int size() const { return count_; }
    constexpr bool empty() const { return count_ == 0; }
    constexpr platform::AnsiChar operator[](int i) const { return keys_[std::size_t(i)]; }
    constexpr const platform::AnsiChar *begin() const { return keys_.data(); }
    constexpr const platform::AnsiChar *end() const { return keys_.data() + count_; }

    // The unused places stay zero, so the whole value compares.
    friend constexpr bool operator==(const PlayerKeys &, const PlayerKeys &) = default;

  private:
    std::array<platform::AnsiChar, kMaxKeysPerTick> keys_{};
    std::uint8_t count_ = 0;
};

// The input of one tick: player 1's characters, then player 2's, in that order within the tick.
struct TickInput {
    std::array<PlayerKeys, 2> players;
    friend constexpr bool operator==(const TickInput &, const TickInput &) = default;
};

// What network play needs of a match state.
template <class State>
concept MatchState = std::copyable<State> && requires(State &s, const State &cs, const TickInput &in) {
    { stepMatch(s, in) } -> std::same_as<void>;
    { matchChecksum(cs) } -> std::same_as<std::uint64_t>;
};

}  // namespace net

template <>
struct std::hash<net::PlayerKeys> {
    std::size_t operator()(const net::PlayerKeys &k) const noexcept {
        // FNV-1a over the count and the characters.
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
        mix(std::uint8_t(k.size()));
        for (const platform::AnsiChar c : k) mix(c);
        return std::size_t(h);
    }
};

template <>
struct std::hash<net::TickInput> {
    std::size_t operator()(const net::TickInput &t) const noexcept {
        const std::size_t a = std::hash<net::PlayerKeys>{}(t.players[0]);
        const std::size_t b = std::hash<net::PlayerKeys>{}(t.players[1]);
        return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};
