#include "platform/text/replacefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A new file of our own beside the target; -1 with errno set when none can be made.
int createBeside(const QByteArray &target, QByteArray &name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.' + QByteArray::number(qint64(::getpid())) + '.' + QByteArray::number(attempt) +
               ".new";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes) {
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        at += n;
        left -= n;
    }
    return true;
}

}  // namespace

std::optional<QString> replaceFile(const QString &path, const QByteArray &bytes) {
    // A link stays a link, as editors and QSaveFile keep it: the file at the end of its chain is the one
    // replaced, and made where the link leads to nothing yet. As many links as the system itself follows.
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40) return reason(ELOOP);
        info.setFile(info.symLinkTarget());
    }
    const QByteArray target = QFile::encodeName(info.filePath());
    QByteArray name;
    const int fd = createBeside(target, name);
    if (fd < 0) return reason(errno);
    // The new file keeps the permissions the old one had.
    struct stat old {};
    bool ok = (::stat(target.constData(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0) &&
              writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(name.constData(), target.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok) return std::nullopt;
    ::unlink(name.constData());
    return reason(error);
}

void reportWritesPastTheSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
