#pragma once

#include <QString>

#include <optional>

namespace platform {

// A decimal integer with an optional sign and nothing else, within 32 bits.
std::optional<int> parseInt(const QString &text);
// The same, failing with "'<text>' is not a valid integer value".
int StrToInt(const QString &text);

}  // namespace platform
