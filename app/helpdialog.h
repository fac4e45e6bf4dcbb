#pragma once

// «Как играть»: both players' keys as the settings file holds them, the first game controller's buttons, what
// the strokes do, when a stroke reaches the ball and what the score panel's mark means. Opened with F1 over
// the title window and the court, and by a button of the options.

#include "settings/keylines.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

class HelpDialog : public QDialog {
    Q_OBJECT
  public:
    // Reads the keys and the names from the settings file now; without the file the keys show as unknown.
    explicit HelpDialog(QWidget *parent);

    // The keys' names, in the order of their settings lines: player 1's nine, then player 2's.
    std::array<QLabel *, 18> keyLabels{};
    // The first game controller's buttons for player 1, in the rows of the keys and then the pause's.
    std::array<QLabel *, settings::kKeysPerPlayer + 1> padLabels{};
    QLabel *name1 = nullptr;
    QLabel *name2 = nullptr;
    QLabel *text = nullptr;  // what the strokes do, the reach, the mark, the keys of every match

    // Everything but the names in the language in use, the keys' names too.
    void retranslate();

  protected:
    void changeEvent(QEvent *event) override;

  private:
    std::optional<settings::KeyBindings> keys_;
    std::array<QLabel *, 4> headings_{};
    std::array<QLabel *, settings::kKeysPerPlayer> rows_{};
    QLabel *pauseRow_ = nullptr;
    QLabel *unread_ = nullptr;  // when the settings file could not be read
    QPushButton *close_ = nullptr;
};

// Opens the help over `parent` and returns once it is closed.
void showHelp(QWidget *parent);
