/*
 * Keeps a table of match results and moves it between memory and a text file. recordResult is the
 * whole round: it loads the file, lets Results::add update one opponent's row, and saves the table
 * again. Reading is all or nothing: parseResults hands each data line to parseRow, and one refused
 * line empties the table. Names pass through resultName both when a row is added and when it is
 * written, because the reader refuses a name that resultName would change.
 */
#include "settings/results.h"

#include "platform/core/log.h"
#include "platform/text/filebytes.h"
#include "platform/text/replacefile.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace settings {

namespace {

// The words the file uses for the bot's strengths, in the enum's order: those of the extras file.
constexpr std::array<const char *, 4> kStrengthWords{"exact", "strong", "medium", "easy"};
// Nine digits reach at most 999999999, which is kMaxResultCount, so count() needs no range check
// of its own. The two limits must change together.
constexpr int kMaxCountDigits = 9;

// Negative additions count as zero, and both terms are at most kMaxResultCount before the sum, so
// it cannot overflow: 999999990 plus 25 gives 999999999.
qint64 added(qint64 count, qint64 more) {
    return std::min(kMaxResultCount, count + std::clamp<qint64>(more, 0, kMaxResultCount));
}

// A count as the file writes it: decimal digits alone, no sign, no spaces, no leading zeros but in 0.
std::optional<qint64> count(QByteArrayView word) {
    if (word.isEmpty() || word.size() > kMaxCountDigits || (word.size() > 1 && word[0] == '0'))
        return std::nullopt;
    qint64 v = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The five counts from `words`, in the file's order.
bool counts(const QList<QByteArrayView> &words, qsizetype from, ResultRow &row) {
    // This order is the file's and must match the list of numbers in resultsText. The caller has
    // checked that five words follow `from`; on failure the row is left partly filled and has to
    // be dropped.
    qint64 *to[] = {&row.won, &row.drawn, &row.lost, &row.pointsFor, &row.pointsAgainst};
    for (qsizetype i = 0; i < 5; ++i) {
        const std::optional<qint64> v = count(words[from + i]);
        if (!v) return false;
        *to[i] = *v;
    }
    return true;
}

std::optional<ResultRow> parseRow(QByteArrayView line) {
    ResultRow row;
    // Splits at every single space, so two spaces in a row give an empty word, which count()
    // refuses. There is always at least one word, so words[0] exists.
    const QList<QByteArrayView> words = [line] {
        QList<QByteArrayView> out;
        qsizetype from = 0;
        for (qsizetype i = 0; i <= line.size(); ++i)
            if (i == line.size() || line[i] == ' ') {
                out.append(line.sliced(from, i - from));
                from = i + 1;
            }
        return out;
    }();
    if (words[0] == "two" && words.size() == 6) {
        row.opponent = Opponent::twoPlayers();
        if (!counts(words, 1, row)) return std::nullopt;
        return row;
    }
    if (words[0] == "bot" && words.size() == 7) {
        const auto word = std::find(kStrengthWords.begin(), kStrengthWords.end(), words[1]);
        if (word == kStrengthWords.end()) return std::nullopt;
        row.opponent = Opponent::bot(BotStrength(word - kStrengthWords.begin()));
        if (!counts(words, 2, row)) return std::nullopt;
        return row;
    }
    // At least six words, not exactly: a name with spaces splits into several, and an empty name
    // may leave none.
    if (words[0] == "net" && words.size() >= 6) {
        if (!counts(words, 1, row)) return std::nullopt;
        // The name is the rest of the line after the counts and one space, spaces and all.
        qsizetype at = 0;
        // Stops just after the sixth space. In "net 3 0 1 40 25 Left Court" that space is at 15,
        // so the name starts at 16. The line is used rather than the split words, which would lose
        // the name's own spaces.
        for (int spaces = 0; spaces < 6 && at < line.size(); ++at) spaces += line[at] == ' ';
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString name = utf8(line.sliced(at));
        // A name that resultName would alter, such as one holding a tab or longer than the limit,
        // was not written by resultsText and refuses the line.
        if (utf8.hasError() || name != resultName(name)) return std::nullopt;
        row.opponent = Opponent::partner(name);
        return row;
    }
    return std::nullopt;
}

}  // namespace

Opponent Opponent::partner(const QString &name) {
    return {Kind::Network, BotStrength::Exact, resultName(name)};
}

// Applying this to its own result changes nothing, which parseRow's comparison relies on. The
// length is counted in UTF-16 units: 99 letters and then a surrogate pair are cut to the 99
// letters.
QString resultName(const QString &name) {
    QString out = name.left(kMaxResultNameChars);
    // A pair of surrogates is one character: never cut in two.
    if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
    for (QChar &c : out) {
        const QChar::Category category = c.category();
        // A byte-order mark would be dropped by the next reading of the text as UTF-8.
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || c == QChar(0xFEFF))
            c = u' ';
    }
    // Whatever cannot be written as UTF-8 (a lone surrogate) is written as the replacement character.
    return QString::fromUtf8(out.toUtf8());
}

