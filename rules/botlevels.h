#pragma once

// The bot's strengths below the exact one: its rules as they are, with what a person adds to them. It turns
// after the ball a few ticks late, walks slower, now and then misjudges the reach of a coming ball and
// strikes at air, and lets the ball rest a while before it serves, so that the player can get ready.

#include "settings/extras.h"

#include <cstdint>

// The bot's own chances: a generator of its own (SplitMix64), seeded at the start of a match, so that the
// process-wide one keeps its sequence and a match replays the same from its seed and its inputs.
class BotDice {
  public:
    void seed(std::uint64_t seed) { state_ = seed; }
    std::uint64_t next();
    // From `from` to `to`, both included.
    int between(int from, int to);
    bool chance(int percent) { return between(0, 99) < percent; }
    std::uint64_t state() const { return state_; }
    bool operator==(const BotDice &) const = default;

  private:
    std::uint64_t state_ = 0;
};

struct BotLevel {
    int walk;                // px per tick sideways; the exact bot walks 10
    int reactFrom, reactTo;  // ticks it keeps its step once the ball asks it to change
    int misjudgePercent;     // the chance, for each ball that comes, that it strikes at air
    int serveWait;           // ticks the ball rests before it serves
};

// The level of a strength; none for the exact bot, which plays its rules alone.
const BotLevel *botLevelOf(settings::BotStrength strength);

// What the bot keeps between its ticks in one match.
struct BotMind {
    settings::BotStrength strength = settings::BotStrength::Exact;
    std::uint32_t seed = 0;  // what the match started from: a replay starts here again
    BotDice dice;
    int turnTo = 0;           // the step it is about to take
    int turnIn = -1;          // ticks until it takes it; -1: it is not about to turn
    bool ballComing = false;  // the ball came towards it at the last tick
    bool misjudging = false;  // it will strike at air at the ball that comes now
    int serveWaited = 0;      // ticks the ball has waited at its serve place

    // A new match at this strength.
    void start(settings::BotStrength newStrength, std::uint32_t newSeed);
    // The step it walks with, given the one its rules ask for and the one it has: a change waits its
    // reaction time, drawn for each change; asked back to its own step meanwhile, it stays.
    int react(int wanted, int current, const BotLevel &level);
    bool operator==(const BotMind &) const = default;
};
