#pragma once

#include <QString>

#include <optional>

// The settings beyond the 24 lines of zintra.ini, from the options' «Дополнительно» page, in a file of their
// own beside it: UTF-8 lines of "name=value". zintra.ini never depends on it. Every value at its default
// leaves the game as it is without the file.
namespace settings {

inline const QString kExtrasFileName = QStringLiteral("zintra-extra.ini");

// «Сила бота»: the bot as it always was, then four that can be beaten, the last one by a beginner.
enum class BotStrength { Exact, Strong, Medium, Easy, Beginner };
// «Размер окна»: the court's scale, or as large as the screen allows.
enum class WindowSize { One, OneAndHalf, Two, FitScreen };
// «Язык»: the windows' language. Russian is the game's own; English comes from the translation built in.
enum class Language { Russian, English };

inline constexpr int kMaxVolume = 100;

struct Extras {
    BotStrength bot = BotStrength::Exact;
    int volume = kMaxVolume;  // «Громкость», in per cent
    WindowSize size = WindowSize::One;
    Language language = Language::Russian;
    bool operator==(const Extras &) const = default;
};

// The file's values. A missing, unreadable or nonsense file, or a line of it, gives the defaults for what it
// lacks, with no box: the next save writes it whole.
Extras loadExtras(const QString &path = kExtrasFileName);
// The file's text for these values.
QByteArray extrasText(const Extras &extras);
// Writes the whole file atomically. Nothing on success; otherwise the system's reason.
std::optional<QString> saveExtras(const Extras &extras, const QString &path = kExtrasFileName);

}  // namespace settings
