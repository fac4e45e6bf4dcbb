/*
 * Passes end signals from the signal handler through a pipe to a callback in the event loop. The
 * pipe and the previous actions are file-level because a signal handler gets no object to work on.
 * The constructor makes the pipe, then its reader, then installs the handlers; the destructor
 * removes the handlers first, so the pipe outlives them.
 */
#include "platform/core/endsignals.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignals.size()];
bool g_taken[kSignals.size()] = {};

extern "C" void onEndSignal(int signal) {
    // The write may change errno just before the interrupted code checks it.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal to answer: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    // Non-blocking at both ends: a full pipe cannot stall the handler, and an empty one ends the
    // loop in read().
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(qintptr(g_pipe[0]), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { read(); });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts goes on, so a write under way is not cut short.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction old {};
        // The null action only queries, so an ignored signal keeps its action and its g_taken
        // stays false.
        if (::sigaction(kSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        g_taken[i] = ::sigaction(kSignals[i], &action, &g_previous[i]) == 0;
    }
}

EndSignals::~EndSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (g_taken[i]) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    for (bool &taken : g_taken) taken = false;
    notifier_.reset();
    for (int &fd : g_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void EndSignals::read() {
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            // Set first, so came() is already true inside the callback.
            came_ = true;
            if (onSignal_) onSignal_(bytes[i]);
        }
    }
}

}  // namespace platform
