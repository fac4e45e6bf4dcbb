#pragma once

// A replay as the list of replays tells it: the kind of match, what it came to and how long it lasted, all
// found by playing it through. And the pace a replay plays at, which its length is counted in.

#include "rules/matchscore.h"
#include "rules/replay.h"
#include "settings/extras.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The court's timer interval for the next tick of a replay at the recorded pace, from the value as it
// stands: a local match's waits are its timer's, and so are its replay's; a network match's are counted in
// ticks, each at the running pace.
int replayInterval(ReplayKind kind, const Match &now);
// What the next tick takes of the replay's own time: the interval, at no less than the tick period.
int replayTickMs(ReplayKind kind, const Match &now);

enum class ReplayOpponent : std::uint8_t { TwoPlayers, Bot, Network };

struct ReplaySummary {
    ReplaySetup setup;
    ReplayOpponent opponent = ReplayOpponent::TwoPlayers;
    settings::BotStrength strength = settings::BotStrength::Exact;  // the bot's, against the bot
    MatchScore score;
    // Each player's games: the match's end tells them, and a match broken off has its own value's.
    std::array<int, 2> games{};
    std::int64_t ticks = 0;
    std::int64_t lengthMs = 0;  // at the pace it was played
    bool mismatch = false;      // the rules went another way than the file says: it is damaged
};

// Plays the replay through with nothing outside: no sound, no box. `stopped`, asked every few thousand
// ticks, gives up when it answers true, and there is no summary then.
std::optional<ReplaySummary> summarizeReplay(const Replay &replay, const std::function<bool()> &stopped = {});
