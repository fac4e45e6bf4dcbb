#pragma once

// The seven windows, made once, hidden, where the program starts (main and the tests make them the same
// way), and wired here: a window that wants another says so by a signal, and only this file knows who
// answers.

#include "settings/lines.h"

class CourtWindow;
class CreditsWindow;
class NewMatchDialog;
class OptionsWindow;
class ReplaysWindow;
class ScorePanel;
class TitleWindow;

struct Windows {
    // The settings file's lines as the title last loaded them.
    settings::SettingsLines settings;
    TitleWindow *title = nullptr;  // the main window
    CourtWindow *court = nullptr;
    NewMatchDialog *newMatch = nullptr;
    ScorePanel *panel = nullptr;
    OptionsWindow *options = nullptr;
    CreditsWindow *credits = nullptr;
    ReplaysWindow *replays = nullptr;  // «Записи»
    // The list came alone, from the command line, without the title: closing it ends the program.
    bool replaysAlone = false;
};

// Creates the windows, hidden, and wires them.
void createWindows();
// Destroys them again, in the reverse order.
void destroyWindows();
// The windows made by createWindows().
Windows &windows();

// Opens «Сетевая игра» in the title's place; a match starts when the handshake is done.
void openNetworkGame(Windows &w);
// Opens «Записи» in the title's place, or alone: then closing it ends the program.
void openReplays(Windows &w, bool alone);
