/*
 * Reads the first character of each key line and, for the match, turns the stored codes into the
 * characters it expects. Both readers share one pass over the file; readStoredKeys stops there,
 * while readKeyLines translates each character by the role its position gives it.
 */
#include "settings/keylines.h"

#include "platform/text/textreader.h"

namespace settings {

platform::AnsiChar translateKeyCode(KeyRole role, platform::AnsiChar c) {
    switch (role) {
        case KeyRole::Up:
            return c == '!' ? 'H' : c;
        case KeyRole::Down:
            return c == '@' ? 'P' : c;
        case KeyRole::Left:
            return c == '~' ? 'K' : c;
        case KeyRole::Right:
            return c == '%' ? 'M' : c;
        default:
            break;
    }
    if (c == '^') return 13;
    if (c == '$') return 9;
    return c;
}

namespace {

KeyBindings firstCharacters(platform::TextReader &f) {
    for (int line = 1; line < kFirstKeyLine; ++line) f.Readln();
    KeyBindings keys{};
    for (int i = 0; i < kKeyLineCount; ++i) {
        keys[std::size_t(i)] = f.Read();
        // Drops the rest of the line, so a longer value such as a key's name cannot spill into the
        // next key.
        f.Readln();
    }
    f.Close();
    return keys;
}

}  // namespace

KeyBindings readKeyLines(const QString &path) {
    platform::TextReader f;
    f.Open(path);
    KeyBindings keys = firstCharacters(f);
    for (int i = 0; i < kKeyLineCount; ++i)
        keys[std::size_t(i)] = translateKeyCode(roleOfKey(i), keys[std::size_t(i)]);
    return keys;
}

std::optional<KeyBindings> readStoredKeys(const QString &path) {
    platform::TextReader f;
    if (!f.TryOpen(path)) return std::nullopt;
    return firstCharacters(f);
}

}  // namespace settings
