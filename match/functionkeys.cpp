// The court window's function keys. They type no character, so they never reach keyTyped and no binding
// can want them.

#include "match/courtwindow.h"
#include "platform/core/errors.h"
#include "platform/sound/waveplayer.h"

// The match waits while the help is open, as behind an error box: the timer is held and goes on where it
// was once the help closes, and no controller plays meanwhile.
void CourtWindow::helpWhileTheMatchWaits() {
    struct Wait {
        CourtWindow &court;
        explicit Wait(CourtWindow &c) : court(c) {
            court.timer.hold();
            court.gamepads.stop();
        }
        ~Wait() {
            if (court.isVisible()) court.gamepads.start();
            court.timer.release();
        }
    } wait(*this);
    Q_EMIT helpWanted(this);
}

bool CourtWindow::functionKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_F1:
            platform::guarded(this, __func__, [this] { helpWhileTheMatchWaits(); });
            return true;
        case Qt::Key_F9:
            platform::guarded(this, __func__, [] { platform::setSoundMuted(!platform::soundMuted()); });
            showSoundNote();
            return true;
        case Qt::Key_F11:
            platform::guarded(this, __func__, [this] { setFullScreen(!fullScreenCourt()); });
            return true;
        default:
            return false;
    }
}
