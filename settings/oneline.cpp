#include "settings/oneline.h"

namespace settings {

QString asOneLine(QString text) {
    for (QChar &c : text)
        if (c == u'\r' || c == u'\n') c = u' ';
    return text;
}

QValidator::State OneLineValidator::validate(QString &input, int &) const {
    // The same length, so the cursor stays where it was.
    if (input.contains(u'\r') || input.contains(u'\n')) input = asOneLine(std::move(input));
    return Acceptable;
}

}  // namespace settings
