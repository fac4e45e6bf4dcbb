/*
 * Reads and writes the extra settings as name=value lines. Loading starts from the defaults and
 * overwrites a field only when its line holds a valid value, so a missing file or a bad line costs
 * no more than that setting. Saving writes the four settings afresh, with the same word tables
 * that loading matches against.
 */
#include "settings/extras.h"

#include "platform/text/filebytes.h"
#include "platform/text/replacefile.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <utility>

namespace settings {

namespace {

// The words the file uses for each choice, in the enums' order.
constexpr std::array<const char *, 5> kBotWords{"exact", "strong", "medium", "easy", "beginner"};
constexpr std::array<const char *, 4> kSizeWords{"1", "1.5", "2", "screen"};
constexpr std::array<const char *, 2> kLanguageWords{"ru", "en"};

// Word i becomes enum value i, so a table and its enum must change together. An unknown word
// leaves the target as it was; matching is exact, case included.
template <typename Enum, std::size_t N>
bool readWord(const QByteArray &value, const std::array<const char *, N> &words, Enum &to) {
    for (std::size_t i = 0; i < N; ++i) {
        if (value == words[i]) {
            to = Enum(i);
            return true;
        }
    }
    return false;
}

}  // namespace

Extras loadExtras(const QString &path) {
    Extras extras;
    const std::optional<QByteArray> bytes = platform::readWholeFile(path, platform::kMaxSettingsFileBytes);
    if (!bytes) return extras;
    // An editor may have put a byte-order mark before the first line.
    const QByteArray text = bytes->startsWith("\xEF\xBB\xBF") ? bytes->sliced(3) : *bytes;
    for (const QByteArray &raw : text.split('\n')) {
        // Trimming also drops the carriage return of a Windows line ending.
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        // Skips lines without an equals sign or with nothing before it.
        if (eq <= 0) continue;
        const QByteArray name = line.first(eq).trimmed();
        const QByteArray value = line.sliced(eq + 1).trimmed();
        if (name == "bot") {
            readWord(value, kBotWords, extras.bot);
        } else if (name == "size") {
            readWord(value, kSizeWords, extras.size);
        } else if (name == "language") {
            readWord(value, kLanguageWords, extras.language);
        } else if (name == "volume") {
            bool ok = false;
            const int volume = value.toInt(&ok);
            // A failed toInt gives 0, which would pass the range check as silence, so ok is tested
            // first. When a name is repeated, the last valid line wins.
            if (ok && volume >= 0 && volume <= kMaxVolume) extras.volume = volume;
        }
    }
    return extras;
}

// Lines with other names, and any comments in the old file, are not carried into this text.
QByteArray extrasText(const Extras &extras) {
    QByteArray text;
    text += QByteArray("bot=") + kBotWords[std::size_t(extras.bot)] + '\n';
    text += "volume=" + QByteArray::number(extras.volume) + '\n';
    text += QByteArray("size=") + kSizeWords[std::size_t(extras.size)] + '\n';
    text += QByteArray("language=") + kLanguageWords[std::size_t(extras.language)] + '\n';
    return text;
}

std::optional<QString> saveExtras(const Extras &extras, const QString &path) {
    return platform::replaceFile(path, extrasText(extras));
}

}  // namespace settings
