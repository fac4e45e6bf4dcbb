// The court window's function keys. They type no character, so they never reach FormKeyPress and no binding
// can want them.

#include "app/help.h"
#include "match/Game.h"
#include "platform/core/errors.h"
#include "platform/sound/waveplayer.h"

namespace {

// The match waits while the help is open, as behind an error box: the timer is held and goes on where it
// was once the help closes, and no controller plays meanwhile.
void helpWhileTheMatchWaits(TForm2 &court) {
    struct Wait {
        TForm2 &court;
        explicit Wait(TForm2 &c) : court(c) {
            court.Timer1.hold();
            court.gamepads.stop();
        }
        ~Wait() {
            if (court.isVisible()) court.gamepads.start();
            court.Timer1.release();
        }
    } wait(court);
    showHelp(&court);
}

}  // namespace

bool TForm2::FunctionKeyPress(int qtKey) {
    switch (qtKey) {
        case Qt::Key_F1:
            platform::guarded(this, __func__, [this] { helpWhileTheMatchWaits(*this); });
            return true;
        case Qt::Key_F9:
            platform::guarded(this, __func__, [] { platform::setSoundMuted(!platform::soundMuted()); });
            return true;
        case Qt::Key_F11:
            platform::guarded(this, __func__, [this] { setFullScreen(!fullScreenCourt()); });
            return true;
        default:
            return false;
    }
}
