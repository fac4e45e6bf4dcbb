#pragma once

// The game's lines on standard error, one logging category per concern. Each line reads
// "zintra.sound: ...", and a player silences or raises a concern with QT_LOGGING_RULES, for example
// QT_LOGGING_RULES="zintra.sound.warning=false". Write them with qCWarning(platform::logSound) and the like.

#include <QLoggingCategory>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(logSound)    // zintra.sound: the sound output and the sound files
Q_DECLARE_LOGGING_CATEGORY(logInput)    // zintra.input: keyboard layouts and game controllers
Q_DECLARE_LOGGING_CATEGORY(logFiles)    // zintra.files: the settings and the other files the game reads
Q_DECLARE_LOGGING_CATEGORY(logDisplay)  // zintra.display: the windows' display
Q_DECLARE_LOGGING_CATEGORY(logNet)      // zintra.net: network play

}  // namespace platform
