#include "launcher/home.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace launcher {

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

bool present(const fs::path &p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// ".NAME" followed by `suffix`. Built by appending: GCC 12 at -O3 takes "." + string for an overlapping
// copy and, with warnings as errors, refuses to build it.
std::string hiddenName(const fs::path &p, const std::string &suffix) {
    std::string name = ".";
    name += p.filename().string();
    name += suffix;
    return name;
}

// A name beside `final` that no other launcher (nor another call in this one) uses at the same time.
fs::path scratchName(const fs::path &final) {
    static std::atomic<unsigned> calls{0};
    return final.parent_path() /
           hiddenName(final, ".new." + std::to_string(::getpid()) + "." + std::to_string(calls++));
}

// Copies the seed to `dst` unless `dst` already exists. The copy is written whole under a private name and
// then hard-linked into place, which fails rather than replaces when another launcher got there first.
// Returns 0 or the errno of the failure.
int copyIfMissing(const fs::path &seed, const fs::path &dst) {
    const int in = ::open(seed.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    std::string tmp = (dst.parent_path() / hiddenName(dst, ".XXXXXX")).string();
    const int out = ::mkstemp(tmp.data());
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n && err == 0;) {
            const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) err = errno;
            if (w > 0) done += w;
        }
        if (err != 0) break;
    }
    if (err == 0 && ::fchmod(out, 0644) != 0) err = errno;
    if (err == 0 && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && err == 0) err = errno;
    ::close(in);
    if (err == 0 && ::link(tmp.c_str(), dst.c_str()) != 0 && errno != EEXIST) err = errno;
    ::unlink(tmp.c_str());
    return err;
}

// Points `link` at `target`, replacing a link that points elsewhere in one step (a new link under a private
// name, renamed over the old one). Returns 0 or the errno of the failure.
int pointLink(const fs::path &link, const fs::path &target) {
    if (::symlink(target.c_str(), link.c_str()) == 0) return 0;
    if (errno != EEXIST) return errno;
    const fs::path tmp = scratchName(link);
    ::unlink(tmp.c_str());
    if (::symlink(target.c_str(), tmp.c_str()) != 0) return errno;
    if (::rename(tmp.c_str(), link.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return err;
    }
    return 0;
}

// Makes `home/name` a link to `data/name` and says why when it had to mend one. A real file or directory
// of that name is the player's own and is left alone. Returns false when the entry is not usable.
bool linkData(const fs::path &data, const fs::path &home, const char *name, bool firstStart,
              std::ostream &log) {
    const fs::path link = home / name;
    const fs::path target = data / name;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(link, ec);
    if (fs::exists(st) && !fs::is_symlink(st)) return true;

    if (fs::is_symlink(st)) {
        const fs::path old = fs::read_symlink(link, ec);
        if (!ec && old == target) {
            if (fs::exists(link, ec)) return true;
            log << "zintra: " << link.string() << " points to " << target.string()
                << ", which is missing: the installation is damaged\n";
            return false;
        }
        if (const int err = pointLink(link, target)) {
            log << "zintra: cannot relink " << link.string() << ": " << reason(err) << "\n";
            return fs::exists(link, ec);
        }
        if (fs::exists(old.is_absolute() ? old : home / old, ec))
            log << "zintra: " << link.string() << " pointed to another installation (" << old.string()
                << "); it now points to " << target.string() << "\n";
        else
            log << "zintra: " << link.string() << " was a broken link to " << old.string()
                << "; it now points to " << target.string() << "\n";
        return true;
    }

    if (const int err = pointLink(link, target)) {
        log << "zintra: cannot link " << link.string() << " to " << target.string() << ": " << reason(err)
            << "\n";
        return false;
    }
    if (!firstStart)
        log << "zintra: " << link.string() << " was missing; it now points to " << target.string() << "\n";
    return true;
}

}  // namespace

fs::path prepareHome(const fs::path &data, const fs::path &home, std::ostream &log) {
    const char *const fallback = "; playing from a scratch copy, settings will not be kept\n";
    std::error_code ec;
    fs::create_directories(home, ec);
    if (ec || !fs::is_directory(home)) {
        log << "zintra: cannot make the home " << home.string() << ": "
            << (ec ? ec.message() : reason(ENOTDIR)) << fallback;
        return {};
    }

    const fs::path ini = home / "zintra.ini";
    const bool firstStart = !present(ini);
    if (firstStart) {
        if (const int err = copyIfMissing(data / "zintra.ini", ini)) {
            log << "zintra: cannot write " << ini.string() << ": " << reason(err) << fallback;
            return {};
        }
        log << "zintra: settings are kept in " << home.string() << "\n";
    }

    bool whole = true;
    for (const char *name : {"standart.ini", "image", "sound"})
        whole = linkData(data, home, name, firstStart, log) && whole;
    if (!whole) {
        log << "zintra: the home " << home.string() << " is not whole" << fallback;
        return {};
    }
    // The game saves by writing a new file beside the old one: both must be writable.
    for (const fs::path &p : {home, ini})
        if (::access(p.c_str(), W_OK) != 0) {
            log << "zintra: " << p.string() << " is not writable (" << reason(errno)
                << "); the settings can be changed but not kept\n";
            break;
        }
    return home;
}

fs::path makeScratchHome(const fs::path &data, std::ostream &log) {
    const char *tmpdir = std::getenv("TMPDIR");
    const fs::path parent = tmpdir && tmpdir[0] == '/' ? fs::path(tmpdir) : fs::path("/tmp");
    std::string name = (parent / "zintra.XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        log << "zintra: cannot make a scratch directory in " << parent.string() << ": " << reason(errno)
            << "\n";
        return {};
    }
    const fs::path dir = name;
    int err = copyIfMissing(data / "zintra.ini", dir / "zintra.ini");
    for (const char *entry : {"standart.ini", "image", "sound"})
        if (err == 0 && ::symlink((data / entry).c_str(), (dir / entry).c_str()) != 0) err = errno;
    if (err != 0) {
        log << "zintra: cannot lay out the scratch directory " << dir.string() << ": " << reason(err) << "\n";
        removeScratchHome(dir);
        return {};
    }
    return dir;
}

void removeScratchHome(const fs::path &dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

fs::path homeFromEnvironment() {
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "zintra";
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return fs::path(home) / ".local/share/zintra";
    return {};
}

}  // namespace launcher
