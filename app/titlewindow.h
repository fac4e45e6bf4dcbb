#pragma once

// The title window: the menu every road leads back to. What its buttons open is wired where the windows
// are made (windows.cpp).

#include "settings/lines.h"

#include <QWidget>

class QLabel;
class QPushButton;

class TitleWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TitleWindow(settings::SettingsLines &settings);
    ~TitleWindow() override;

    QLabel *picture;
    QPushButton *newMatchButton;  // «Новая игра»
    QPushButton *optionsButton;   // «Опции»
    QPushButton *resumeButton;    // «Продолжить»: enabled while a match can be resumed
    QPushButton *exitButton;      // «Выход»
    QPushButton *creditsButton;   // «Создатели»
    QPushButton *replaysButton;   // «Записи»
    // The settings file's lines, reloaded at every show.
    settings::SettingsLines &settings;

    void resumeClicked();
    void newMatchClicked();
    void exitClicked();
    void shown();
    void optionsClicked();
    void creditsClicked();
    void replaysClicked();
    // The captions in the language in use.
    void retranslate();

  Q_SIGNALS:
    void resumeWanted();
    void newMatchWanted();
    void optionsWanted();
    void creditsWanted();
    void replaysWanted();
    // F1: «Как играть» over `over`.
    void helpWanted(QWidget *over);

  protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // F1 opens «Как играть»; Enter presses the focused button.
    void keyPressEvent(QKeyEvent *event) override;
};
