#pragma once

#include <QString>

namespace settings {

// Whether a character would break a line of the settings file: CR, LF or NUL.
bool breaksTheLine(QChar c);

// A value is one line of the settings file: every CR, LF and NUL in it becomes a space, so a line break
// typed, pasted or set into a value can never shift the lines after it, and no 0x00 byte reaches the file.
QString asOneLine(QString text);

}  // namespace settings
