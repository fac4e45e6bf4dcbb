// Running the game as a child of the launcher, for a scratch home that must be removed once it ends.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace launcher {

// Starts `game` with `args` in `dir`, passes SIGINT, SIGTERM and SIGHUP sent to the launcher on to it, and
// waits for it to end. Returns its wait status (as waitpid gives it), or -1 when it could not be started
// (said on `log`).
int runAndWait(const std::filesystem::path &game, const std::filesystem::path &dir, std::ostream &log,
               const std::vector<std::string> &args = {});

// The argument vector for execv: the game, then `args`, then the null that ends it.
std::vector<char *> execArguments(const std::filesystem::path &game, const std::vector<std::string> &args);

// Ends the launcher as the game ended: with its exit status, or by the signal that ended it.
[[noreturn]] void endAs(int status);

}  // namespace launcher
