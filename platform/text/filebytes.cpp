#include "platform/text/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool openForReading(QFile &file, const QString &path) {
    file.setFileName(path);
    if (path.startsWith(u':')) return file.open(QIODevice::ReadOnly);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only a regular file is read; from here on it is read as any other file is, without O_NONBLOCK.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit) {
    QFile f;
    if (!openForReading(f, path)) return std::nullopt;
    // The size is the one fstat told, but the file may grow while it is read: the read stops past the limit.
    if (f.size() > limit) return std::nullopt;
    QByteArray bytes;
    // Read by the file's own size, so a small file never costs a buffer of the whole limit.
    const qint64 step = qMax<qint64>(f.size() + 1, 4096);
    while (bytes.size() <= limit) {
        const QByteArray part = f.read(qMin(step, limit + 1 - bytes.size()));
        if (part.isEmpty()) break;
        bytes += part;
    }
    if (f.error() != QFileDevice::NoError || bytes.size() > limit) return std::nullopt;
    return bytes;
}

}  // namespace platform
