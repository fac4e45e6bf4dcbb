/*
 * Reads an int from text digit by digit; parseInt() answers bad text with an empty optional, which
 * StrToInt() turns into a thrown Failure.
 */
#include "platform/core/integers.h"

#include "platform/core/errors.h"
#include "platform/core/quote.h"

#include <limits>

namespace platform {

std::optional<int> parseInt(const QString &text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        // The magnitude may reach 2147483648, one past the largest int, so that "-2147483648"
        // still parses. Stopping here also keeps `value` from overflowing on long input.
        if (value > std::numeric_limits<int>::max() + 1LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

int StrToInt(const QString &text) {
    const auto v = parseInt(text);
    if (!v) fail(QStringLiteral("'%1' is not a valid integer value").arg(quoted(text)));
    return *v;
}

}  // namespace platform
