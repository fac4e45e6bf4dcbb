// The player's home: the working directory the game runs in, kept apart from the read-only install.
#pragma once

#include <filesystem>
#include <ostream>

namespace launcher {

// Lays out `home` over the installed `data` directory: the player's own zintra.ini, copied from the data's
// seed once and never overwritten, and standart.ini, image/ and sound/ as symbolic links into `data`, so an
// upgrade brings its own files. Safe when several launchers prepare the same home at once.
// Every thing it had to mend, or could not do, is one line on `log`. Returns the directory the game should
// run in: `home`, or `data` itself when the home cannot be made whole (the game then runs, but cannot keep
// its settings).
std::filesystem::path prepareHome(const std::filesystem::path &data, const std::filesystem::path &home,
                                  std::ostream &log);

// $XDG_DATA_HOME/zintra, or ~/.local/share/zintra; empty when neither it nor HOME is set to an absolute path.
std::filesystem::path homeFromEnvironment();

}  // namespace launcher
