#pragma once

#include "platform/text/cp1251.h"
#include "settings/layout.h"

#include <QString>

namespace settings {

// How a player reads the key that answers to a key line whose first character is `stored`, as the file holds
// it (readStoredKeys), on a line of this role: an arrow's code on its own movement line is that arrow, "^"
// and "$" on a stop or stroke line are Enter and Tab; Enter, Tab, Escape, Backspace and the space go by their
// names, another control character by Ctrl and its key, and a character a key types is itself.
QString keyName(KeyRole role, platform::AnsiChar stored);

}  // namespace settings
