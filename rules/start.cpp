/*
 * Builds a match's first value by laying the setup over its base value, so whatever is not
 * assigned here carries over from the base.
 */
#include "rules/start.h"

SideKeys sideKeys(const settings::KeyBindings &keys, int side) {
    std::array<platform::AnsiChar, SideKeys::kCount> list{};
    // Side 1 starts at index 9, right after side 0's nine keys.
    for (int i = 0; i < SideKeys::kCount; ++i)
        list[std::size_t(i)] = keys[std::size_t(side * SideKeys::kCount + i)];
    SideKeys k;
    k.set(list);
    return k;
}

Match startingMatch(const MatchSetup &setup) {
    Match m = setup.base;
    m.waitsInTicks = setup.waitsInTicks;
    m.bot = setup.bot;
    m.botMind.start(setup.strength, setup.botSeed);
    m.soundOn = setup.soundOn;
    m.sides[0].keys = setup.keys[0];
    m.sides[1].keys = setup.keys[1];
    m.server = setup.server == 0 ? 0 : 1;
    rules::resetRally(m);
    // resetRally leaves the ball's Top alone, so it is set here, once the server is known to be 0
    // or 1.
    m.ball.Top = kSideGeometry[m.server].serveTop;
    m.animDelay = setup.animDelay;
    m.animDelayValid = setup.animDelayValid;
    for (Side &side : m.sides) {
        side.points = 0;
        side.games = 0;
    }
    m.pointsPlayed = 0;
    m.gameNo = 1;
    m.gameShown = 1;
    m.interval = kServeWaitMs;
    m.waitTicks = setup.waitsInTicks ? kServeWaitTicks : 0;
    m.randSeed = setup.randSeed;
    m.events.clear();
    return m;
}
