#pragma once

#include <QString>

// The settings file: 24 lines in code page 1251, one value per line, known by its line number alone.
namespace settings {

inline const QString kFileName = QStringLiteral("zintra.ini");
inline const QString kDefaultsFileName = QStringLiteral("standart.ini");

inline constexpr int kLineCount = 24;

// Line numbers, counted from 1; a list of lines is indexed by line - 1.
inline constexpr int kPlayer1Name = 1;
inline constexpr int kPlayer2Name = 2;
inline constexpr int kBotName = 3;
inline constexpr int kFirstKeyLine = 4;  // keyUp1 ... keySpinRight1, then keyUp2 ... keySpinRight2
inline constexpr int kKeyLineCount = 18;
inline constexpr int kLastKeyLine = kFirstKeyLine + kKeyLineCount - 1;  // 21
inline constexpr int kCourt = 22;
inline constexpr int kSound = 23;
inline constexpr int kDelay = 24;

inline constexpr int index(int line) {
    return line - 1;
}

// Values of the court and sound lines.
inline const QString kGrass = QStringLiteral("1");
inline const QString kSand = QStringLiteral("2");
inline const QString kSoundOn = QStringLiteral("snd");
inline const QString kSoundOff = QStringLiteral("nsnd");

// The role of a key line within a player's nine: four movements, then stop and the four strokes.
enum class KeyRole { Up, Down, Left, Right, Stop, Hit, Mirror, SpinLeft, SpinRight };
inline constexpr int kKeysPerPlayer = 9;
inline constexpr KeyRole roleOfKey(int keyIndex) {
    return KeyRole(keyIndex % kKeysPerPlayer);
}

}  // namespace settings
