#pragma once

// Which character a key gives the match when the active keyboard layout is not a Latin one: the character
// the same physical key types in the first Latin layout of the user's list (US QWERTY where the list has
// none), so the shipped Latin bindings answer in any layout. A binding typed in the active layout itself
// (a Cyrillic letter, say) still answers to its own character.

#include "platform/text/cp1251.h"

#include <functional>
#include <memory>
#include <optional>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform {

// The one xkbcommon context of the process, for every keymap it compiles or reads; null when none can be
// made.
xkb_context *xkbContext();

class KeyLayouts {
  public:
    // Takes the keymap, with all of the user's layouts as its groups.
    explicit KeyLayouts(xkb_keymap *keymap);
    ~KeyLayouts();
    KeyLayouts(const KeyLayouts &) = delete;
    KeyLayouts &operator=(const KeyLayouts &) = delete;

    // The keymap of the layouts named as in setxkbmap ("us,ru"), compiled from the system's XKB files;
    // null when they cannot be compiled.
    static std::unique_ptr<KeyLayouts> fromNames(const char *layouts, const char *variants = "");

    int layoutCount() const;
    // A layout is Latin when the letters its keys type unshifted are mostly ASCII letters.
    bool isLatin(int layout) const;

    // The character for the match. keycode and state are the X key event's (the modifiers in bits 0-7, the
    // active layout in bits 13-14); typed is the character the key types in the active layout, if any, and
    // isBound tells whether some binding holds a character.
    std::optional<AnsiChar> character(unsigned keycode, unsigned state, std::optional<AnsiChar> typed,
                                      const std::function<bool(AnsiChar)> &isBound) const;

    // The active layout of an X state, or -1 when the keymap has no such layout (it changed meanwhile).
    int layoutOf(unsigned state) const;

  private:
    // The character the key types in the Latin layout at the state's shift level; 0 when none.
    char32_t latinCharacter(unsigned keycode, unsigned state) const;

    xkb_keymap *keymap_ = nullptr;
    std::unique_ptr<bool[]> latin_;
    int latinLayout_ = -1;            // the first Latin layout of the list, or -1
    xkb_keymap *usKeymap_ = nullptr;  // US QWERTY, where the list has no Latin layout
    xkb_state *latinState_ = nullptr;
};

}  // namespace platform
