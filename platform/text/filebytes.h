#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The largest files the game reads whole. Nothing it ships or writes comes near them; they only keep the
// memory a stray huge file in the working directory can take bounded.
inline constexpr qint64 kMaxSettingsFileBytes = 1 << 20;  // 1 MB
inline constexpr qint64 kMaxSoundFileBytes = 8 << 20;     // 8 MB

// The whole file, or nothing when it cannot be opened or read or holds more than `limit` bytes. Never reads
// more than `limit` + 1 bytes, whatever the file is.
std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit);

}  // namespace platform
