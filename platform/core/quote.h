#pragma once

#include <QString>

namespace platform {

// The most characters of a text quoted into a message: a value, a name, a path.
inline constexpr qsizetype kQuoteLength = 64;

// The text as a message quotes it: whole up to kQuoteLength characters, otherwise cut to that length by "…"
// in its middle, so that its start and its end (a path's file name) still show. Every box then opens at
// once and stays readable whatever a file holds.
QString quoted(const QString &text);

}  // namespace platform
