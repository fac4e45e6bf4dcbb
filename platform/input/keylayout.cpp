#include "platform/input/keylayout.h"

#include <xkbcommon/xkbcommon.h>

namespace platform {

xkb_context *xkbContext() {
    struct Holder {
        xkb_context *ctx = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        ~Holder() { xkb_context_unref(ctx); }
    };
    static Holder holder;
    return holder.ctx;
}

namespace {

xkb_keymap *compile(const char *layouts, const char *variants) {
    if (!xkbContext()) return nullptr;
    const xkb_rule_names names{nullptr, nullptr, layouts, variants, nullptr};
    return xkb_keymap_new_from_names(xkbContext(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The letters a layout's keys type without any modifier, counted as ASCII or not.
bool mostlyAsciiLetters(xkb_keymap *keymap, xkb_layout_index_t layout) {
    int ascii = 0;
    int other = 0;
    for (xkb_keycode_t kc = xkb_keymap_min_keycode(keymap); kc <= xkb_keymap_max_keycode(keymap); ++kc) {
        if (layout >= xkb_keymap_num_layouts_for_key(keymap, kc)) continue;
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, kc, layout, 0, &syms) < 1) continue;
        const char32_t c = xkb_keysym_to_utf32(syms[0]);
        if (isAsciiLetter(c))
            ++ascii;
        else if (c > 0x7f && QChar::isLetter(c))
            ++other;
    }
    return ascii > other;
}

}  // namespace

KeyLayouts::KeyLayouts(xkb_keymap *keymap) : keymap_(keymap) {
    const int count = layoutCount();
    latin_ = std::make_unique<bool[]>(std::size_t(count > 0 ? count : 1));
    for (int i = 0; i < count; ++i) {
        latin_[std::size_t(i)] = mostlyAsciiLetters(keymap_, xkb_layout_index_t(i));
        if (latin_[std::size_t(i)] && latinLayout_ < 0) latinLayout_ = i;
    }
    if (latinLayout_ < 0 && keymap_) usKeymap_ = compile("us", "");
    if (xkb_keymap *latin = usKeymap_ ? usKeymap_ : latinLayout_ >= 0 ? keymap_ : nullptr)
        latinState_ = xkb_state_new(latin);
}

KeyLayouts::~KeyLayouts() {
    xkb_state_unref(latinState_);
    xkb_keymap_unref(usKeymap_);
    xkb_keymap_unref(keymap_);
}

std::unique_ptr<KeyLayouts> KeyLayouts::fromNames(const char *layouts, const char *variants) {
    xkb_keymap *keymap = compile(layouts, variants);
    if (!keymap) return nullptr;
    return std::make_unique<KeyLayouts>(keymap);
}

int KeyLayouts::layoutCount() const {
    return keymap_ ? int(xkb_keymap_num_layouts(keymap_)) : 0;
}

bool KeyLayouts::isLatin(int layout) const {
    return layout >= 0 && layout < layoutCount() && latin_[std::size_t(layout)];
}

int KeyLayouts::layoutOf(unsigned state) const {
    const int layout = int((state >> 13) & 3);
    return layout < layoutCount() ? layout : -1;
}

char32_t KeyLayouts::latinCharacter(unsigned keycode, unsigned state) const {
    if (!latinState_) return 0;
    xkb_keycode_t kc = keycode;
    if (usKeymap_) {
        // The US keymap is a keymap of its own: the same physical key is the key of the same name.
        const char *name = xkb_keymap_key_get_name(keymap_, kc);
        kc = name ? xkb_keymap_key_by_name(usKeymap_, name) : XKB_KEYCODE_INVALID;
        if (kc == XKB_KEYCODE_INVALID) return 0;
    }
    // The real modifiers (Shift, Lock, Control, Mod1-5) are the first eight in every keymap, as in X.
    const xkb_layout_index_t layout = usKeymap_ ? 0 : xkb_layout_index_t(latinLayout_);
    xkb_state_update_mask(latinState_, state & 0xff, 0, 0, 0, 0, layout);
    return xkb_state_key_get_utf32(latinState_, kc);
}

std::optional<AnsiChar> KeyLayouts::character(unsigned keycode, unsigned state, std::optional<AnsiChar> typed,
                                              const std::function<bool(AnsiChar)> &isBound) const {
    const int active = layoutOf(state);
    if (active < 0 || isLatin(active)) return typed;
    // A character of the active layout that a binding holds was bound in that layout: it keeps answering.
    if (typed && *typed >= 0x80 && isBound(*typed)) return typed;
    const char32_t latin = latinCharacter(keycode, state);
    // Keys that type no printable character there (arrows, Return, Escape, Delete) keep what they give today.
    if (latin < 0x20 || latin == 0x7f || latin > 0xffff) return typed;
    const std::optional<AnsiChar> c = charToCp1251(QChar(char16_t(latin)));
    return c ? c : typed;
}

}  // namespace platform
