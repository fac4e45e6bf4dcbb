#pragma once

class QWidget;

namespace platform {

// A small fixed window whose caption bar has only the close box.
void styleAsToolWindow(QWidget *w, int clientWidth, int clientHeight);
// Places a window at the centre of the primary screen.
void centreOnScreen(QWidget *w);

}  // namespace platform
