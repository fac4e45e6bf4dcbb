// The command line of the installed command.
#pragma once

#include <ostream>

namespace launcher {

enum class Action { Play, Replay, Replays, Help, Version, Usage };

// What the arguments ask for: no arguments play; --replay FILE plays a recorded match again, and --replay
// alone lists the replays; --help or -h, --version or -V; anything else is a usage error.
Action parseArguments(int argc, const char *const argv[]);

// For a usage error, the line that says which word was not understood: an unknown option, or a word after
// one that takes none.
void printNotUnderstood(std::ostream &out, int argc, const char *const argv[]);

void printHelp(std::ostream &out);
void printVersion(std::ostream &out);
void printUsage(std::ostream &out);

}  // namespace launcher
