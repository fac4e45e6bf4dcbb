#include "launcher/run.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace launcher {

namespace {

constexpr int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t child = 0;
// A signal that came before the child was there, passed on as soon as it is.
volatile sig_atomic_t early = 0;

void passOn(int sig) {
    if (child > 0)
        ::kill(child, sig);
    else
        early = sig;
}

}  // namespace

std::vector<char *> execArguments(const std::filesystem::path &game, const std::vector<std::string> &args) {
    std::vector<char *> out{const_cast<char *>(game.c_str())};
    for (const std::string &a : args) out.push_back(const_cast<char *>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

int runAndWait(const std::filesystem::path &game, const std::filesystem::path &dir, std::ostream &log,
               const std::vector<std::string> &args) {
    // Made before the fork: the child only execs.
    const std::vector<char *> argv = execArguments(game, args);
    struct sigaction act {};
    act.sa_handler = passOn;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    for (int sig : kPassedOn) ::sigaction(sig, &act, nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        log << "zintra: cannot start " << game.string() << ": " << std::strerror(errno) << "\n";
        return -1;
    }
    if (pid == 0) {
        // The handlers go with exec; until then a signal only marks the child's own copy of `early`.
        if (::chdir(dir.c_str()) != 0) {
            log << "zintra: cannot enter " << dir.string() << ": " << std::strerror(errno) << "\n";
            ::_exit(1);
        }
        ::execv(game.c_str(), argv.data());
        log << "zintra: cannot start " << game.string() << ": " << std::strerror(errno) << "\n";
        log.flush();
        ::_exit(1);
    }
    child = pid;
    if (early != 0) ::kill(pid, early);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            log << "zintra: lost the game: " << std::strerror(errno) << "\n";
            status = -1;
            break;
        }
    child = 0;
    return status;
}

void endAs(int status) {
    if (status < 0) std::exit(1);
    if (WIFEXITED(status)) std::exit(WEXITSTATUS(status));
    const int sig = WTERMSIG(status);
    // The same signal ends the launcher, so whoever started it sees how the game ended; the game's own core
    // dump, if any, is the one that tells something.
    const struct rlimit noCore {};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    std::exit(128 + sig);
}

}  // namespace launcher
