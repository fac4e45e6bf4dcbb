#include "rules/netkeys.h"

namespace netplay {

namespace {

using settings::KeyRole;

// The order in which the court window tests a player's bindings: a character bound several times does all
// of it in this order, so the agreed characters come in it too.
constexpr KeyRole kTestOrder[] = {KeyRole::Right,    KeyRole::Left,      KeyRole::Stop,
                                  KeyRole::Up,       KeyRole::Down,      KeyRole::Hit,
                                  KeyRole::SpinLeft, KeyRole::SpinRight, KeyRole::Mirror};

// The shipped defaults as the settings file stores them, codes and all.
constexpr char kDefaults[] = "!@~%/.,;'wsadxeqzc";

}  // namespace

const settings::KeyBindings &agreedBindings() {
    static const settings::KeyBindings keys = [] {
        settings::KeyBindings k{};
        for (int i = 0; i < settings::kKeyLineCount; ++i)
            k[std::size_t(i)] =
                settings::translateKeyCode(settings::roleOfKey(i), platform::AnsiChar(kDefaults[i]));
        return k;
    }();
    return keys;
}

KeyRole courtRole(KeyRole own, int localPlayer) {
    if (localPlayer == 0) return own;
    switch (own) {
        case KeyRole::Up:
            return KeyRole::Down;
        case KeyRole::Down:
            return KeyRole::Up;
        case KeyRole::Left:
            return KeyRole::Right;
        case KeyRole::Right:
            return KeyRole::Left;
        case KeyRole::SpinLeft:
            return KeyRole::SpinRight;
        case KeyRole::SpinRight:
            return KeyRole::SpinLeft;
        default:
            return own;
    }
}

AgreedKeys agreedKeys(platform::AnsiChar c, const settings::KeyBindings &own, int localPlayer) {
    const int player = localPlayer == 0 ? 0 : 1;
    // Which court roles c stands for, by this side's own bindings turned to the court.
    bool bound[settings::kKeysPerPlayer] = {};
    for (int i = 0; i < settings::kKeysPerPlayer; ++i)
        if (own[std::size_t(i)] == c) bound[int(courtRole(KeyRole(i), player))] = true;
    AgreedKeys out;
    for (const KeyRole role : kTestOrder)
        if (bound[int(role)])
            out.keys[std::size_t(out.count++)] =
                agreedBindings()[std::size_t(player * settings::kKeysPerPlayer + int(role))];
    return out;
}

}  // namespace netplay
