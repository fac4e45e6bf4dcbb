#pragma once

// The sounds of the strokes: a miss and a hit each on a player of its own, read from its file at every
// stroke, so that a changed file sounds at the next one.

#include "platform/sound/waveplayer.h"
#include "rules/match.h"

struct MatchSounds {
    platform::WavPlayer miss;
    platform::WavPlayer hit;

    // A Sound event of the match.
    void play(const MatchEvent &e);
};
