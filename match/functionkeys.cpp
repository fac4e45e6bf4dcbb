// The court window's function keys. They type no character, so no binding can want them, and they act
// whatever the bindings are.

#include "match/Game.h"
#include "platform/core/errors.h"

void TForm2::FunctionKeyPress(int qtKey) {
    platform::guarded(this, __func__, [this, qtKey] {
        switch (qtKey) {
            case Qt::Key_F11:
                setFullScreen(!fullScreenCourt());
                break;
            default:
                break;
        }
    });
}
