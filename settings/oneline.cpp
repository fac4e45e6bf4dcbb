/*
 * Swaps line-breaking characters for spaces one for one, so a text keeps its length.
 */
#include "settings/oneline.h"

namespace settings {

bool breaksTheLine(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar(u'\0');
}

QString asOneLine(QString text) {
    for (QChar &c : text)
        if (breaksTheLine(c)) c = u' ';
    return text;
}

}  // namespace settings
