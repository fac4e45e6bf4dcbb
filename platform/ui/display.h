#pragma once

// Starting without a display. Qt ends such a start with an abort and a page of advice; the game says it in
// one line on standard error and exits with status 1.
namespace platform {

// False, after saying so, when no display is set for the platform Qt is about to use.
bool displaySet();

// Before the application object: on X, windows are painted over the connection rather than through shared
// memory. A tick repaints a few small rectangles, and with shared memory Qt waits for the server before
// every frame and wakes again for its answer, which costs more than sending those pixels. The user's own
// choice (QT_XCB_NO_MITSHM set either way) stands.
void paintOverTheConnection();

// Alive while the application object is made: Qt's messages are held back meanwhile, a fatal one (no
// platform could be started, as with a display that does not answer) becomes the one line and exit status
// 1, and the others are let out when the start has succeeded.
class DisplayStart {
  public:
    DisplayStart();
    ~DisplayStart();
    DisplayStart(const DisplayStart &) = delete;
    DisplayStart &operator=(const DisplayStart &) = delete;
};

}  // namespace platform
