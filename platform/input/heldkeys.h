#pragma once

// The codes that name a held key in the key repeat, one range per source, so that no two sources name the
// same key: X keycodes (8 to 255) as they are, the game controllers' held directions above them, and Qt's
// key codes, for keys that come without an X keycode (tests, another platform), at the top.

#include <cstdint>

namespace platform::heldkey {

// A controller's player holding up or down.
inline constexpr std::uint32_t kControllerBase = 0x4000'0000u;
constexpr std::uint32_t controllerAlong(int player) {
    return kControllerBase + std::uint32_t(player);
}

// A key known only by its Qt key code.
inline constexpr std::uint32_t kQtKeyBit = 0x8000'0000u;
constexpr std::uint32_t qtKey(int key) {
    return kQtKeyBit | std::uint32_t(key);
}

}  // namespace platform::heldkey
