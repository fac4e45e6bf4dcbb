// Any bytes as zintra-results.ini: what is read keeps every bound (rows, counts, names, one row for each
// opponent), is written and read back the same, and a result added to it still keeps them.

#include "fuzz/support.h"
#include "settings/results.h"

#include <algorithm>

namespace {

void checkBounds(const settings::Results &r) {
    fuzz::check(r.rows.size() <= settings::kMaxResultRows, "too many rows");
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        const settings::ResultRow &row = r.rows[i];
        for (const qint64 v : {row.won, row.drawn, row.lost, row.pointsFor, row.pointsAgainst})
            fuzz::check(v >= 0 && v <= settings::kMaxResultCount, "a count out of range");
        fuzz::check(int(row.opponent.strength) >= 0 &&
                        int(row.opponent.strength) <= int(settings::BotStrength::Beginner),
                    "an unknown strength");
        fuzz::check(row.opponent.name == settings::resultName(row.opponent.name),
                    "a name the file cannot keep");
        fuzz::check(row.opponent.kind == settings::Opponent::Kind::Network || row.opponent.name.isEmpty(),
                    "a name where none belongs");
        for (qsizetype j = 0; j < i; ++j)
            fuzz::check(!(r.rows[j].opponent == row.opponent), "an opponent in two rows");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString path = fuzz::writeInput(settings::kResultsFileName, data, size);
    settings::Results read = settings::loadResults(path);
    checkBounds(read);
    fuzz::check(settings::parseResults(settings::resultsText(read)) == read,
                "a written table reads otherwise");
    // A result against a partner named by the input itself, as a network partner's name comes from outside.
    const QString name =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min<std::size_t>(size, 300)));
    read.add(settings::Opponent::partner(name), int(size % 3) - 1, int(size % 19), int(size % 7));
    checkBounds(read);
    fuzz::check(!settings::saveResults(read, path), "the file cannot be written");
    fuzz::check(settings::loadResults(path) == read, "a written file reads otherwise");
    return 0;
}
