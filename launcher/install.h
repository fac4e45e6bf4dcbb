// Where the installed game and its read-only data are, found from the launcher's own place, so the same
// launcher works under any installation prefix.
#pragma once

#include <filesystem>

namespace launcher {

struct Install {
    std::filesystem::path game;  // the game program
    std::filesystem::path data;  // image/, sound/, standart.ini and the first-start zintra.ini
};

// The installation around a launcher at `self` (an absolute path without symbolic links).
Install installAround(const std::filesystem::path &self);

// The running program's own path, from /proc/self/exe; empty when it cannot be read.
std::filesystem::path selfPath();

}  // namespace launcher
