#include "launcher/options.h"

#include <string_view>

namespace launcher {

Action parseArguments(int argc, const char *const argv[]) {
    if (argc <= 1) return Action::Play;
    if (argc > 2) return Action::Usage;
    const std::string_view a = argv[1];
    if (a == "--help" || a == "-h") return Action::Help;
    if (a == "--version" || a == "-V") return Action::Version;
    return Action::Usage;
}

void printUsage(std::ostream &out) {
    out << "Usage: zintra [--help | --version]\n";
}

void printHelp(std::ostream &out) {
    printUsage(out);
    out << "A small top-down tennis game: two players on one keyboard, or one against the bot.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "\n"
           "The settings are kept in $XDG_DATA_HOME/zintra/zintra.ini (by default\n"
           "~/.local/share/zintra/zintra.ini), made from the installed defaults on the first start.\n"
           "See zintra(6) for the keys.\n";
}

void printVersion(std::ostream &out) {
    out << "zintra " ZINTRA_VERSION "\n";
}

}  // namespace launcher
