#pragma once

// What the X server says about the keyboard, through Qt's own connection to it. Everything here is empty
// where the program does not run on X (offscreen, Wayland).

#include "platform/input/keyrepeat.h"

#include <memory>
#include <optional>

namespace platform {

class KeyLayouts;

// The server's keymap, with all of the user's layouts.
std::unique_ptr<KeyLayouts> serverKeyLayouts();

// The server's repeat delay, interval and per-key repeat switches (what `xset r rate` sets).
std::optional<RepeatFigures> serverRepeatFigures();

// Whether the server marks its repeats as such: a held key then sends presses only, never the pairs of
// release and press that Qt sometimes takes for a key let go and pressed again.
void setServerRepeatDetectable(bool on);

// Whether Caps Lock is locked on, as the server holds it now.
std::optional<bool> serverCapsLock();

// Counts the server's keymap changes (setxkbmap while the game runs): a keymap read before the count
// moved is stale.
int serverKeymapChanges();

}  // namespace platform
