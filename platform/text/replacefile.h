#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace platform {

// What replaceFile does with the new files that an earlier save, killed before it took the name, left beside
// the one it replaces.
enum class Leftovers { Remove, Leave };

// Puts `bytes` in place of the file at `path`, atomically: they go to a new file beside it, which then takes
// the old one's name, so a failure at any step leaves the old file whole and no new file behind. Nothing on
// success; otherwise the system's own reason for the step that failed. Through a symbolic link, the file it
// leads to is replaced and the link stays; what is no regular file (a folder, a device, a pipe, a socket),
// there or at the link's end, is refused and left as it is. The new file keeps the old one's permissions,
// except that one its owner could not read becomes readable and writable by them: what was just saved is
// read at the next start. With Leftovers::Remove, the new files of earlier saves of the same name that no
// running save owns go first (`leftoverBase`).
std::optional<QString> replaceFile(const QString &path, const QByteArray &bytes,
                                   Leftovers leftovers = Leftovers::Remove);

// The name replaceFile's new file was to replace where `name` is one (NAME.<pid>.<n>.new, strictly) and the
// save that wrote it is gone: its process has ended, or is this one, whose saves are done when they return.
// Otherwise nothing.
std::optional<std::string_view> leftoverBase(std::string_view name);

// Past the file-size limit (ulimit -f) the system ends a writer with SIGXFSZ unless that signal is ignored;
// ignored, the write fails with EFBIG and is reported like any other refused write.
void reportWritesPastTheSizeLimit();

}  // namespace platform
