// The command line of the installed command.
#pragma once

#include <ostream>

namespace launcher {

enum class Action { Play, Help, Version, Usage };

// What the arguments ask for: no arguments play; --help or -h, --version or -V; anything else is a usage
// error.
Action parseArguments(int argc, const char *const argv[]);

void printHelp(std::ostream &out);
void printVersion(std::ostream &out);
void printUsage(std::ostream &out);

}  // namespace launcher
