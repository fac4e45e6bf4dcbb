#include "settings/oneline.h"

#include <algorithm>

namespace settings {

namespace {

bool breaksTheLine(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar(u'\0');
}

}  // namespace

QString asOneLine(QString text) {
    for (QChar &c : text)
        if (breaksTheLine(c)) c = u' ';
    return text;
}

QValidator::State OneLineValidator::validate(QString &input, int &) const {
    // The same length, so the cursor stays where it was.
    if (std::any_of(input.cbegin(), input.cend(), breaksTheLine)) input = asOneLine(std::move(input));
    return Acceptable;
}

}  // namespace settings
