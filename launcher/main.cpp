// The installed command: prepares the player's home and runs the game in it, or in a scratch home when the
// player has none.
#include "launcher/home.h"
#include "launcher/install.h"
#include "launcher/options.h"
#include "launcher/run.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char *argv[]) {
    // What the game is given: a replay's file made absolute here, as the game starts in another folder.
    std::vector<std::string> gameArgs;
    switch (launcher::parseArguments(argc, argv)) {
        case launcher::Action::Help:
            launcher::printHelp(std::cout);
            return 0;
        case launcher::Action::Version:
            launcher::printVersion(std::cout);
            return 0;
        case launcher::Action::Usage:
            launcher::printNotUnderstood(std::cerr, argc, argv);
            launcher::printUsage(std::cerr);
            return 2;
        case launcher::Action::Replay: {
            std::error_code error;
            const std::filesystem::path file = std::filesystem::absolute(argv[2], error);
            if (error) {
                std::cerr << "zintra: cannot find " << argv[2] << ": " << error.message() << "\n";
                return 1;
            }
            gameArgs = {"--replay", file.string()};
            break;
        }
        case launcher::Action::Replays:
            gameArgs = {"--replay"};
            break;
        case launcher::Action::Play:
            break;
    }

    const std::filesystem::path self = launcher::selfPath();
    if (self.empty()) {
        std::cerr << "zintra: cannot find where the game is installed (/proc/self/exe is not readable)\n";
        return 1;
    }
    const launcher::Install install = launcher::installAround(self);
    if (::access(install.game.c_str(), X_OK) != 0) {
        std::cerr << "zintra: the game is missing at " << install.game.string() << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    if (::access((install.data / "zintra.ini").c_str(), R_OK) != 0) {
        std::cerr << "zintra: the game's files are missing at " << install.data.string() << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }

    std::filesystem::path dir;
    const std::filesystem::path home = launcher::homeFromEnvironment();
    if (home.empty())
        std::cerr
            << "zintra: neither XDG_DATA_HOME nor HOME is set; playing from a scratch copy, settings will "
               "not be kept\n";
    else
        dir = launcher::prepareHome(install.data, home, std::cerr);

    if (dir.empty()) {
        // No home: the game runs in a scratch one, which goes once it ends, so nothing it saves reaches the
        // installed files (writable where root plays, or in a prefix in the player's own home).
        const std::filesystem::path scratch = launcher::makeScratchHome(install.data, std::cerr);
        if (scratch.empty()) return 1;
        const int status = launcher::runAndWait(install.game, scratch, std::cerr, gameArgs);
        launcher::removeScratchHome(scratch);
        launcher::endAs(status);
    }

    if (::chdir(dir.c_str()) != 0) {
        std::cerr << "zintra: cannot enter " << dir.string() << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::vector<char *> args = launcher::execArguments(install.game, gameArgs);
    ::execv(install.game.c_str(), args.data());
    std::cerr << "zintra: cannot start " << install.game.string() << ": " << std::strerror(errno) << "\n";
    return 1;
}
