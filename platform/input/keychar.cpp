#include "platform/input/keychar.h"

#include <QKeyEvent>

namespace platform {

std::optional<AnsiChar> keyChar(const QKeyEvent &event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return AnsiChar(13);
        case Qt::Key_Tab:
        case Qt::Key_Backtab:  // Shift+Tab types a Tab too
            return AnsiChar(9);
        case Qt::Key_Escape:
            return AnsiChar(27);
        case Qt::Key_Backspace:
            return AnsiChar(8);
        case Qt::Key_Up:
            return AnsiChar('H');
        case Qt::Key_Down:
            return AnsiChar('P');
        case Qt::Key_Left:
            return AnsiChar('K');
        case Qt::Key_Right:
            return AnsiChar('M');
        case Qt::Key_Delete:  // X gives it the text DEL; as a key of the game it types nothing
            return std::nullopt;
        default:
            break;
    }
    const QString text = event.text();
    if (text.size() != 1) return std::nullopt;
    return charToCp1251(text[0]);
}

}  // namespace platform
