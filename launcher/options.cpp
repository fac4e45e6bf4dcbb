/*
 * Turns the command line into one action and writes the texts that answer it. Parsing and the
 * error line sort the first word through the same helper, so they agree on what is unknown.
 * Nothing is kept between calls.
 */
#include "launcher/options.h"

#include <string_view>

namespace launcher {

namespace {

// Matches whole words, case included, so -v gives Usage; counting the words is left to the
// callers.
Action optionOf(std::string_view a) {
    if (a == "--replay") return Action::Replay;
    if (a == "--help" || a == "-h") return Action::Help;
    if (a == "--version" || a == "-V") return Action::Version;
    return Action::Usage;
}

}  // namespace

Action parseArguments(int argc, const char *const argv[]) {
    if (argc <= 1) return Action::Play;
    // argc counts the program's name: --replay alone makes 2, one file 3, and a second file 4, a
    // usage error.
    if (optionOf(argv[1]) == Action::Replay)
        return argc == 2 ? Action::Replays : argc == 3 ? Action::Replay : Action::Usage;
    if (argc > 2) return Action::Usage;
    return optionOf(argv[1]);
}

void printNotUnderstood(std::ostream &out, int argc, const char *const argv[]) {
    if (argc < 2) return;
    // The unknown word is tested first, so "--foo x" blames --foo, not x; arguments that parse
    // print nothing.
    if (optionOf(argv[1]) == Action::Usage)
        out << "zintra: unknown option " << argv[1] << "\n";
    else if (optionOf(argv[1]) == Action::Replay && argc > 3)
        out << "zintra: --replay takes one file, but " << argv[3] << " follows it\n";
    else if (argc > 2)
        out << "zintra: " << argv[1] << " takes no argument, but " << argv[2] << " follows it\n";
}

void printUsage(std::ostream &out) {
    out << "Usage: zintra [--help | --version | --replay [FILE]]\n";
}

void printHelp(std::ostream &out) {
    printUsage(out);
    out << "A small top-down tennis game: two players on one keyboard, or one against the bot.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --replay FILE  play a recorded match again, then exit; Escape ends it\n"
           "  --replay       list the recorded matches and the results; closing the list exits\n"
           "\n"
           "Every match is recorded in the replays folder beside the settings; the last 20 are kept.\n"
           "The settings are kept in $XDG_DATA_HOME/zintra/zintra.ini (by default\n"
           "~/.local/share/zintra/zintra.ini), made from the installed defaults on the first start.\n"
           "See zintra(6) for the keys.\n";
}

void printVersion(std::ostream &out) {
    // ZINTRA_VERSION must be a string literal, as it is joined to its neighbours at compile time.
    out << "zintra " ZINTRA_VERSION "\n";
}

}  // namespace launcher
