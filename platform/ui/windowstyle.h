#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

namespace platform {

// A small fixed window whose caption bar has only the close box.
void styleAsToolWindow(QWidget *w, int clientWidth, int clientHeight);
// Places a window at the centre of the primary screen.
void centreOnScreen(QWidget *w);
// The window's buttons and choices show plainly which of them has the keyboard's focus, by a dotted frame,
// from the window's first showing on and not only once Tab has moved the focus. Call it once they are made.
void showFocusPlainly(QWidget *window);
// Enter, on the main keys or the keypad, presses the window's focused button, or `otherwise` (where given)
// while the focus is on anything else; held down, it presses once. True when the key was Enter.
bool pressOnEnter(const QKeyEvent *event, QWidget *window, QPushButton *otherwise = nullptr);
// A window that helps another and is never listed on its own: on X, neither in a taskbar nor in a pager or
// a window switcher (a tool window, and the states that say so). Call it once; it holds for every showing.
void keepOffTaskbar(QWidget *w);

}  // namespace platform
