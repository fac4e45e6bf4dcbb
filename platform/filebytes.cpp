#include "platform/filebytes.h"

#include <QFile>

namespace platform {

std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // A regular file says its size; a device or a pipe does not, so the read itself stops past the limit.
    if (f.size() > limit) return std::nullopt;
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray part = f.read(limit + 1 - bytes.size());
        if (part.isEmpty()) break;
        bytes += part;
    }
    if (f.error() != QFileDevice::NoError || bytes.size() > limit) return std::nullopt;
    return bytes;
}

}  // namespace platform
