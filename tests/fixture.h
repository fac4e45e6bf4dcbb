#pragma once

// What the game's tests share: a private working directory, fresh windows, and a record of the boxes.

#include "platform/core/messages.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// A working directory of its own, filled like the build's: image/, sound/, standart.ini and zintra.ini.
// The process works in it while the object lives.
class WorkDir {
  public:
    WorkDir();
    ~WorkDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    // Writes the settings file from lines, each ended by CR LF, in code page 1251.
    void writeSettings(const QStringList &lines, const QString &name = QStringLiteral("zintra.ini")) const;
    QByteArray read(const QString &name) const;

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// Sees every message box instead of showing it, and answers questions with `answer`.
class BoxRecorder {
  public:
    BoxRecorder();
    ~BoxRecorder();
    QList<platform::Box> boxes;
    bool answer = true;
    QStringList texts() const;
    void clear() { boxes.clear(); }
};

// Writes a file with exactly these bytes, failing the test when it cannot.
void writeBytes(const QString &path, const QByteArray &bytes);

// The text of the failure that `step` raises, or nothing when it raises none.
std::optional<QString> failureOf(const std::function<void()> &step);

// The settings lines the tests start from: the shipped defaults.
QStringList defaultSettings();

class CourtWindow;
class CreditsWindow;
class NewMatchDialog;
class OptionsWindow;
class ScorePanel;
class TitleWindow;
struct Match;

// The windows of the game under test.
TitleWindow &title();
CourtWindow &courtWindow();
ScorePanel &panel();
NewMatchDialog &newMatch();
OptionsWindow &options();
CreditsWindow &credits();
// The value of the match played at this keyboard, which the court shows.
Match &played();
// Whether what the court window shows now, from its backing store, is the court painted whole: a repaint of
// only what changed left nothing behind.
bool courtOnScreenIsWhole();

// A fresh game: its own working directory, new windows (so every state starts anew), recorded boxes.
class Game {
  public:
    Game();
    ~Game();
    WorkDir dir;
    BoxRecorder boxes;
};
