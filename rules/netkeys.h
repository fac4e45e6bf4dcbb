#pragma once

// The keys of a network match. Both games must run the same match, so the match's bindings there are one
// fixed set that both agree on, whatever either player's settings file says; each side plays with its own
// player 1 keys and translates every key into the agreed character of its role before it enters the match.
// The guest sees the court turned round, so its directions are turned too: its left is the court's right,
// its up (towards the net on its screen) is down the court, its spin to the left a spin to the right.

#include "platform/text/cp1251.h"
#include "settings/keylines.h"

#include <array>

namespace netplay {

// The bindings of a network match, player 1's nine then player 2's: the game's shipped defaults.
const settings::KeyBindings &agreedBindings();

// The role a key of this side plays in the court's own directions: for the guest, turned round.
settings::KeyRole courtRole(settings::KeyRole own, int localPlayer);

// What one key of this side means in the match: the agreed characters of every role `own` (this side's
// player 1 bindings, as the match reads them) binds c to, in the order the court window tests its bindings.
// localPlayer is 0 for the host (player 1), 1 for the guest (player 2). Up to nine characters, mostly one.
struct AgreedKeys {
    std::array<platform::AnsiChar, settings::kKeysPerPlayer> keys{};
    int count = 0;
    const platform::AnsiChar *begin() const { return keys.data(); }
    const platform::AnsiChar *end() const { return keys.data() + count; }
};
AgreedKeys agreedKeys(platform::AnsiChar c, const settings::KeyBindings &own, int localPlayer);

}  // namespace netplay
