#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace platform {

// The largest files the game reads whole. Nothing it ships or writes comes near them; they only keep the
// memory a stray huge file in the working directory can take bounded.
inline constexpr qint64 kMaxSettingsFileBytes = 1 << 20;  // 1 MB
inline constexpr qint64 kMaxSoundFileBytes = 8 << 20;     // 8 MB

// Opens `path` for reading into `file`, or refuses it when it cannot be opened or is no regular file. A named
// pipe, a directory or a device in place of one of the game's files is refused at once: the open itself never
// waits (a pipe would otherwise hold the game until someone writes to it). Qt's resources (":/...") open as
// they are.
bool openForReading(QFile &file, const QString &path);

// The whole file, or nothing when openForReading refuses it, it cannot be read or it holds more than `limit`
// bytes. Never reads more than `limit` + 1 bytes, whatever the file is.
std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit);

}  // namespace platform
