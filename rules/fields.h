#pragma once

// Every field of the match value, once, in a fixed order, with the range a stored value may take: the one
// list that comparing, summing and the replay files go by, so a field added to Match and not here is caught
// by the count below. The ranges are wide; they only keep a value read from a file to numbers whose sums
// cannot overflow in any match a file may hold.

#include "rules/match.h"

#include <cstdint>
#include <limits>
#include <type_traits>

inline constexpr int kMatchFields = 86;

namespace matchfields {

inline constexpr std::int64_t kPlace = 100000;   // any place on or off the court
inline constexpr std::int64_t kStep = 1000;      // any step per tick
inline constexpr std::int64_t kCount = 1000000;  // scores, the game number
inline constexpr std::int64_t kLarge = 1 << 30;  // counters that grow through a match
inline constexpr std::int64_t kInt = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kU32 = std::numeric_limits<std::uint32_t>::max();

template <class M, class T, class F>
void field(M &, T &value, std::int64_t lo, std::int64_t hi, F &f) {
    if constexpr (std::is_const_v<M>) {
        f(value, lo, hi);
    } else if constexpr (std::is_enum_v<std::remove_const_t<T>>) {
        auto v = std::underlying_type_t<T>(value);
        f(v, lo, hi);
        value = T(v);
    } else {
        f(value, lo, hi);
    }
}

template <class M, class I, class F>
void item(M &m, I &it, F &f) {
    field(m, it.Left, -kPlace, kPlace, f);
    field(m, it.Top, -kPlace, kPlace, f);
    field(m, it.Width, 0, kPlace, f);
    field(m, it.Height, 0, kPlace, f);
    field(m, it.Visible, 0, 1, f);
}

template <class M, class P, class F>
void figure(M &m, P &fig, F &f) {
    item(m, fig, f);
    int shown = fig.Picture.shown();
    int generation = fig.Picture.generation();
    field(m, shown, 0, 3, f);
    field(m, generation, 0, kLarge, f);
    if constexpr (!std::is_const_v<M>) fig.Picture.restore(FigureLook::Shown(shown), generation);
}

}  // namespace matchfields

// Calls f(field, lo, hi) for every field; with a Match that is not const, f may change the field.
template <class M, class F>
void forEachField(M &m, F &&f) {
    using namespace matchfields;
    static_assert(std::is_same_v<std::remove_const_t<M>, Match>);
    field(m, m.sides[0].games, -kCount, kCount, f);
    field(m, m.sides[1].games, -kCount, kCount, f);
    field(m, m.sides[0].points, -kCount, kCount, f);
    field(m, m.sides[1].points, -kCount, kCount, f);
    field(m, m.pointsPlayed, -kCount, kCount, f);
    field(m, m.server, -kCount, kCount, f);
    field(m, m.gameNo, -kCount, kCount, f);
    field(m, m.ballDX, -kStep, kStep, f);
    field(m, m.ballDY, -kStep, kStep, f);
    field(m, m.sides[0].dx, -kStep, kStep, f);
    field(m, m.sides[1].dx, -kStep, kStep, f);
    field(m, m.spin, -kStep, kStep, f);
    field(m, m.soundNo, -kCount, kCount, f);
    field(m, m.sides[0].swing, -kCount, kCount, f);
    field(m, m.sides[1].swing, -kCount, kCount, f);
    field(m, m.animTick, -kLarge, kLarge, f);
    item(m, m.ball, f);                    // 21
    figure(m, m.sides[0].racketRight, f);  // 28
    figure(m, m.sides[0].racketLeft, f);   // 35
    figure(m, m.sides[1].racketLeft, f);   // 42
    figure(m, m.sides[1].racketRight, f);  // 49
    field(m, m.serviceChange, 0, 1, f);
    field(m, m.gameShown, -kInt - 1, kInt, f);
    field(m, m.animDelay, -kInt - 1, kInt, f);
    field(m, m.animDelayValid, 0, 1, f);  // 53
    for (auto &side : m.sides) {
        auto &k = side.keys;
        for (auto *key :
             {&k.up, &k.down, &k.left, &k.right, &k.stop, &k.hit, &k.mirror, &k.spinLeft, &k.spinRight})
            field(m, *key, 0, 255, f);  // 9 each: 71
    }
    field(m, m.bot, 0, 1, f);
    field(m, m.botMind.strength, 0, 4, f);
    field(m, m.botMind.seed, 0, kU32, f);
    {
        // The dice's state is 64 bits: two halves, each within what the row of numbers holds.
        std::uint64_t state = m.botMind.dice.state();
        std::uint32_t high = std::uint32_t(state >> 32), low = std::uint32_t(state);
        field(m, high, 0, kU32, f);
        field(m, low, 0, kU32, f);
        if constexpr (!std::is_const_v<M>) m.botMind.dice.seed((std::uint64_t(high) << 32) | low);
    }
    field(m, m.botMind.turnTo, -kStep, kStep, f);
    field(m, m.botMind.turnIn, -kStep, kStep, f);
    field(m, m.botMind.ballComing, 0, 1, f);
    field(m, m.botMind.misjudging, 0, 1, f);
    field(m, m.botMind.serveWaited, 0, kLarge, f);
    field(m, m.soundOn, 0, 1, f);
    field(m, m.interval, 0, kInt, f);
    field(m, m.waitsInTicks, 0, 1, f);
    field(m, m.waitTicks, 0, kLarge, f);
    field(m, m.randSeed, 0, kU32, f);
}
