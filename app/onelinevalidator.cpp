#include "app/onelinevalidator.h"

#include "settings/oneline.h"

#include <algorithm>

QValidator::State OneLineValidator::validate(QString &input, int &) const {
    // The same length, so the cursor stays where it was.
    if (std::any_of(input.cbegin(), input.cend(), settings::breaksTheLine))
        input = settings::asOneLine(std::move(input));
    return Acceptable;
}
