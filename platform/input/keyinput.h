#pragma once

// The court window's keyboard: a key event becomes the one character the match compares with its
// bindings, in any keyboard layout, and every held key repeats on its own.

#include "platform/input/keylayout.h"
#include "platform/input/keyrepeat.h"
#include "platform/text/cp1251.h"

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace platform {

class KeyInput {
  public:
    // Where the keyboard's facts come from: the X server, unless a test says otherwise.
    struct Sources {
        std::function<std::unique_ptr<KeyLayouts>()> layouts;
        std::function<std::optional<RepeatFigures>()> repeat;
        std::function<int()> keymapChanges;
        std::function<void(bool)> markRepeats;  // the system marks its own repeats, or stops doing so
    };

    // deliver gets every character, press and repeat; isBound tells whether some binding holds one.
    KeyInput(KeyRepeat::Deliver deliver, std::function<bool(AnsiChar)> isBound);

    void keyPress(const QKeyEvent &event);
    void keyRelease(const QKeyEvent &event);
    // The window has the keys again: the layouts and repeat figures are read afresh, as the user may have
    // changed them meanwhile, before the first key comes.
    void focusIn();
    // The window lost the keys, or is hidden: every held key lets go.
    void focusOut();

    // The character a key press gives the match; empty for a key that gives none.
    std::optional<AnsiChar> characterOf(const QKeyEvent &event);

    // Whether Caps Lock is on, as last seen at a key press or release or at focus-in: the server's own state
    // where there is one, else what a letter typed tells (upper case without Shift, lower case with it).
    bool capsLock() const { return capsLock_; }
    // Where the state comes from (the X server unless a test says otherwise); empty when it cannot tell.
    void setCapsLockSource(std::function<std::optional<bool>()> source) {
        capsLockSource_ = std::move(source);
    }

    KeyRepeat &repeat() { return repeat_; }
    void setSources(Sources sources);

  private:
    void readLayouts(int changes);
    const KeyLayouts *layouts();
    void readCapsLock(const QKeyEvent *event);

    KeyRepeat repeat_;
    std::function<bool(AnsiChar)> isBound_;
    Sources sources_;
    std::unique_ptr<KeyLayouts> layouts_;
    bool layoutsRead_ = false;
    bool readForLayout_ = false;  // read again for a layout the keymap lacked
    int keymapChanges_ = 0;
    std::function<std::optional<bool>()> capsLockSource_;
    bool capsLock_ = false;
};

}  // namespace platform
