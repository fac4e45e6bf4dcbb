/*
 * Supplies the bot's weaker play: fixed levels, seeded dice and a delayed change of step. Each
 * tick botStep looks up the level by strength, where null means the exact rules, and hands it to
 * react. Every draw advances the same dice state, so changing the number or order of draws changes
 * a replay.
 */
#include "rules/botlevels.h"

#include "platform/core/tickperiod.h"

namespace {

// About a second and a half, counted in ticks so that it holds however fast the ticks come; a beginner's
// bot gives him two and a half.
constexpr int kServeWait = 1500 / platform::kTickPeriodMs;
constexpr int kBeginnerServeWait = 2500 / platform::kTickPeriodMs;

// clang-format off
constexpr BotLevel kStrong{9, 1, 2, 1, kServeWait};
constexpr BotLevel kMedium{8, 2, 4, 5, kServeWait};
constexpr BotLevel kEasy{7, 5, 9, 30, kServeWait};
constexpr BotLevel kBeginner{5, 7, 12, 40, kBeginnerServeWait};
// clang-format on

}  // namespace

std::uint64_t BotDice::next() {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

int BotDice::between(int from, int to) {
    const std::uint64_t span = std::uint64_t(to - from) + 1;
    // Scales the top 32 bits to the span without a modulo: for 0 to 99, a draw of 0x80000000 gives
    // 50. Needs from <= to.
    return from + int((next() >> 32) * span >> 32);
}

const BotLevel *botLevelOf(settings::BotStrength strength) {
    switch (strength) {
        case settings::BotStrength::Exact:
            return nullptr;
        case settings::BotStrength::Strong:
            return &kStrong;
        case settings::BotStrength::Medium:
            return &kMedium;
        case settings::BotStrength::Easy:
            return &kEasy;
        case settings::BotStrength::Beginner:
            return &kBeginner;
    }
    return nullptr;
}

void BotMind::start(settings::BotStrength newStrength, std::uint32_t newSeed) {
    *this = BotMind{};
    strength = newStrength;
    seed = newSeed;
    dice.seed(newSeed);
}

int BotMind::react(int wanted, int current, const BotLevel &level) {
    if (wanted == current) {
        turnIn = -1;
        return current;
    }
    // A different wish during the wait draws a new delay. A delay of 2 keeps the old step for two
    // calls and turns on the third; 0 turns at once.
    if (turnIn < 0 || wanted != turnTo) {
        turnTo = wanted;
        turnIn = dice.between(level.reactFrom, level.reactTo);
    }
    if (turnIn > 0) {
        --turnIn;
        return current;
    }
    turnIn = -1;
    return wanted;
}
