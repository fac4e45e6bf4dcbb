#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Puts `bytes` in place of the file at `path`, atomically: they go to a new file beside it, which then takes
// the old one's name, so a failure at any step leaves the old file whole and no new file behind. Nothing on
// success; otherwise the system's own reason for the step that failed. Through a symbolic link, the file it
// leads to is replaced and the link stays.
std::optional<QString> replaceFile(const QString &path, const QByteArray &bytes);

// Past the file-size limit (ulimit -f) the system ends a writer with SIGXFSZ unless that signal is ignored;
// ignored, the write fails with EFBIG and is reported like any other refused write.
void reportWritesPastTheSizeLimit();

}  // namespace platform
