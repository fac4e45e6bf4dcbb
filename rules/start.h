#pragma once

// The first value of a match, built the same way for a match at one keyboard, a network match, and (as it
// was recorded) a replay.

#include "rules/match.h"
#include "settings/extras.h"
#include "settings/keylines.h"

#include <array>
#include <cstdint>

struct MatchSetup {
    // What a new match does not set, it takes from here: a fresh value, or, for a match at one keyboard,
    // the value the last match left on the court (the figures' facing, pictures and swing carry over, as
    // they stand on the screen).
    Match base;
    int server = 0;  // 0: player 1 serves first, 1: player 2
    bool bot = false;
    settings::BotStrength strength = settings::BotStrength::Exact;
    std::uint32_t botSeed = 0;  // the bot's chances start from here
    bool soundOn = false;
    int animDelay = 0;
    bool animDelayValid = true;
    std::array<SideKeys, 2> keys{};
    // Both sides of a network match count the waits in ticks, so that they wait alike whatever their
    // timers do; a match at one keyboard leaves them to its timer.
    bool waitsInTicks = false;
    std::uint32_t randSeed = 0;  // the game's generator as the match starts drawing from it
};

// A player's nine keys of the eighteen the settings file's key lines give: side 0 player 1's, 1 player 2's.
SideKeys sideKeys(const settings::KeyBindings &keys, int side);

// Nobody has a point, the figures stand at home, the ball waits at the server's end, and the first serve
// is two seconds away.
Match startingMatch(const MatchSetup &setup);
