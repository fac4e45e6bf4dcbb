#pragma once

// The results of the matches played here, for each kind of opponent (each strength of the bot, two players
// at one keyboard, each network partner by name): matches won, drawn and lost, and points for and against.
// They are kept in a small file of their own beside the settings, UTF-8 lines, which the replays' pruning
// never touches. The file is outside input: a file that is not ours in every line (cut, edited, too large,
// too many lines, a name too long) is an empty table, with no box, and the next result writes it whole.
//
//   two WON DRAWN LOST FOR AGAINST          two players at one keyboard, as player 1 saw them
//   bot STRENGTH WON DRAWN LOST FOR AGAINST against the bot (exact, strong, medium, easy, beginner)
//   net WON DRAWN LOST FOR AGAINST NAME     against a network partner; the name is the rest of the line
//
// Lines starting with # are comments. The rows stand in the order they were last played, the oldest first.

#include "settings/extras.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace settings {

inline const QString kResultsFileName = QStringLiteral("zintra-results.ini");
inline constexpr int kMaxResultRows = 100;
inline constexpr int kMaxResultNameChars = 100;
inline constexpr qint64 kMaxResultsFileBytes = 64 * 1024;
inline constexpr qint64 kMaxResultCount = 999'999'999;

struct Opponent {
    enum class Kind : std::uint8_t { TwoPlayers, Bot, Network };
    Kind kind = Kind::TwoPlayers;
    BotStrength strength = BotStrength::Exact;  // the bot's
    QString name;                               // the network partner's, as resultName keeps it

    static Opponent twoPlayers() { return {}; }
    static Opponent bot(BotStrength strength) { return {Kind::Bot, strength, {}}; }
    static Opponent partner(const QString &name);
    bool operator==(const Opponent &) const = default;
};

struct ResultRow {
    Opponent opponent;
    qint64 won = 0;
    qint64 drawn = 0;
    qint64 lost = 0;
    qint64 pointsFor = 0;
    qint64 pointsAgainst = 0;
    bool operator==(const ResultRow &) const = default;
};

struct Results {
    QList<ResultRow> rows;

    // A match's result, `outcome` 1 won, 0 drawn, -1 lost. Its opponent's row goes to the end; past
    // kMaxResultRows the partner played longest ago goes. Every count stops at kMaxResultCount.
    void add(const Opponent &opponent, int outcome, int pointsFor, int pointsAgainst);
    bool operator==(const Results &) const = default;
};

// A network partner's name as the file keeps it: one line of at most kMaxResultNameChars characters, a line
// break or another control character turned into a space.
QString resultName(const QString &name);

// The file's rows; none at all when any line is not one of ours.
Results parseResults(const QByteArray &text);
QByteArray resultsText(const Results &results);
Results loadResults(const QString &path = kResultsFileName);
// Writes the whole file atomically. Nothing on success; otherwise the system's reason.
std::optional<QString> saveResults(const Results &results, const QString &path = kResultsFileName);
// Adds a match's result to the file as it stands, and writes it whole; a failure is told on standard error.
void recordResult(const Opponent &opponent, int outcome, int pointsFor, int pointsAgainst,
                  const QString &path = kResultsFileName);

}  // namespace settings
