// Running the game as a child of the launcher, for a scratch home that must be removed once it ends.
#pragma once

#include <filesystem>
#include <ostream>

namespace launcher {

// Starts `game` in `dir`, passes SIGINT, SIGTERM and SIGHUP sent to the launcher on to it, and waits for it
// to end. Returns its wait status (as waitpid gives it), or -1 when it could not be started (said on `log`).
int runAndWait(const std::filesystem::path &game, const std::filesystem::path &dir, std::ostream &log);

// Ends the launcher as the game ended: with its exit status, or by the signal that ended it.
[[noreturn]] void endAs(int status);

}  // namespace launcher
