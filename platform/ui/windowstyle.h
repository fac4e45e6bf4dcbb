#pragma once

class QWidget;

namespace platform {

// A small fixed window whose caption bar has only the close box.
void styleAsToolWindow(QWidget *w, int clientWidth, int clientHeight);
// Places a window at the centre of the primary screen.
void centreOnScreen(QWidget *w);
// A window that helps another and is never listed on its own: on X, neither in a taskbar nor in a pager or
// a window switcher (a tool window, and the states that say so). Call it once; it holds for every showing.
void keepOffTaskbar(QWidget *w);

}  // namespace platform
