// The court window's keys: the pause, the movements and the strokes.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/schet.h"
#include "platform/errors.h"
#include "platform/random.h"

void TForm2::FormKeyPress(AnsiChar &Key) {
    platform::guarded(this, __func__, [this, &Key] {
        platform::Randomize();
        if (Key == 27) {
            Timer1.setInterval(0);
            Form1->show();
            hide();
            Form5->hide();
        }
        // The bindings and strokes arrive with the keyboard control.
    });
    syncView();
}
