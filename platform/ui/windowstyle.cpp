#include "platform/ui/windowstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace platform {

void styleAsToolWindow(QWidget *w, int clientWidth, int clientHeight) {
    // Changing the flags hides a window that is already showing, so this belongs before show().
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(clientWidth, clientHeight);
}

void centreOnScreen(QWidget *w) {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Uses the widget's present size, so size it first. The area's own origin counts too: with
        // x 60 and width 1860, a window 400 wide goes to 60 + 730 = 790.
        w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
    }
}

namespace {

// The focus frame drawn whether or not the keyboard has moved the focus yet, and dark enough to be seen on
// a button as on the window's ground.
class PlainFocus : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    // The style draws no focus frame on a button of its own, only a faint outline: a dotted one goes
    // inside the button, clear of its edge.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(*option);
        frame.rect = option->rect.adjusted(4, 4, -4, -4);
        drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool button = qobject_cast<const QPushButton *>(widget);
        painter->save();
        painter->setPen(QPen(option->palette.color(button ? QPalette::ButtonText : QPalette::WindowText), 1,
                             Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

}  // namespace

void showFocusPlainly(QWidget *window) {
    auto *style = new PlainFocus(QApplication::style()->name());
    style->setParent(window);
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) b->setStyle(style);
}

bool pressOnEnter(const QKeyEvent *event, QWidget *window, QPushButton *otherwise) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    auto *focused = qobject_cast<QPushButton *>(window->focusWidget());
    if (QPushButton *pressed = focused ? focused : otherwise; pressed && !event->isAutoRepeat())
        pressed->click();
    return true;
}

namespace {

// Waits for the server's answer, and gives XCB_ATOM_NONE when the request fails. The 0 asks the
// server to create a name it does not know yet.
xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// Before each map the window's states gain the two skips; Qt keeps states it did not set, and a window
// manager drops them all when the window is withdrawn, so they are said again at every showing.
class SkipTaskbar : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Show) say(static_cast<QWidget *>(o));
        // The event is only watched; the widget still handles it.
        return false;
    }

  private:
    static void say(QWidget *w) {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t *c = x11 ? x11->connection() : nullptr;
        // There is no connection when Qt runs on another platform than X. The handle is tested
        // first because winId() would create a native window where there is none.
        if (!c || !w->windowHandle()) return;
        const auto window = xcb_window_t(w->winId());
        const xcb_atom_t state = atom(c, "_NET_WM_STATE");
        const std::array<xcb_atom_t, 2> skips{atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              atom(c, "_NET_WM_STATE_SKIP_PAGER")};
        if (state == XCB_ATOM_NONE) return;
        for (xcb_atom_t skip : skips) {
            if (skip == XCB_ATOM_NONE) continue;
            // Appended only where it is not there yet.
            const xcb_get_property_cookie_t cookie =
                xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64);
            xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
            bool there = false;
            if (reply && reply->format == 32) {
                const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
                // The length is in bytes and each atom takes four: 12 bytes hold 3 states.
                for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) there |= held[i] == skip;
            }
            std::free(reply);
            if (!there)
                xcb_change_property(c, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &skip);
        }
        // Requests wait in xcb's buffer until it is flushed.
        xcb_flush(c);
    }
};

}  // namespace

void keepOffTaskbar(QWidget *w) {
    w->setWindowFlag(Qt::Tool);
    // The window is the filter's parent and deletes it; each further call would add another
    // filter.
    w->installEventFilter(new SkipTaskbar(w));
}

}  // namespace platform
