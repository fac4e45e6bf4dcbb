// The player's home: the working directory the game runs in, kept apart from the read-only install.
#pragma once

#include <filesystem>
#include <ostream>

namespace launcher {

// Lays out `home` over the installed `data` directory: the player's own zintra.ini, copied from the data's
// seed once and never overwritten, and standart.ini, image/ and sound/ as symbolic links into `data`, so an
// upgrade brings its own files. Safe when several launchers prepare the same home at once.
// Every thing it had to mend, or could not do, is one line on `log`. Returns `home`, or nothing when the home
// cannot be made whole (the game then runs in a scratch home and cannot keep its settings).
std::filesystem::path prepareHome(const std::filesystem::path &data, const std::filesystem::path &home,
                                  std::ostream &log);

// A home for one run, when the player has none: a new private directory (mode 0700) under $TMPDIR, or /tmp
// when that is unset or not absolute, laid out as a home over `data`. Whatever the game saves lands there and
// goes with it, never in the installed files. Nothing, with the reason on `log`, when it cannot be made.
std::filesystem::path makeScratchHome(const std::filesystem::path &data, std::ostream &log);

// Removes a scratch home and everything the game wrote in it; the links' targets are left alone.
void removeScratchHome(const std::filesystem::path &dir);

// $XDG_DATA_HOME/zintra, or ~/.local/share/zintra; empty when neither it nor HOME is set to an absolute path.
std::filesystem::path homeFromEnvironment();

}  // namespace launcher
