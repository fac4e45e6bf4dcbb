#include "launcher/options.h"

#include <string_view>

namespace launcher {

namespace {

Action optionOf(std::string_view a) {
    if (a == "--help" || a == "-h") return Action::Help;
    if (a == "--version" || a == "-V") return Action::Version;
    return Action::Usage;
}

}  // namespace

Action parseArguments(int argc, const char *const argv[]) {
    if (argc <= 1) return Action::Play;
    if (argc > 2) return Action::Usage;
    return optionOf(argv[1]);
}

void printNotUnderstood(std::ostream &out, int argc, const char *const argv[]) {
    if (argc < 2) return;
    if (optionOf(argv[1]) == Action::Usage)
        out << "zintra: unknown option " << argv[1] << "\n";
    else if (argc > 2)
        out << "zintra: " << argv[1] << " takes no argument, but " << argv[2] << " follows it\n";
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
