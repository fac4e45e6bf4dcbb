#pragma once

#include <QString>
#include <QStringList>

namespace settings {

// Writes the values as the settings file, each followed by CR LF, in code page 1251, replacing the file
// atomically: when the write fails the old file stays as it was, and the failure is raised. A CR or LF
// inside a value is written as a space, so the file always has one line per value.
void writeSettings(const QString &path, const QStringList &values);

}  // namespace settings
