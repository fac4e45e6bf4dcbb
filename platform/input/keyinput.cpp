#include "platform/input/keyinput.h"

#include "platform/input/heldkeys.h"
#include "platform/input/keychar.h"
#include "platform/input/x11keyboard.h"

#include <QKeyEvent>

namespace platform {

namespace {

KeyInput::Sources serverSources() {
    return {serverKeyLayouts, serverRepeatFigures, serverKeymapChanges, setServerRepeatDetectable};
}

// A physical key is its X keycode; off X (tests, another platform) its Qt key code stands in for it.
std::uint32_t keyOf(const QKeyEvent &event) {
    return event.nativeScanCode() ? event.nativeScanCode() : heldkey::qtKey(event.key());
}

// What a typed letter tells of Caps Lock: a letter of two cases comes in upper case either with Shift or
// with Caps Lock, never with both.
std::optional<bool> capsLockOfLetter(const QKeyEvent &event) {
    const QString text = event.text();
    if (text.size() != 1) return std::nullopt;
    const QChar c = text[0];
    if (!c.isLetter() || c.toUpper() == c.toLower()) return std::nullopt;
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    return c.isUpper() != shift;
}

}  // namespace

KeyInput::KeyInput(KeyRepeat::Deliver deliver, std::function<bool(AnsiChar)> isBound)
    : repeat_(std::move(deliver)),
      isBound_(std::move(isBound)),
      sources_(serverSources()),
      capsLockSource_(serverCapsLock) {}

void KeyInput::readCapsLock(const QKeyEvent *event) {
    if (const std::optional<bool> server = capsLockSource_ ? capsLockSource_() : std::nullopt) {
        capsLock_ = *server;
        return;
    }
    if (!event) return;
    if (const std::optional<bool> letter = capsLockOfLetter(*event)) capsLock_ = *letter;
}

void KeyInput::setSources(Sources sources) {
    sources_ = std::move(sources);
    layouts_.reset();
    layoutsRead_ = false;
    repeat_.releaseAll();
    repeat_.setFigures(sources_.repeat());
}

void KeyInput::readLayouts(int changes) {
    layouts_ = sources_.layouts();
    layoutsRead_ = true;
    keymapChanges_ = changes;
}

const KeyLayouts *KeyInput::layouts() {
    const int changes = sources_.keymapChanges();
    if (!layoutsRead_ || changes != keymapChanges_) {
        if (changes != keymapChanges_) readForLayout_ = false;
        readLayouts(changes);
    }
    return layouts_.get();
}

std::optional<AnsiChar> KeyInput::characterOf(const QKeyEvent &event) {
    const std::optional<AnsiChar> typed = keyChar(event);
    if (!event.nativeScanCode()) return typed;
    const KeyLayouts *l = layouts();
    if (!l) return typed;
    const unsigned state = event.nativeModifiers();
    // A layout the keymap does not have yet: the keymap changed and its note is still on the way.
    if (l->layoutOf(state) < 0 && !readForLayout_) {
        layoutsRead_ = false;
        l = layouts();
        if (!l) return typed;
        // Should the server go on naming a layout its keymap lacks, that is not read again at every key.
        readForLayout_ = l->layoutOf(state) < 0;
    }
    return l->character(event.nativeScanCode(), state, typed, isBound_);
}

void KeyInput::keyPress(const QKeyEvent &event) {
    if (event.isAutoRepeat() && repeat_.repeatsItself()) return;  // the system's repeats: ours replace them
    readCapsLock(&event);
    const std::optional<AnsiChar> c = characterOf(event);
    if (!c) return;
    if (!repeat_.repeatsItself()) {
        repeat_.type(*c);
        return;
    }
    const quint32 keycode = event.nativeScanCode();
    repeat_.press(keyOf(event), *c, !keycode || repeat_.figures()->repeats(keycode));
}

void KeyInput::keyRelease(const QKeyEvent &event) {
    // Caps Lock lets go of its lock when the key comes up.
    if (event.key() == Qt::Key_CapsLock) readCapsLock(nullptr);
    if (event.isAutoRepeat()) return;
    repeat_.release(keyOf(event));
}

void KeyInput::focusIn() {
    readCapsLock(nullptr);
    repeat_.releaseAll();
    repeat_.setFigures(sources_.repeat());
    // While ours repeat, the system's must be told from real presses.
    if (repeat_.repeatsItself()) sources_.markRepeats(true);
    // Read now rather than at the first key: asking the server for the keymap takes milliseconds, which
    // would otherwise fall on the first stroke.
    readForLayout_ = false;
    readLayouts(sources_.keymapChanges());
}

void KeyInput::focusOut() {
    repeat_.releaseAll();
    if (repeat_.repeatsItself()) sources_.markRepeats(false);
}

}  // namespace platform
