#include "platform/text/filebytes.h"

#include <QFile>

namespace platform {

std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // A regular file says its size; a device or a pipe does not, so the read itself stops past the limit.
    if (f.size() > limit) return std::nullopt;
    QByteArray bytes;
    // Read by the file's own size where it has one, so a small file never costs a buffer of the whole limit.
    const qint64 step = f.isSequential() ? 64 * 1024 : f.size() + 1;
    while (bytes.size() <= limit) {
        const QByteArray part = f.read(qMin(step, limit + 1 - bytes.size()));
        if (part.isEmpty()) break;
        bytes += part;
    }
    if (f.error() != QFileDevice::NoError || bytes.size() > limit) return std::nullopt;
    return bytes;
}

}  // namespace platform
