#pragma once

// The new-match dialog: the choice of opponent, and the start of a match.

#include "settings/lines.h"

#include <QWidget>

class CourtWindow;
class QLabel;
class QPushButton;
class QRadioButton;
class ScorePanel;

class NewMatchDialog : public QWidget {
    Q_OBJECT
  public:
    NewMatchDialog(CourtWindow &court, ScorePanel &panel, const settings::SettingsLines &settings);
    ~NewMatchDialog() override;

    QLabel *picture;
    QRadioButton *twoPlayersChoice;  // «Два игрока»
    QRadioButton *botChoice;         // «Игра с ботом»
    QRadioButton *networkChoice;     // «По сети»: opens «Сетевая игра»
    QPushButton *playButton;         // «Играть»
    QPushButton *cancelButton;       // «Отмена»

    void shown();
    void playClicked();
    void cancelClicked();
    void closed();
    // The captions in the language in use.
    void retranslate();

  Q_SIGNALS:
    void titleWanted();
    void networkWanted();
    void resumeAvailable(bool available);

  protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void startLocalMatch();

    CourtWindow &court_;
    ScorePanel &panel_;
    const settings::SettingsLines &settings_;
};
