/*
 * Asks the X server for the keymap, repeat figures and Caps Lock state over the connection Qt
 * already holds, and counts keymap changes as their events pass through Qt. Every function goes
 * through server(), which sets XKB up on the first call; where that gives null, the answer is
 * empty or zero, or nothing is sent. The queries wait for the server's reply, while
 * setServerRepeatDetectable does not.
 */
#include "platform/input/x11keyboard.h"

#include "platform/input/keylayout.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

struct Server {
    xcb_connection_t *connection = nullptr;
    std::int32_t keyboard = -1;
    // The server assigns this number at run time, and all XKB events share it.
    std::uint8_t firstXkbEvent = 0;
    int keymapChanges = 0;
};

// Sees the server's notes that the keyboard's mapping changed, on their way to Qt.
class KeymapWatch : public QAbstractNativeEventFilter {
  public:
    explicit KeymapWatch(Server &server) : server_(server) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type != "xcb_generic_event_t") return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event sent by another client, so it is masked off: 0xD5 and 0x55
        // both compare as 0x55.
        if ((event->response_type & 0x7f) != server_.firstXkbEvent) return false;
        // The XKB event's own kind is its second byte.
        const std::uint8_t kind = reinterpret_cast<const std::uint8_t *>(event)[1];
        if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY) ++server_.keymapChanges;
        // False lets Qt go on to handle the event itself.
        return false;
    }

  private:
    Server &server_;
};

// Qt's connection with the XKB extension in use; null off X.
Server *server() {
    // The first call's result is kept for good, null included, so the application object must
    // exist before it.
    static Server *known = []() -> Server * {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t *c = x11 ? x11->connection() : nullptr;
        if (!c) return nullptr;
        std::uint8_t firstEvent = 0;
        if (!xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent,
                                         nullptr))
            return nullptr;
        // Static, because the filter and all callers keep pointing at it after the lambda returns.
        static Server s;
        s.connection = c;
        s.keyboard = xkb_x11_get_core_keyboard_device_id(c);
        s.firstXkbEvent = firstEvent;
        // Qt already asks the server for these notes on this connection; the filter only listens.
        static KeymapWatch watch(s);
        QCoreApplication::instance()->installNativeEventFilter(&watch);
        return s.keyboard >= 0 ? &s : nullptr;
    }();
    return known;
}

}  // namespace

std::unique_ptr<KeyLayouts> serverKeyLayouts() {
    Server *s = server();
    if (!s || !xkbContext()) return nullptr;
    xkb_keymap *keymap =
        xkb_x11_keymap_new_from_device(xkbContext(), s->connection, s->keyboard, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return nullptr;
    // The KeyLayouts takes over the keymap's reference and drops it in its destructor.
    return std::make_unique<KeyLayouts>(keymap);
}

std::optional<RepeatFigures> serverRepeatFigures() {
    Server *s = server();
    if (!s) return std::nullopt;
    const auto cookie = xcb_xkb_get_controls(s->connection, xcb_xkb_device_spec_t(s->keyboard));
    // With no place given for an error, a failed request shows only as a null reply.
    xcb_xkb_get_controls_reply_t *reply = xcb_xkb_get_controls_reply(s->connection, cookie, nullptr);
    if (!reply) return std::nullopt;
    RepeatFigures figures;
    figures.delayMs = reply->repeatDelay;
    figures.intervalMs = reply->repeatInterval;
    figures.on = (reply->enabledControls & XCB_XKB_BOOL_CTRL_REPEAT_KEYS) != 0;
    static_assert(sizeof(reply->perKeyRepeat) == sizeof(figures.perKey));
    // Both sides hold one bit per keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
    std::memcpy(figures.perKey.data(), reply->perKeyRepeat, figures.perKey.size());
    std::free(reply);
    return figures;
}

void setServerRepeatDetectable(bool on) {
    Server *s = server();
    if (!s) return;
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const auto cookie = xcb_xkb_per_client_flags_unchecked(s->connection, xcb_xkb_device_spec_t(s->keyboard),
                                                           flag, on ? flag : 0, 0, 0, 0);
    // The reply is given up unread, so no round trip is waited for; the flush then sends the
    // request, which could otherwise stay in the buffer.
    xcb_discard_reply(s->connection, cookie.sequence);
    xcb_flush(s->connection);
}

std::optional<bool> serverCapsLock() {
    Server *s = server();
    if (!s) return std::nullopt;
    const auto cookie = xcb_xkb_get_state(s->connection, xcb_xkb_device_spec_t(s->keyboard));
    xcb_xkb_get_state_reply_t *reply = xcb_xkb_get_state_reply(s->connection, cookie, nullptr);
    if (!reply) return std::nullopt;
    // Only locked modifiers count, not those in effect merely because a key is held down.
    const bool on = (reply->lockedMods & XCB_MOD_MASK_LOCK) != 0;
    std::free(reply);
    return on;
}

int serverKeymapChanges() {
    Server *s = server();
    return s ? s->keymapChanges : 0;
}

}  // namespace platform