void Results::add(const Opponent &opponent, int outcome, int pointsFor, int pointsAgainst) {
    ResultRow row;
    row.opponent = opponent.kind == Opponent::Kind::Network ? Opponent::partner(opponent.name) : opponent;
    // Equality compares kind, strength and name, so fields that do not belong to the kind are
    // reset. A leftover name on a bot would otherwise start a second row, and both would be
    // written as the same opponent, which parseResults refuses.
    if (row.opponent.kind != Opponent::Kind::Bot) row.opponent.strength = BotStrength::Exact;
    if (row.opponent.kind != Opponent::Kind::Network) row.opponent.name.clear();
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [&row](const ResultRow &r) { return r.opponent == row.opponent; });
    // The old row is copied out before the erase, which invalidates the iterator; appending it
    // later keeps the rows in order of last play.
    if (at != rows.end()) {
        row = *at;
        rows.erase(at);
    }
    row.won = added(row.won, outcome > 0 ? 1 : 0);
    row.drawn = added(row.drawn, outcome == 0 ? 1 : 0);
    row.lost = added(row.lost, outcome < 0 ? 1 : 0);
    row.pointsFor = added(row.pointsFor, pointsFor);
    row.pointsAgainst = added(row.pointsAgainst, pointsAgainst);
    rows.append(row);
    while (rows.size() > kMaxResultRows) {
        // The bot's strengths and two players are a handful of rows: it is always a partner that goes.
        const auto partner = std::find_if(rows.begin(), rows.end(), [](const ResultRow &r) {
            return r.opponent.kind == Opponent::Kind::Network;
        });
        rows.erase(partner == rows.end() ? rows.begin() : partner);
    }
}

Results parseResults(const QByteArray &bytes) {
    Results results;
    // An editor may have put a byte-order mark before the first line.
    const QByteArrayView text = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        // The last line may lack its LF; `from` then passes the end and the loop stops.
        if (end < 0) end = text.size();
        QByteArrayView line = text.sliced(from, end - from);
        from = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const std::optional<ResultRow> row = parseRow(line);
        // The limit refuses a file with too many rows instead of cutting it, so a 101st data line
        // empties the table.
        if (!row || results.rows.size() >= kMaxResultRows) return {};
        for (const ResultRow &r : results.rows)
            if (r.opponent == row->opponent) return {};
        results.rows.append(*row);
    }
    return results;
}

QByteArray resultsText(const Results &results) {
    QByteArray text = "# zintra results: won drawn lost points-for points-against\n";
    for (const ResultRow &r : results.rows) {
        QByteArray numbers;
        // The clamp keeps every number within nine digits and without a sign, the only form
        // count() reads back.
        for (const qint64 v : {r.won, r.drawn, r.lost, r.pointsFor, r.pointsAgainst})
            numbers += ' ' + QByteArray::number(std::clamp<qint64>(v, 0, kMaxResultCount));
        switch (r.opponent.kind) {
            case Opponent::Kind::TwoPlayers:
                text += "two" + numbers + '\n';
                break;
            case Opponent::Kind::Bot:
                text +=
                    QByteArray("bot ") + kStrengthWords[std::size_t(r.opponent.strength)] + numbers + '\n';
                break;
            case Opponent::Kind::Network:
                text += "net" + numbers + ' ' + resultName(r.opponent.name).toUtf8() + '\n';
                break;
        }
    }
    return text;
}

Results loadResults(const QString &path) {
    // The limit leaves room for a full table: a partner's line takes at most 3 + 50 + 1 + 300 + 1
    // = 355 bytes, so 100 of them need 35500 of the 65536.
    const std::optional<QByteArray> bytes = platform::readWholeFile(path, kMaxResultsFileBytes);
    return bytes ? parseResults(*bytes) : Results{};
}

std::optional<QString> saveResults(const Results &results, const QString &path) {
    return platform::replaceFile(path, resultsText(results));
}

void recordResult(const Opponent &opponent, int outcome, int pointsFor, int pointsAgainst,
                  const QString &path) {
    // Nothing is held between matches: the table is read afresh each time. A file that yields no
    // rows is replaced by one holding just this result.
    Results results = loadResults(path);
    results.add(opponent, outcome, pointsFor, pointsAgainst);
    if (const std::optional<QString> error = saveResults(results, path))
        qCWarning(platform::logFiles, "%s cannot be written: %s", qUtf8Printable(path),
                  qUtf8Printable(*error));
}

}  // namespace settings
