#pragma once

#include "platform/text/cp1251.h"

#include <optional>

class QKeyEvent;

namespace platform {

// The one 8-bit character a key press types: its text in code page 1251 (Return 13, Tab 9, Escape 27,
// Backspace 8), and for the arrow keys, which type nothing, "H", "P", "K" and "M" (up, down, left, right),
// the characters the settings' arrow codes stand for. Empty for a key that types nothing the code page has.
std::optional<AnsiChar> keyChar(const QKeyEvent &event);

}  // namespace platform
