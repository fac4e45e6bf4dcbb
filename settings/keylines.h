#pragma once

#include "platform/text/cp1251.h"
#include "settings/layout.h"

#include <QString>

#include <array>
#include <optional>

namespace settings {

using KeyBindings = std::array<platform::AnsiChar, kKeyLineCount>;

// The character a key line's code stands for in the match, for a key of that role: "^" Enter and "$" Tab
// on the stop and stroke lines, "!", "@", "~", "%" the arrows each on its own movement line. Any other
// character, and a code on another line, stays as it is.
platform::AnsiChar translateKeyCode(KeyRole role, platform::AnsiChar c);

// Reads the first character of each key line of the settings file (an empty line gives 13, a missing
// one 26) and translates the codes. Fails when the file cannot be read.
KeyBindings readKeyLines(const QString &path);

// The same first characters as the file holds them, codes untranslated, for naming the keys to a player;
// nothing when the file cannot be read.
std::optional<KeyBindings> readStoredKeys(const QString &path);

}  // namespace settings
