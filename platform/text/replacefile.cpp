#include "platform/text/replacefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kAttempts = 100;

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why what stands at the name is not replaced, in the words the system uses for a folder.
QString notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return reason(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("Is a device");
    if (S_ISFIFO(mode)) return QStringLiteral("Is a named pipe");
    if (S_ISSOCK(mode)) return QStringLiteral("Is a socket");
    return QStringLiteral("Is not a regular file");
}

// The old file's permissions, readable and writable by the owner where it could not read them.
mode_t keptMode(mode_t mode) {
    mode &= 07777;
    return (mode & S_IRUSR) ? mode : mode | S_IRUSR | S_IWUSR;
}

// A decimal of at most `maxDigits` digits written as a number is, with no leading zero; -1 otherwise.
qint64 plainNumber(std::string_view s, std::size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits || (s.size() > 1 && s[0] == '0')) return -1;
    qint64 v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

bool processGone(qint64 pid) {
    return pid == qint64(::getpid()) || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

// Removes the new files earlier saves of `target` left beside it: regular files only, each by its entry, so
// that a link of such a name goes itself and what it leads to stays.
void removeLeftovers(const QByteArray &target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.first(slash);
    const std::string_view base(target.constData() + slash + 1, std::size_t(target.size() - slash - 1));
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    DIR *dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The name first: the process behind it is asked only for the file's own.
        if (name.size() <= base.size() || !name.starts_with(base) || name[base.size()] != '.') continue;
        if (leftoverBase(name) != base) continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular =
                ::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// A new file of our own beside the target; -1 with errno set when none can be made.
int createBeside(const QByteArray &target, QByteArray &name) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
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

std::optional<std::string_view> leftoverBase(std::string_view name) {
    constexpr std::string_view kEnd = ".new";
    if (!name.ends_with(kEnd)) return std::nullopt;
    std::string_view rest = name.substr(0, name.size() - kEnd.size());
    const std::size_t attemptAt = rest.rfind('.');
    if (attemptAt == std::string_view::npos) return std::nullopt;
    const qint64 attempt = plainNumber(rest.substr(attemptAt + 1), 2);
    if (attempt < 0 || attempt >= kAttempts) return std::nullopt;
    rest = rest.substr(0, attemptAt);
    const std::size_t pidAt = rest.rfind('.');
    if (pidAt == std::string_view::npos || pidAt == 0) return std::nullopt;
    const qint64 pid = plainNumber(rest.substr(pidAt + 1), 10);
    if (pid <= 0 || pid > INT_MAX || !processGone(pid)) return std::nullopt;
    return rest.substr(0, pidAt);
}

std::optional<QString> replaceFile(const QString &path, const QByteArray &bytes, Leftovers leftovers) {
    // A link stays a link, as editors and QSaveFile keep it: the file at the end of its chain is the one
    // replaced, and made where the link leads to nothing yet. As many links as the system itself follows.
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40) return reason(ELOOP);
        info.setFile(info.symLinkTarget());
    }
    const QByteArray target = QFile::encodeName(info.filePath());
    // Renaming over a device or a pipe would put a plain file in its place, where the player put it on
    // purpose.
    struct stat old {};
    const bool replacing = ::lstat(target.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return notAFile(old.st_mode);
    if (leftovers == Leftovers::Remove) removeLeftovers(target);
    QByteArray name;
    const int fd = createBeside(target, name);
    if (fd < 0) return reason(errno);
    bool ok =
        (!replacing || ::fchmod(fd, keptMode(old.st_mode)) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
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
